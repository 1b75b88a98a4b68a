// tblview32, the table viewer: no parameter (or the suite menu's "P"; any other command line is refused with
// status 1). It shows its splash, then "TblView 32"; the exit status is 1 when an error box of the window ended
// the program, 0 otherwise.
#include <QApplication>
#include <string>
#include <vector>

#include "dbtools/tblview32/TfrmMain.h"
#include "dbtools/tblview32/TfrmSplash.h"
#include "dbtools/tblview32/ViewerRules.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/PlatformStart.h"

int main(int argc, char** argv) {
    // Nothing, or the suite menu's "P"; any other command line is refused before anything runs.
    const std::string refusal = tblview32::CommandLines().LineRefusal(std::vector<std::string>(argv + 1, argv + argc));
    if (!ui::PreparePlatform("tblview32", !refusal.empty())) return 1;
    if (!refusal.empty()) {
        ui::WriteRefusal("tblview32", refusal);
        return 1;
    }
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    app.Initialize();
    app.SetTitle("TblView 32");
    ui::FormPtr<tblview32::TfrmSplash> splash = ui::Create<tblview32::TfrmSplash>();
    tblview32::ShowSplash(*splash);
    tblview32::TfrmMain* frmMain = nullptr;
    app.CreateForm(frmMain);
    frmMain->Splash = splash.get();
    bool endedByError = frmMain->EndedByError();
    frmMain->OnEndedByError = [&endedByError] { endedByError = true; };
    if (!endedByError) app.Run();
    app.Reset();
    return endedByError ? 1 : 0;
}
