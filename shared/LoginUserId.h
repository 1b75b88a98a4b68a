// The logged-in user as the suite's outside main program records it: HORALIS.INI [Log In] "User ID".
// Some readers take it through a buffer of 10 characters (at most 9 characters, "X" when missing); the
// others take the whole value (empty when missing).
#pragma once

#include <string>

namespace shared {

enum class LoginIdRead {
    Buffer10,  // the range dialog, the basic selection dialog and the profile manager
    Whole,     // the read-only check and the launch guard
};

// The plain user id, read as `read` says.
std::string ReadLoginUserId(LoginIdRead read);

// ToAngou of ReadLoginUserId(read).
std::string ScrambledLoginUserId(LoginIdRead read);

}  // namespace shared
