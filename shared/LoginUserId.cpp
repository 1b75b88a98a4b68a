#include "shared/LoginUserId.h"

#include "shared/IniValue.h"
#include "shared/UserIdScramble.h"

namespace shared {

std::string ReadLoginUserId(LoginIdRead read) {
    if (read == LoginIdRead::Whole) return ReadWindowsIniValue("HORALIS.INI", "Log In", "User ID", "");
    // A 10-character buffer keeps 9 characters and the terminating zero.
    return ReadWindowsIniValue("HORALIS.INI", "Log In", "User ID", "X").substr(0, 9);
}

std::string ScrambledLoginUserId(LoginIdRead read) { return ToAngou(ReadLoginUserId(read)); }

}  // namespace shared
