/*
 * Checks at construction that the suite menu window is open, keeping the title it looked for;
 * otherwise shows the denial and throws EProgramEnd with exit code 1.
 */
#include "schedule/HoralisSecurity.h"

#include "platform/ui/MessageBoxes.h"
#include "schedule/LaunchGuard.h"
#include "schedule/ProgramEnd.h"

namespace schedule {

THoralisSecurity::THoralisSecurity() : menuTitle_(ReadMenuTitle()) {
    if (MenuWindowOpen(menuTitle_)) return;
    ui::MessageDlg(kAccessDeniedText, ui::mtError, {ui::mbOK});
    throw EProgramEnd(1);
}

std::string THoralisSecurity::UserId() const { return LoggedInUserId(); }

std::string THoralisSecurity::EncryptedUserID() const { return EncryptedLoggedInUserId(); }

}  // namespace schedule
