#include "shared/LoginUserId.h"

#include "platform/win/PrivateProfile.h"
#include "shared/UserIdScramble.h"

namespace shared {

std::string ReadLoginUserId(LoginIdRead read) {
    if (read == LoginIdRead::Whole) return win::GetPrivateProfileString("Log In", "User ID", "", 2048, "HORALIS.INI");
    // A 10-character buffer keeps 9 characters and the terminating zero.
    return win::GetPrivateProfileString("Log In", "User ID", "X", 10, "HORALIS.INI");
}

std::string ScrambledLoginUserId(LoginIdRead read) { return ToAngou(ReadLoginUserId(read)); }

}  // namespace shared
