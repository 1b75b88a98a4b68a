// The launch guard and logged-in user of the schedule editor's main window: the program may only run while
// the suite menu's window is open, and it reads the user that logged in there.
#pragma once

#include <string>

namespace schedule {

class THoralisSecurity {
public:
    // Runs the launch guard while the main window is being created: without a window titled as the suite
    // menu it shows "Access Denied. You must run this application from the Horalis main \r\nmenu." and,
    // however the box is closed, raises EProgramEnd.
    THoralisSecurity();

    // Read from HORALIS.INI at every call.
    std::string UserId() const;
    std::string EncryptedUserID() const;

    // The suite menu title the guard looked for.
    const std::string& MenuTitle() const { return menuTitle_; }

private:
    std::string menuTitle_;
};

inline constexpr const char* kAccessDeniedText =
    "Access Denied. You must run this application from the Horalis main \r\nmenu.";

}  // namespace schedule
