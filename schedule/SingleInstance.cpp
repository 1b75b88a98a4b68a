/*
 * Ends the program when another instance is running, after bringing that instance's window to the
 * front.
 */
#include "schedule/SingleInstance.h"

#include "platform/ui/Form.h"
#include "platform/win/TopLevelWindows.h"
#include "schedule/LaunchGuard.h"
#include "schedule/ProgramEnd.h"

namespace schedule {

void CheckPreviousInstance(ui::TForm& mainWindow) {
    if (!PreviousInstanceExists()) return;
    const std::string caption = mainWindow.Caption();
    // Renamed first so that the search by the old caption finds the other instance's window, not
    // this one.
    mainWindow.SetCaption("VrGtmu");
    if (const win::HWND first = win::FindWindow(nullptr, caption.c_str())) win::SetForegroundWindow(first);
    throw EProgramEnd(0);
}

}  // namespace schedule
