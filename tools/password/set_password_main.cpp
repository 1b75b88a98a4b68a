// set-password <program>: stores a new password for VM8800 (the administrator password) or tblview32 (the
// password that leaves read-only mode) in that program's setting under the installation root (HORALIS_ROOT).
// The password is read from the first line of standard input, so that it never stands on a command line.
// Exit status 0 when stored; 1 with one line on standard error otherwise.
#include <iostream>
#include <string>

#include "shared/password/PasswordSetting.h"
#include "platform/win/Paths.h"

int main(int argc, char** argv) {
    const shared::TPasswordSetting* setting = argc == 2 ? shared::FindPasswordSetting(argv[1]) : nullptr;
    if (!setting) {
        std::cerr << "usage: set-password VM8800|tblview32 (the new password on standard input)\n";
        return 1;
    }
    if (win::ReportMissingInstallation("set-password")) return 1;
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.empty()) {
        std::cerr << "set-password: no password given on standard input; nothing was changed\n";
        return 1;
    }
    try {
        shared::StorePassword(*setting, password);
    } catch (const std::exception& error) {
        std::cerr << "set-password: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
