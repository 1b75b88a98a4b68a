// VM4401, the employee terminal settings editor: one instance per workstation ("vm4401Mutex"), started by
// the suite menu or the poller with "P". A second instance brings the first forward and ends with 0; a
// start without "P" is refused with a warning and status 1, another command line with one line on standard
// error and status 1.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PlatformStart.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/TopLevelWindows.h"
#include "termsetup/vm4401/HandTempRules.h"
#include "termsetup/vm4401/TfrmHandTemp.h"

int main(int argc, char** argv) {
    constexpr const char* kTitle = "Employee Terminal Info";
    // "P" alone; a first parameter other than "P" meets the launch guard below when someone starts the program
    // by hand on a display. Any other command line is refused before anything runs, which needs no display.
    const std::string refusal =
        termsetup::HandTempCommandLines().LineRefusal(std::vector<std::string>(argv + 1, argv + argc));
    if (!ui::PreparePlatform("VM4401", !refusal.empty())) return 1;
    if (!refusal.empty()) {
        ui::WriteRefusal("VM4401", refusal);
        return 1;
    }
    QApplication qapp(argc, argv);

    std::unique_ptr<win::NamedObject> mutex = win::CreateMutex("vm4401Mutex", true);
    if (mutex && mutex->AlreadyExists()) {
        mutex.reset();
        if (const win::HWND first = win::FindWindow("TApplication", kTitle)) win::SetForegroundWindow(first);
        return 0;
    }

    ui::TApplication& app = ui::Application();
    if (ui::ParamCount() < 1 || ui::ParamStr(1) != "P") {
        ui::MessageDlg("Access Denied.\nYou must execute this program\nunder the Horalis Menu.", ui::mtWarning,
                       {ui::mbOK});
        return 1;
    }
    app.Initialize();
    app.SetTitle(kTitle);
    termsetup::TfrmHandTemp* frmHandTemp = nullptr;
    try {
        app.CreateForm(frmHandTemp);
    } catch (const std::exception& error) {
        app.HandleException(error);
        app.Reset();
        return 1;
    }
    app.Run();
    app.Reset();
    return 0;
}
