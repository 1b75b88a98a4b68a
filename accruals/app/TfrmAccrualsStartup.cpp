// The main window's start-up, activation and close, the registry check, the unattended recalculation and the
// request for the next unattended run.
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <cstdio>
#include <utility>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/TfrmAcrualOptions.h"
#include "accruals/app/TfrmSchedule.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "platform/btrieve/Status.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/ui/AboutBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/Timer.h"
#include "platform/win/Help.h"
#include "platform/win/Registry.h"
#include "shared/readonly/IsReadOnly.h"

namespace accruals {
namespace {

using detail::OpenIfClosed;
using detail::Str;

// Identifies this program both to the read-only check and as the key of its row in the auto-launch
// table.
constexpr const char* kProgramNo = "VM8800";
// A command-line parameter equal to this text starts an unattended run.
constexpr const char* kRecalc = "RECALC";
// Searched for anywhere in a parameter; the date is the text after the parameter's last '='.
constexpr const char* kFromDate = "FROMDATE=";
constexpr const char* kAliasKey = "SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals";

// Given to the options as the read-only predicate at load and at each activation.
bool ReadOnlyUser() { return shared::IsReadOnly(kProgramNo); }

}  // namespace

// Delegates to the constructor that takes the data module. Only a frame built here has program_
// set; on the other, every handler that checks program_ returns at once.
TfrmAccruals::TfrmAccruals(AccrualProgram& program, QWidget* owner) : TfrmAccruals(program.dm, owner) {
    program_ = &program;
    program.AttachFrame(*this);
    SetServices(&program.Host(), &program.Logs());
}

void TfrmAccruals::FormCreate() {
    if (!program_) return;
    AcrlLib& lib = program_->Lib();
    // The restriction list is rebuilt from empty by PrepareActivation at each activation.
    restrictionList_.clear();
    lib.EnsureAccrualEmpTable();
    FillDuplicatePayCodeBoxes();
    nbMain->SetTabVisible(nbMain->indexOf(pgPolicy), false);
    OpenEmployeeTables();
    CheckRegistry();

    unattendedRun_ = false;
    // Every parameter is checked, not just the first. In an unattended run the window shrinks to
    // the updating panel alone, with no menu bar or notebook.
    for (int i = 1; i <= ui::ParamCount(); ++i) {
        if (ui::ParamStr(i) != kRecalc) continue;
        unattendedRun_ = true;
        // Nobody answers a box in an unattended run: boxes go to standard error with their default answer;
        // its log is its report, so a log that cannot be written is said on standard error.
        ui::Application().SetUnattended(true);
        program_->ReportLostLogEntries();
        SetCaption("");
        SetBorderStyle(ui::bsDialog);
        MainMenu1->Bar()->hide();
        nbMain->hide();
        setFixedSize(217, 49);
        pnlUpdating->move(0, 0);
        pnlUpdating->show();
    }

    nbMain->SetTabVisible(nbMain->indexOf(pgTechnical), false);
    nbMain->SetTabVisible(nbMain->indexOf(pgDebugging), false);
    OvcNotebook1Click();
    // The options are loaded knowing whether the run is unattended. They receive the read-only
    // predicate and a callback that switches the window between writable and read-only.
    program_->options.LoadOptions(unattendedRun_, ReadOnlyUser, [this](bool writable) { SetWritable(writable); });
    // The takeover is always logged as warning 12404; the box appears only when someone is there
    // to close it.
    if (program_->options.TookOverFlag()) {
        const std::string taken =
            "The accrual writer flag (ACCRUAL_OPTIONS row \"SEMAPHORE\") was left set by an instance that ended "
            "abnormally or lost its connection to the database server; this instance took it over.";
        program_->Logs().SetLogPrefix("ACRL");
        program_->Host().AddLogEntry('W', 12404, taken);
        if (!unattendedRun_) ui::MessageDlg(taken, ui::mtInformation, {ui::mbOK});
    }
    ShowReadOnlyReason();
    // Only an attended instance that holds the writer flag polls its lock.
    if (!unattendedRun_ && program_->options.WriterHolder()) {
        writerLockTimer_ = new ui::Timer(this);
        writerLockTimer_->SetInterval(kWriterLockCheckMs);
        // One box when the lock's state changes (lost, or the server out of reach), none at every tick.
        writerLockTimer_->OnTimer = [this] {
            // The cause is read before the check, so a box appears only when the check changes it.
            // Its text is the tooltip that WriterLockHeld has just refreshed.
            const AcrlOptions::ReadOnlyCause before = program_->options.Cause();
            std::string why;
            if (!WriterLockHeld(why) && program_->options.Cause() != before)
                ui::MessageDlg(toolTip().toStdString(), ui::mtWarning, {ui::mbOK});
        };
        writerLockTimer_->SetEnabled(true);
    }
    // An unattended run that is not the writer writes nothing; it ends at its first activation.
    if (!unattendedRun_ || program_->options.WriterHolder()) lib.FillHoursRequirements();
    ShowPrevCalcDate();

    Options1->OnClick = [this](ui::MenuItem&) { Options1Click(); };
    // Never enabled; chosen, it would show the recalculation schedule dialog.
    Schedule1->OnClick = [this](ui::MenuItem&) { ui::Create<TfrmSchedule>(dm_)->ShowModal(); };
    ui::MenuItem& bar = MainMenu1->Items();
    if (ui::MenuItem* printerSetup = bar.Find("File")->Find("Printer Setup"))
        printerSetup->OnClick = [this](ui::MenuItem&) { PrinterSetup1Click(); };
    ui::MenuItem* help = bar.Find("Help");
    const struct {
        const char* caption;
        const char* file;
        unsigned command;
        long data;
    } helpItems[] = {{"&Contents", "VM1000.HLP", win::HELP_CONTENTS, 0},
                     {"&Search for Help On... ", "VM1000.HLP", win::HELP_PARTIALKEY, 0},
                     {"&How to Use Help", "Winhelp.hlp", win::HELP_CONTENTS, 0},
                     {"&Keyboard", "VM1000.HLP", win::HELP_CONTEXT, 16},
                     {"&Glossary", "horgloss.hlp", win::HELP_CONTENTS, 0},
                     {"H&ow do I ?", "VM1000.HLP", win::HELP_CONTEXT, 4}};
    // Each help command is found by its caption without the '&' marker; a caption the menu lacks
    // is left without a handler.
    for (const auto& item : helpItems)
        if (ui::MenuItem* command = help->Find(QString(item.caption).remove('&')))
            command->OnClick = [this, item](ui::MenuItem&) { HelpCommandClick(item.file, item.command, item.data); };
    if (ui::MenuItem* about = help->Find("About HorAccrual")) about->OnClick = [this](ui::MenuItem&) { About1Click(); };
}

void TfrmAccruals::CheckRegistry() {
    // The alias is read from the local machine's key, read-only.
    win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(kAliasKey)) {
        ui::MessageDlg(
            "Fatal Error: Could not find registry key for HorAccruals!\r\n"
            "(HKEY_LOCAL_MACHINE\\SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals)",
            ui::mtError, {ui::mbOK});
        // A missing key or a blank PhysicalName ends the program with kExitRefused after the box;
        // nothing else of the start-up runs.
        throw EAccrualsEnd(kExitRefused);
    }
    const std::string folder = registry.ReadString("PhysicalName");
    if (folder.empty()) {
        ui::MessageDlg(
            "Fatal Error: Registry entry for HorAccruals is blank!\r\n"
            "(HKEY_LOCAL_MACHINE\\SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals\\PhysicalName)",
            ui::mtError, {ui::mbOK});
        throw EAccrualsEnd(kExitRefused);
    }
    accrualDataFolder_ = folder;
    // The log writer gets the same folder, but only on a frame that belongs to a program.
    if (program_) program_->Logs().Writer().SetAccrualDataFolder(folder);
}

void TfrmAccruals::FormShow() {
    if (!program_) return;
    // Application activation runs through the options' ApplicationActivate handler.
    ui::Application().OnActivate = [this] { ApplicationActivate(); };
    // A read that meets a lost server in any handler closes the window with the one box that says so, as
    // the activation's reads do; other errors get the application's box.
    if (!unattendedRun_)
        ui::Application().OnException = [this](const std::exception& error) {
            if (!ClosesForLostServer(error)) ui::Application().ShowException(error);
        };
    int ready = 0;
    // The Recalculate command is disabled only when SETTINGS_READY is present and 0; a missing
    // option leaves it as it is.
    if (FindOption(dm_.tbAcrlOptions, "SETTINGS_READY", ready) && ready == 0) EnableRecalculate(false);
}

void TfrmAccruals::FormActivate() {
    if (!program_) return;
    // The flag is cleared before any work, so a later activation never counts as the first, even
    // when this one throws.
    const bool first = firstActivation_;
    firstActivation_ = false;
    if (!unattendedRun_) {
        // After the lost-server box, activations do no reads until the window has closed.
        if (serverLost_) return;
        try {
            PrepareActivation(first);
            ResetPolicyPanels();
            LoadtvPolicy();
            SettvBitMaps();
            FillPaycodeLists();
            LoadTechSupportComboBoxes();
        } catch (const std::exception& error) {
            // Only the lost-server error is absorbed here; any other error goes on to the
            // application's handler.
            if (!ClosesForLostServer(error)) throw;
        }
        return;
    }
    // An unattended run calculates once, on its first activation; a box of that run brings no second one.
    if (!first) return;
    bool setupComplete = false;
    try {
        setupComplete = PrepareActivation(first);
    } catch (const std::exception& error) {
        // Nobody can answer the application's error box: the run ends with the error in the log.
        EndUnattendedRun(kExitRunFailed, 12400,
                         std::string("Unattended recalculation stopped by an error: ") + error.what());
        return;
    }
    if (setupComplete) {
        RunUnattendedRecalculation();
    } else {
        // The setup check has logged its E 60000 line.
        std::fprintf(stderr,
                     "%s: the policy setup is incomplete (no policy, pay code or rule): nothing was calculated.\n",
                     kProgramName);
        EndUnattendedRun(kExitSetupIncomplete);
    }
}

// Rebuilds the employee working set at every activation and returns whether the policy setup has a
// policy, pay code and rule.
bool TfrmAccruals::PrepareActivation(bool first) {
    AcrlLib& lib = program_->Lib();
    restrictionList_.clear();
    program_->Logs().SetLogPrefix("ACRL");
    lib.BuildEmployeeWorkingSet(restrictionList_);
    if (first) {
        // The separator and start-up lines are logged once per run, on the first activation.
        program_->Host().AddLogEntry('I', 0, std::string(48, '-'));
        program_->Host().AddLogEntry('I', 0, "Horalis Accruals startup.");
        // The compile date is appended only while the caption has no '/'.
        if (Caption().find('/') == std::string::npos) SetCaption(Caption() + " last compiled on " + ProgramFileDate());
    }
    return lib.CheckPolicySetup();
}

void TfrmAccruals::RunUnattendedRecalculation() {
    AcrlLibHost& host = program_->Host();
    // An unattended run that is not the writer calculates nothing and ends with kExitWriterBusy.
    if (!program_->options.WriterHolder()) {
        EndUnattendedRun(kExitWriterBusy, 12402,
                         "Another instance holds the accrual writer flag (ACCRUAL_OPTIONS row \"SEMAPHORE\" is 1): "
                         "nothing was calculated.");
        return;
    }
    host.AddLogEntry('I', 33000, "Starting program in RECALC mode.");
    AcrlCalcRun& run = program_->CalcRun();
    ui::FormPtr<TfrmAcrlCalc> calc;
    try {
        // The calculation window is created on the first FROMDATE parameter. Each later one
        // applies over the previous one, so the last FROMDATE decides the starting date.
        for (int i = 1; i <= ui::ParamCount(); ++i) {
            const std::string parameter = ui::ParamStr(i);
            if (parameter.find(kFromDate) == std::string::npos) continue;
            if (!calc) calc = ui::Create<TfrmAcrlCalc>(run);
            calc->rbFromDateToDate->setChecked(true);
            const std::string text = parameter.substr(parameter.rfind('=') + 1);
            // "FROMDATE=" with nothing after it selects an update to today instead of a date
            // range.
            if (text.empty()) {
                calc->rbUpdateToToday->setChecked(true);
                host.AddLogEntry('I', 33000, "Updating calculations to today.");
                continue;
            }
            rtl::TDateTime date = 0;
            // A date after today is refused as the calculation window's calendar refuses it.
            if (!rtl::TryStrToDate(text, date) || date >= rtl::Date() + 1) {
                EndUnattendedRun(kExitBadFromDate, 12401,
                                 "\"" + text + "\" is not a valid FROMDATE date" +
                                     (date >= rtl::Date() + 1 ? " (it lies after today)" : "") +
                                     ": nothing was calculated.");
                return;
            }
            calc->SetStartingDate(date);
            host.AddLogEntry('I', 33000,
                             "Restarting calculations from " + calc->ovcStartingDate->Text().toStdString() + ".");
        }
        // Without any FROMDATE parameter the window runs with its own default settings.
        if (!calc) calc = ui::Create<TfrmAcrlCalc>(run);
        calc->btnGoClick();

        db::TtbTable& schedule = dm_.tblSchedule;
        OpenIfClosed(schedule);
        schedule.First();
        // Only the schedule's first row is read; when it is applied, the next run is requested at
        // its time on the schedule's next date.
        if (!schedule.IsEmpty() && schedule.FieldByName("SCHApply")->AsBoolean())
            RequestNextRecalc(schedule.FieldByName("SCHTime")->AsFloat(), TfrmSchedule::NextRunDate(dm_));
    } catch (const std::exception& error) {
        // Nobody can answer the application's error box: the run ends with the error in the log.
        ++run.errors;
        calc.reset();
        EndUnattendedRun(kExitRunFailed, 12400,
                         std::string("Unattended recalculation stopped by an error: ") + error.what());
        return;
    }
    calc.reset();
    // The run can finish without an exception and still fail: errors counted per employee end it
    // with 12408.
    if (run.errors > 0) {
        // Each employee with an error was undone; the run did not do all of its job.
        EndUnattendedRun(kExitRunFailed, 12408,
                         "The recalculation met " + std::to_string(run.errors) +
                             " error(s) (E lines in the log): each employee concerned was left as before the run.");
        return;
    }
    EndUnattendedRun(kExitOk);
}

void TfrmAccruals::EndUnattendedRun(int exitStatus, int code, const std::string& text) {
    // A code of 0 means the run ends with no failure report.
    if (code != 0) program_->ReportUnattendedFailure(code, text);
    // A run that failed has said so on standard error: a release that fails as well is logged only.
    if (!program_->ReleaseWriterFlag(exitStatus != kExitOk) && exitStatus == kExitOk) exitStatus = kExitRunFailed;
    program_->exitStatus = exitStatus;
    ui::Application().Terminate();
}

bool TfrmAccruals::WriterLockHeld(std::string& why) {
    why.clear();
    // A frame without a program has no lock to lose and always counts as holding it.
    if (!program_) return true;
    AcrlOptions& options = program_->options;
    const AcrlOptions::ReadOnlyCause before = options.Cause();
    const bool held = options.CheckWriterLock([this](bool writable) { SetWritable(writable); });
    if (!held)
        why = options.WriterHolder()
                  ? "The connection to the database server was lost (" + options.ConnectionProblem() + ")."
                  : "The accrual writer lock was lost when the connection to the database server dropped, and another "
                    "instance took the accrual writer flag.";
    if (options.Cause() != before) {
        ShowReadOnlyReason();
        program_->Host().AddLogEntry(held ? 'I' : 'W', 12407,
                                     held ? "The connection to the database server is back: this instance holds "
                                            "the accrual writer flag again."
                                          : why);
    }
    if (held) return true;
    // A lock another instance took is not taken back; one out of reach is asked for again at the next tick.
    if (!options.WriterHolder() && writerLockTimer_) writerLockTimer_->SetEnabled(false);
    return false;
}

void TfrmAccruals::ShowReadOnlyReason() {
    std::string reason;
    // Outside read-only mode the tooltip is empty. Otherwise the cause picks the text, and any
    // other cause is read as the user's access rights.
    if (IsReadOnlyCaption())
        reason = program_->options.Cause() == AcrlOptions::ReadOnlyCause::FlagHeld
                     ? "Read only: another instance of the accrual manager holds the accrual writer flag."
                 : program_->options.Cause() == AcrlOptions::ReadOnlyCause::LockLost
                     ? "Read only: the accrual writer lock was lost when the connection to the database server "
                       "dropped, and another instance took the accrual writer flag."
                 : program_->options.Cause() == AcrlOptions::ReadOnlyCause::ConnectionLost
                     ? "Read only: the connection to the database server was lost (" +
                           program_->options.ConnectionProblem() +
                           "); this instance keeps the accrual writer flag and writes again once the server "
                           "answers."
                     : "Read only: your access rights allow viewing the accrual data only.";
    setToolTip(QString::fromStdString(reason));
}

void TfrmAccruals::RequestNextRecalc(rtl::TDateTime startTime, rtl::TDateTime nextDate) {
    db::TtbTable& requests = dm_.tbAutoLauch;
    OpenIfClosed(requests);
    bool found = false;
    // The first row whose Program matches is updated, and one is appended only when none matches,
    // so repeated requests reuse the same row.
    for (requests.First(); !requests.Eof(); requests.Next())
        if (Str(requests, "Program") == kProgramNo) {
            found = true;
            break;
        }
    if (found) {
        requests.Edit();
    } else {
        requests.Append();
        requests.FieldByName("Program")->SetAsString(kProgramNo);
    }
    // The window is a single day: it starts and ends on nextDate.
    requests.FieldByName("DateFrom")->SetAsDateTime(nextDate);
    requests.FieldByName("DateTo")->SetAsDateTime(nextDate);
    requests.FieldByName("StartTime")->SetAsFloat(startTime);
    requests.Post();
}

void TfrmAccruals::ApplicationActivate() {
    if (!program_ || serverLost_) return;
    try {
        const AcrlOptions::Activation result = program_->options.ApplicationActivate(
            unattendedRun_, ReadOnlyUser, [this](bool writable) { SetWritable(writable); });
        // Recalculate is enabled again only when activation made the window writable, and only if
        // the settings are ready.
        if (result == AcrlOptions::Activation::MadeWritable)
            EnableRecalculate(program_->Lib().GetSettingsReady() != 0);
    } catch (const std::exception& error) {
        if (!ClosesForLostServer(error)) throw;
        return;
    }
    ShowReadOnlyReason();
}

bool TfrmAccruals::ClosesForLostServer(const std::exception& error) {
    const auto* engine = dynamic_cast<const db::EBtrieveError*>(&error);
    // Only an attended run that meets the record manager's inactive status closes the window;
    // every other error returns false for the caller to handle.
    if (unattendedRun_ || !engine || engine->Status() != btrieve::kStatusRecordManagerInactive) return false;
    // A second lost-server error returns true at once, so the box and the close happen only once.
    if (std::exchange(serverLost_, true)) return true;
    if (writerLockTimer_) writerLockTimer_->SetEnabled(false);
    const std::string text =
        std::string("The connection to the database server was lost; Horalis Accruals closes.\n\n") + error.what();
    program_->Host().AddLogEntry('E', 12409, text);
    // What else meets the lost server while the window closes (a grid that paints its rows) goes to the log:
    // the box says it once.
    ui::Application().OnException = [this](const std::exception& later) {
        program_->Host().AddLogEntry('E', 12409, later.what());
    };
    ui::MessageDlg(text, ui::mtError, {ui::mbOK});
    // Closing after a lost server counts as a failed run.
    program_->exitStatus = kExitRunFailed;
    // Not from inside the activation that met the error: the window closes once the box is gone.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    return true;
}

void TfrmAccruals::FormClose(ui::TCloseAction&) {
    if (!program_) return;
    program_->Host().AddLogEntry('I', 99999, "Closing program.");
    // The window closes also when the server cannot be reached: what it could not write is logged.
    try {
        // The client-server option is deleted only by a writable instance; a database error here
        // is logged and the close goes on.
        if (!IsReadOnlyCaption()) program_->Lib().DeleteClientServerOption();
    } catch (const db::EDatabaseError& error) {
        program_->Host().AddLogEntry('E', 12409, error.what());
    }
    program_->ReleaseWriterFlag(true);  // nobody reads standard error of a window
}

void TfrmAccruals::PrinterSetup1Click() {
    ui::TPrinterSetupDialog dialog(this);
    // The chosen printer is kept only when the dialog is confirmed.
    if (dialog.Execute()) reportPrinter_ = ui::Printer().ChosenPrinter();
}

void TfrmAccruals::HelpCommandClick(const std::string& helpFile, unsigned command, long data) {
    ui::TApplication& app = ui::Application();
    app.HelpFile = helpFile;
    // A partial-key search is given an empty key; every other command is given the item's data
    // value.
    if (command == win::HELP_PARTIALKEY)
        app.HelpCommand(command, std::string());
    else
        app.HelpCommand(command, data);
}

void TfrmAccruals::About1Click() {
    // Owned by the main window, which lives as long as the application: released with it.
    auto* about = new ui::TAboutBox(this);
    about->SetCaption("About HorAccrual");
    about->lblProduct->setText("VM8800.EXE - HorAccrual");
    about->DoCreate();
    about->ShowModal();
}

void TfrmAccruals::RunAccrualCalculation(bool showWindow) {
    if (!program_) return;
    // With the window shown the calculation runs as Recalculate; without it, accruals are brought
    // up to today.
    if (showWindow)
        TfrmAcrlCalc::Recalculate(program_->CalcRun());
    else
        TfrmAcrlCalc::UpdateAccrualsToToday(program_->CalcRun());
}

void TfrmAccruals::Options1Click() {
    // Nothing happens when the program has no options window.
    if (program_ && program_->optionsWindow) program_->optionsWindow->ShowModal();
}

}  // namespace accruals
