// CmiDesk, the CMI application editor: one instance per workstation ("CmiDeskMutex"); started with "L" and
// the path of an application file it opens that file. It ends with status 0: the poller only waits for it.
// Started without a display, or with a command line it does not take, it says so on standard error and ends
// with status 1.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/PlatformStart.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/TopLevelWindows.h"
#include "termsetup/cmidesk/CmiDeskDefaults.h"
#include "termsetup/cmidesk/TfrmCmiDesk.h"

int main(int argc, char** argv) {
    // Nothing, the suite menu's "P", or "L" and a file; any other command line is refused before anything
    // runs, which needs no display.
    const std::string refusal =
        termsetup::CmiDeskCommandLines().LineRefusal(std::vector<std::string>(argv + 1, argv + argc));
    if (!ui::PreparePlatform("CmiDesk", !refusal.empty())) return 1;
    if (!refusal.empty()) {
        ui::WriteRefusal("CmiDesk", refusal);
        return 1;
    }
    QApplication qapp(argc, argv);

    // A second instance brings the first forward and ends.
    std::unique_ptr<win::NamedObject> mutex = win::CreateMutex("CmiDeskMutex", true);
    if (mutex && mutex->AlreadyExists()) {
        mutex.reset();
        if (const win::HWND first = win::FindWindow("TApplication", "CMI Desk")) win::SetForegroundWindow(first);
        return 0;
    }

    ui::TApplication& app = ui::Application();
    app.Initialize();
    app.SetTitle("CMI Desk");
    termsetup::TfrmCmiDesk* frmCmiDesk = nullptr;
    app.CreateForm(frmCmiDesk);
    std::vector<std::string> parameters;
    for (int i = 1; i <= ui::ParamCount(); ++i) parameters.push_back(ui::ParamStr(i));
    frmCmiDesk->SetFileName(termsetup::StartFile(parameters));
    app.Run();
    app.Reset();
    return 0;
}
