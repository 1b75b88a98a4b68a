// VM8800, the accrual manager: one instance per workstation ("AccrualsMutex"), started by the suite menu
// with "P" first; "RECALC" runs the unattended recalculation and ends. A command line it does not take is
// refused with one line on standard error and one in the log (a wrong first word with the launch guard's box
// where someone starts it by hand on a display). The exit status says how a run ended
// (AcrlExitStatus).
#include <QApplication>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrualOptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PlatformStart.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/TopLevelWindows.h"
#include "shared/archive/ArchivedSuite.h"

int main(int argc, char** argv) {
    // A command line the program does not take is refused before anything runs; saying so needs no display.
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    const std::string refusal = accruals::CommandLines().LineRefusal(parameters);
    // An unattended run needs no display; an interactive start without one ends here.
    const bool unattended = accruals::CommandLines().Unattended(parameters);
    if (!ui::PreparePlatform(accruals::kProgramName, unattended || !refusal.empty())) return accruals::kExitRefused;
    QApplication qapp(argc, argv);
    if (!refusal.empty()) {
        ui::Application().SetUnattended(true);
        accruals::AccrualProgram program;
        program.ReportUnattendedFailure(12406, refusal);
        return accruals::kExitRefused;
    }

    // A second instance brings the first forward and ends, before its parameters are looked at. It did not
    // run: its status says so, and an unattended one reports it.
    std::unique_ptr<win::NamedObject> mutex = win::CreateMutex("AccrualsMutex", true);
    if (mutex && mutex->AlreadyExists()) {
        mutex.reset();
        if (const win::HWND first = win::FindWindow("TApplication", "Horalis Accruals"))
            win::SetForegroundWindow(first);
        if (unattended) {
            accruals::AccrualProgram program;
            program.ReportUnattendedFailure(
                12405, "Another instance of the accrual manager runs on this workstation: nothing was calculated.");
        }
        return accruals::kExitSecondInstance;
    }

    ui::TApplication& app = ui::Application();
    // Nobody answers a box of an unattended run, from its first one on (display or not).
    app.SetUnattended(unattended);
    if (ui::ParamCount() < 1 || ui::ParamStr(1) != "P") {
        ui::MessageDlg("Access Denied.\nYou must execute this program\nunder the Horalis Menu.", ui::mtWarning,
                       {ui::mbOK});
        return accruals::kExitRefused;
    }
    // On a restored archive the recalculation would write its history and balances into the copy.
    if (unattended) {
        if (const auto archive = shared::RestoredArchiveInUse()) {
            accruals::AccrualProgram program;
            program.ReportUnattendedFailure(12409, shared::ArchiveRefusal(*archive, "nothing was calculated"));
            return accruals::kExitOnArchive;
        }
    }

    app.Initialize();
    app.SetTitle("Horalis Accruals");
    int status = accruals::kExitOk;
    accruals::AccrualProgram program;
    try {
        accruals::TfrmAccruals* frmAccruals = nullptr;
        try {
            app.CreateForm(frmAccruals, program);
        } catch (const accruals::EAccrualsEnd& end) {
            return end.ExitCode();
        }
        accruals::TfrmAcrualOptions* frmAcrualOptions = nullptr;
        app.CreateForm(frmAcrualOptions, program.options);
        program.optionsWindow = frmAcrualOptions;
        app.Run();
        status = program.exitStatus;
    } catch (const std::exception& error) {
        // Nobody answers a box in an unattended run: the failure goes to standard error and the log.
        if (unattended)
            program.ReportUnattendedFailure(
                12400, std::string("Unattended recalculation stopped by an error: ") + error.what());
        else
            app.HandleException(error);
        // A writer that fails on its way leaves the flag free for the next instance; the failure is said
        // above, a release that fails as well goes to the log.
        program.ReleaseWriterFlag(true);
        status = accruals::kExitRunFailed;
    }
    app.Reset();  // the forms go before the program's objects they refer to
    return status;
}
