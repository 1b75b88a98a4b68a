// VM6600, the time distribution report program. Started by the suite menu with "P" it lets the user open,
// create and edit report profiles, each run in its own report window; started by a scheduler with "P", "A",
// a start week and a start time it prints or exports the profile the scheduler table names and ends. One
// instance per workstation ("VM6600"). The exit status says how the program ended (TVm6600ExitStatus).
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/PlatformStart.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/TopLevelWindows.h"
#include "reports/app/About.h"
#include "reports/app/Main.h"
#include "reports/app/ReportDialog.h"
#include "reports/app/ReportProgram.h"
#include "reports/core/DataModule.h"
#include "reports/wizard/DlgEditProp.h"

int main(int argc, char** argv) {
    std::vector<std::string> parameters(argv + 1, argv + argc);
    // A command line that is neither the interactive start nor the unattended run (none included) would do
    // nothing and end 0: it is refused before anything starts.
    if (const std::string reason = reports::MistakenRunReason(parameters); !reason.empty()) {
        reports::TReportProgram::ReportFailure(reason);
        return reports::kExitNotARun;
    }
    // Only "P" alone shows windows to a person; every other start ends by itself and needs no display.
    const bool interactive = reports::IsInteractiveStart(parameters);
    const bool unattended = reports::IsUnattendedRun(parameters);
    if (!ui::PreparePlatform(reports::kProgramName, !interactive)) return reports::kExitFailed;
    QApplication qapp(argc, argv);

    ui::TApplication& app = ui::Application();
    // Nobody answers a box of an unattended start, from the data module's first one on.
    app.SetUnattended(unattended);
    app.Initialize();
    bool moduleFailed = false;
    std::string moduleError;
    // The data module comes first, whatever the parameters; its errors go to the application's handling,
    // except in the unattended run, whose failure is said in one line of its own.
    auto dm = std::make_unique<reports::TDM>([&](const std::exception& error) {
        if (!unattended)
            app.HandleException(error);
        else if (!moduleFailed)
            moduleError = reports::ErrorLine(error);
        moduleFailed = true;
    });

    int status = reports::kExitOk;
    std::unique_ptr<win::NamedObject> mutex;
    if (!parameters.empty() && parameters[0] == "P") {
        mutex = win::CreateMutex(reports::kProgramName, true);
        if (mutex && mutex->AlreadyExists()) {
            // The running instance is brought forward; this one ends (its work files stay for the first).
            mutex.reset();
            if (const win::HWND first = win::FindWindow("TApplication", reports::kProgramTitle))
                win::SetForegroundWindow(first);
            if (unattended) {
                reports::TReportProgram::ReportFailure(
                    "another instance of the report program runs on this workstation: nothing was printed");
                status = reports::kExitSecondInstance;
            }
            // The data module leaves the work files to the first instance, which still uses them.
            dm.reset();
            return status;
        }

        if (unattended && moduleFailed) {
            // A module that stopped at a table it could not open leaves the later ones closed: the run
            // cannot be relied on and does not start.
            reports::TReportProgram::ReportFailure("the data module failed, nothing was printed: " + moduleError);
            dm.reset();
            return reports::kExitFailed;
        }
        app.SetTitle(reports::kProgramTitle);
        reports::TReportProgram program(*dm, parameters);
        try {
            reports::TFormMain* FormMain = nullptr;
            app.CreateForm(FormMain, program);
            reports::TAboutBox* AboutBox = nullptr;
            app.CreateForm(AboutBox, FormMain);
            FormMain->AboutBox = AboutBox;
            if (interactive) {
                app.OnException = [FormMain](const std::exception& error) { FormMain->AppEventsException(error); };
                reports::TDlgEditProp* DlgEditProp = nullptr;
                app.CreateForm(DlgEditProp, *dm, FormMain);
                program.wizard = DlgEditProp;
                reports::TDlgReportExplore* DlgReportExplore = nullptr;
                app.CreateForm(DlgReportExplore, program, FormMain);
                program.explorer = DlgReportExplore;
                app.Run();
            }
        } catch (const std::exception& error) {
            if (unattended) {
                reports::TReportProgram::ReportFailure(std::string("stopped by an error: ") + error.what());
                program.exitStatus = reports::kExitFailed;
            } else {
                app.HandleException(error);
            }
        }
        status = program.exitStatus;
        app.OnException = nullptr;
        app.Reset();  // the windows go before the data module they read
    }
    dm.reset();
    // A failure while the module ends (its tables closed, its work files removed) after a run that said
    // nothing; a run that failed has said its line already.
    if (unattended && moduleFailed && status == reports::kExitOk) {
        reports::TReportProgram::ReportFailure("the data module failed while ending: " + moduleError);
        status = reports::kExitFailed;
    }
    return status;
}
