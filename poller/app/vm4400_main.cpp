// VM4400, the terminal poller: one instance per workstation ("vm4400Mutex"), started by the suite menu with
// "P", or by a scheduler with "A" and the name of a polling/download schedule, which it runs unattended and
// ends. A command line it does not take is refused with one line on standard error and in commmsg.log (a
// wrong first word with the launch guard's box where someone starts it by hand on a display). The
// exit status says how the run ended (TPollerExitStatus).
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PlatformStart.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/TopLevelWindows.h"
#include "poller/app/PollerCommandLine.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/cmi/TCmi.h"
#include "poller/data/Tdm.h"
#include "poller/kronos/TKronos.h"
#include "poller/rsi/TRsi.h"
#include "shared/archive/ArchivedSuite.h"

int main(int argc, char** argv) {
    // A command line the program does not take is refused before anything runs; saying so needs no display.
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    const std::string refusal = poller::CommandLines().LineRefusal(parameters);
    const bool unattended = poller::CommandLines().Unattended(parameters);
    if (!ui::PreparePlatform("VM4400", unattended || !refusal.empty())) return poller::kExitRefused;
    if (!refusal.empty()) {
        poller::ReportRefusal(refusal);
        return poller::kExitRefused;
    }
    QApplication qapp(argc, argv);

    // A second instance brings the first forward and ends, before its parameters are looked at. An
    // unattended one did not do its job and says so.
    std::unique_ptr<win::NamedObject> mutex = win::CreateMutex("vm4400Mutex", true);
    if (mutex && mutex->AlreadyExists()) {
        mutex.reset();
        if (const win::HWND first = win::FindWindow("TApplication", poller::kPollerCaption))
            win::SetForegroundWindow(first);
        if (!unattended) return poller::kExitOk;
        std::fprintf(stderr, "VM4400: another instance of the poller runs on this workstation: nothing was run\n");
        return poller::kExitSecondInstance;
    }

    ui::TApplication& app = ui::Application();
    // Nobody answers a box of an unattended run: boxes go to standard error with their default answer.
    app.SetUnattended(unattended);
    const std::string first = ui::ParamCount() >= 1 ? ui::ParamStr(1) : std::string();
    if (first != "P" && first != "A") {
        ui::MessageDlg("Access Denied.\nYou must execute this program\nunder the Horalis Menu.", ui::mtWarning,
                       {ui::mbOK});
        return poller::kExitRefused;
    }
    // On a restored archive a scheduled run would take punches off the terminals for the copy and load the
    // terminals from it: the punches wait on the terminals (and in the punch file) until Unarchive.
    if (unattended) {
        if (const auto archive = shared::RestoredArchiveInUse()) {
            poller::ReportRefusal(shared::ArchiveRefusal(*archive, "the schedule was not run"));
            return poller::kExitOnArchive;
        }
    }

    // The terminal families this program's drivers serve.
    poller::RegisterKronosDriver();
    poller::RegisterCmiDriver();
    poller::RegisterHandPunchDriver();
    app.Initialize();
    app.SetTitle(poller::kPollerCaption);
    app.HelpFile = "VM1000.HLP";
    int status = poller::kExitOk;
    poller::TfrmVM4400* frmVM4400 = nullptr;
    std::unique_ptr<poller::Tdm> dm;
    try {
        app.CreateForm(frmVM4400);
        dm = std::make_unique<poller::Tdm>();
        if (dm->FailedAtCreation()) {
            // Shown in the module's box to a person; a scheduler's run reports it as its other failures.
            if (unattended) poller::ReportRefusal(dm->CreationFailure() + "; the schedule was not run");
            app.Reset();
            return poller::kExitFailed;
        }
        std::vector<std::string> arguments;
        for (int i = 1; i <= ui::ParamCount(); ++i) arguments.push_back(ui::ParamStr(i));
        frmVM4400->SetParameters(std::move(arguments));
        app.Run();
        status = poller::TfrmVM4400::LastExitStatus();
    } catch (const std::exception& error) {
        if (unattended)
            poller::ReportRefusal(error.what());
        else
            app.HandleException(error);
        status = poller::kExitFailed;
    }
    app.Reset();  // the window goes before the data module it reads
    dm.reset();
    return status;
}
