// The main window's log commands, its poll and download commands and the unattended run of a
// polling/download schedule.
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/dialogs/TfrmLogConfig.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TTerminal.h"

namespace poller {

namespace {
// These lines are added to the log after a run that handled transactions and reported a commit
// error.
const char* const kCommitWarnings[] = {
    "ONE OR MORE OF THE TERMINALS ENCOUNTERED ERRORS AFTER COMMITTING TRANSACTIONS TO VMPOLL.BAT",
    "HOWEVER THE TERMINALS TRANSACTION BUFFER WAS NOT CLEARED",
    "YOU SHOULD CONTACT TECHNICAL SUPPORT AS DUPLICATE PUNCHES MAY BE ENCOUNTERED"};
}  // namespace

// --- the log ---

bool TfrmVM4400::LogModified() const { return mmoPoll->document()->isModified(); }

void TfrmVM4400::mmoPollChange() {
    // mirroring_ makes any nested call during the copy into mmoDown return at once.
    if (mirroring_) return;
    mirroring_ = true;
    mmoDown->setPlainText(mmoPoll->toPlainText());
    mirroring_ = false;
}

void TfrmVM4400::AddLogLine(const std::string& line) {
    mmoPoll->appendPlainText(QString::fromStdString(line));
    // Marking the document modified lets OnLogSaveClick, which returns early on an unmodified log,
    // save the new line.
    mmoPoll->document()->setModified(true);
}

// Returns false only on Cancel, telling the caller to abandon its action. Yes saves before
// returning true; No returns true without saving.
bool TfrmVM4400::AskToSaveLog() {
    const int answer = ui::MessageDlg("Log file not saved. \nWould you like to save the log?", ui::mtConfirmation,
                                      {ui::mbYes, ui::mbNo, ui::mbCancel});
    if (answer == ui::mrCancel) return false;
    if (answer == ui::mrYes) OnLogSaveClick();
    return true;
}

bool TfrmVM4400::OnLogClearClick() {
    // The question is asked only with Auto Save off (it defaults to on) and unsaved lines present.
    if (!settings_->ReadBool("Log File", "Auto Save", true) && LogModified() && !AskToSaveLog()) return false;
    mmoPoll->clear();
    // After clearing, the log counts as modified with 0 lines saved, so the next save is not
    // skipped and appending starts with the first new line.
    mmoPoll->document()->setModified(true);
    logSavedLines_ = 0;
    return true;
}

void TfrmVM4400::OnLogLoadClick() {
    // An empty memo is replaced without asking.
    if (!mmoPoll->toPlainText().isEmpty() && !settings_->ReadBool("Log File", "Auto Save", true) && LogModified() &&
        !AskToSaveLog())
        return;
    const std::optional<std::string> contents = win::ReadFileContents(win::MapPath(GetLogFile()));
    if (!contents) return;  // a missing or unreadable file leaves the memo as it is
    QString text = QString::fromStdString(*contents);
    // CR LF becomes LF and one trailing newline is dropped, so the memo has no empty last block
    // and LogLineCount matches the file's lines.
    text.replace("\r\n", "\n");
    if (text.endsWith('\n')) text.chop(1);
    mmoPoll->setPlainText(text);
    mmoPoll->document()->setModified(false);
    logSavedLines_ = LogLineCount();  // they are the file's
}

// A QTextDocument always holds at least one block, so an empty document is counted as 0 lines
// rather than 1.
int TfrmVM4400::LogLineCount() const { return mmoPoll->document()->isEmpty() ? 0 : mmoPoll->document()->blockCount(); }

void TfrmVM4400::OnLogSaveClick() {
    if (!LogModified()) return;
    const std::string path = GetLogFile();
    const std::string mapped = win::MapPath(path);
    // Save Option 1 appends; any other value overwrites the file.
    const int saveOption = ClampOption(settings_->ReadInteger("Log File", "Save Option", 1), 1);
    // Appending adds only the lines the file does not hold yet: a run saved once and saved again after its
    // failure lines were added holds each line once. Overwriting writes them all.
    const int lines = LogLineCount();
    // Example: 5 lines saved and 8 in the memo. Appending writes blocks 5 to 7 and sets
    // logSavedLines_ to 8, while overwriting writes all 8. std::min keeps from within the memo if
    // lines were removed.
    const int from = saveOption == 1 ? std::min(logSavedLines_, lines) : 0;
    std::string contents;
    // from < lines ends the loop at once when nothing is new; each line is written with CR LF.
    for (QTextBlock block = mmoPoll->document()->findBlockByNumber(from); from < lines && block.isValid();
         block = block.next())
        contents += block.text().toStdString() + "\r\n";
    if (saveOption == 1) {
        // Binary mode writes the CR LF endings as built instead of translating them.
        std::ofstream file(mapped, std::ios::binary | std::ios::app);
        // A file that cannot be opened is reported in a dialog; a failed write after opening
        // throws instead.
        if (!file) {
            ui::MessageDlg("Unable to save log file: " + path, ui::mtError, {ui::mbOK});
            return;
        }
        file << contents;
        file.flush();
        if (!file) throw rtl::Exception("Error writing to " + path + " in TfrmVM4400.btnPollLogSaveClick");
    } else {
        // Written beside the old log and renamed over it: a failure keeps the old log whole.
        try {
            win::WriteFileAtomic(mapped, contents);
        } catch (const std::exception&) {
            ui::MessageDlg("Unable to save log file: " + path, ui::mtError, {ui::mbOK});
            return;
        }
    }
    // The count and the modified flag change only after a successful write, so a failed save is
    // tried again in full.
    logSavedLines_ = lines;
    mmoPoll->document()->setModified(false);
}

void TfrmVM4400::OnLogConfigClick() {
    int saveOption = ClampOption(settings_->ReadInteger("Log File", "Save Option", 1), 1);
    bool autoSave = settings_->ReadBool("Log File", "Auto Save", true);
    // The dialog edits local copies, which are written back only on OK.
    if (TfrmLogConfig::Execute(saveOption, autoSave, this) != ui::mrOk) return;
    settings_->WriteInteger("Log File", "Save Option", saveOption, 1);
    settings_->WriteBool("Log File", "Auto Save", autoSave, true);
}

void TfrmVM4400::AutoSaveLog() {
    if (settings_->ReadBool("Log File", "Auto Save", true)) OnLogSaveClick();
}

// --- terminal commands ---

bool TfrmVM4400::RunCom(int operation, TLocationList* list, int& total, bool& commitError) {
    auto com = ui::Create<TfrmCom>(static_cast<TComHost&>(*this), this);
    // Operation 8, which RunWithPunchStorage uses to store punches, gets no memo to write to.
    com->Setup(operation, list, operation == 8 ? nullptr : mmoPoll);
    // comOpen_ is true only while the dialog is modal. A throwing ShowModal leaves it set, and the
    // catch blocks below that wrap these runs clear it.
    comOpen_ = true;
    const ui::TModalResult result = com->ShowModal();
    comOpen_ = false;
    total = com->GetTotalCount();
    commitError = com->GetCommitError();
    if (operation == 8) punchStorageStatus_ = com->PunchStorageStatus();
    // Failed location names gather across runs without duplicates, for ReportFailedLocations at
    // the end of an unattended run.
    for (const std::string& name : com->FailedLocations())
        if (std::find(failedLocations_.begin(), failedLocations_.end(), name) == failedLocations_.end())
            failedLocations_.push_back(name);
    if (com->Halted() && unattended_) {
        // The dialog's trap has logged the error; the scheduler's report gets its line too.
        RaiseExitStatus(kExitFailed);
        std::fprintf(stderr, "VM4400: operation %d stopped by an error: %s\n", operation, com->LastError().c_str());
    }
    return result == ui::mrOk;
}

void TfrmVM4400::RunInfo(bool ok) {
    auto com = ui::Create<TfrmCom>(static_cast<TComHost&>(*this), this);
    // The message is kept in lastFinishedMessage_ as well as shown in the information dialog.
    lastFinishedMessage_ = ok ? "Communications have finished." : "Communications have finished. Aborted by user.";
    com->SetupInfo(3, lastFinishedMessage_);
    comOpen_ = true;
    com->ShowModal();
    comOpen_ = false;
}

void TfrmVM4400::RunWithPunchStorage(int operation, TLocationList& list) {
    int total = 0;
    bool commitError = false;
    // The order is: the operation, its commit warnings, a log save, clearing the list, then punch
    // storage, then the closing information. That information reports the operation's result, not
    // the storage's.
    const bool ok = RunCom(operation, &list, total, commitError);
    if (total > 0 && commitError)
        for (const char* line : kCommitWarnings) AddLogLine(line);
    AutoSaveLog();
    list.Clear();
    // Punches left in the punch file by a run whose storage failed are stored with this run's, or alone. The
    // dialog holds the storage back while the punch files wait for their repair; the run's log says so.
    if (total > 0 || FileSize(kPunchFileName) > 0) {
        RunCom(8, nullptr, total, commitError);
        // Status 0 and the held-back status raise no failure line.
        if (punchStorageStatus_ != 0 && punchStorageStatus_ != TfrmCom::kPunchStorageHeldBack)
            PunchStorageFailed(punchStorageStatus_);
    }
    RunInfo(ok);
}

void TfrmVM4400::PunchStorageFailed(int status) {
    // A negative status reads as could not be started, any other as its exit status. Interactively
    // the line goes to the log and an automatic save; unattended it also goes to stderr and raises
    // the exit status.
    const std::string text =
        "PUNCH STORAGE FAILED: " + win::MapProgramPath(GetPunchStoragePath()) +
        (status < 0 ? std::string(" COULD NOT BE STARTED") : " ENDED WITH STATUS " + std::to_string(status)) +
        ", THE PUNCHES STAY IN VMPOLL.DAT";
    if (!unattended_) {
        AddLogLine(text);
        AutoSaveLog();
        return;
    }
    UnattendedError(text, kExitPunchStorageFailed);
}

void TfrmVM4400::BuildLocationList(int option, const ui::ListBox& list, TLocationList& locations) {
    locations.Clear();
    // loAllLocations takes every location with every terminal selected. Any other option uses only
    // the current record of tblLocations and leaves the list empty when that table is closed or
    // empty. It then selects all terminals for loAllTerminals, or those selected in list
    // otherwise.
    if (option == loAllLocations) {
        Tdm::Instance()->BuildLocationList(locations);
        for (int i = 0; i < locations.Count(); ++i) locations.Items(i)->SelectAllTerminals();
        return;
    }
    Tdm* dm = Tdm::Instance();
    if (!dm->tblLocations.Active() || dm->tblLocations.IsEmpty()) return;
    auto location = std::make_unique<TLocation>();
    location->Load(dm->tblLocations);
    location->LoadTerminals();
    if (option == loAllTerminals)
        location->SelectAllTerminals();
    else
        location->SelectTerminalsFromList(list);
    locations.Add(std::move(location));
}

void TfrmVM4400::OnPollClick() {
    // Idle processing is removed for the run and restored on both the normal and the exceptional
    // path; the catch also clears comOpen_ before rethrowing.
    RemoveIdle();
    try {
        if (OnLogClearClick()) {
            TLocationList list;
            BuildLocationList(rgpPollingOpt->ItemIndex(), *lstTermListPoll, list);
            RunWithPunchStorage(1, list);
        }
    } catch (...) {
        comOpen_ = false;
        RestoreIdle();
        throw;
    }
    RestoreIdle();
}

void TfrmVM4400::LoadSelectedEmployees(TLocationList& list) {
    Tdm* dm = Tdm::Instance();
    for (int i = 0; i < list.Count(); ++i) {
        TLocation& location = *list.Items(i);
        for (int t = 0; t < location.TerminalCount(); ++t)
            if (location.Terminals(t).Selected()) location.Terminals(t).LoadEmployees(dm->tblEmpTermAsgn);
    }
}

// Shared by the upload (2), map download (3) and clear (6) commands on the terminals selected in
// lstTermList. Unlike polling, no punch storage follows.
void TfrmVM4400::RunTerminalCommand(int operation, bool loadEmployees) {
    RemoveIdle();
    try {
        if (OnLogClearClick()) {
            TLocationList list;
            BuildLocationList(loSelected, *lstTermList, list);
            if (loadEmployees) LoadSelectedEmployees(list);
            int total = 0;
            bool commitError = false;
            const bool ok = RunCom(operation, &list, total, commitError);
            AutoSaveLog();
            list.Clear();
            RunInfo(ok);
        }
    } catch (...) {
        comOpen_ = false;
        RestoreIdle();
        throw;
    }
    RestoreIdle();
}

void TfrmVM4400::OnSetTimeClick() {
    RemoveIdle();
    try {
        // Without editable_ the log is not cleared and the dialog is still shown, but the
        // condition below sends nothing to the terminals.
        if (!editable_ || OnLogClearClick()) {
            TLocationList list;
            BuildLocationList(loSelected, *lstTermList, list);
            // BuildLocationList with loSelected adds at most one location, so Items(0) is the only
            // one.
            if (list.Count() > 0 && RunSetTimeDialog(*list.Items(0)) == ui::mrOk && editable_) {
                int total = 0;
                bool commitError = false;
                const bool ok = RunCom(4, &list, total, commitError);
                list.Clear();
                RunInfo(ok);
                AutoSaveLog();
            }
        }
    } catch (...) {
        comOpen_ = false;
        RestoreIdle();
        throw;
    }
    RestoreIdle();
}

void TfrmVM4400::OnUploadBioMaps() { RunTerminalCommand(2, true); }

void TfrmVM4400::btnMapDwnClick() {
    if (ui::MessageDlg("This operation will first clear all user records from the selected terminal(s).\n"
                       "Are you sure you want to proceed?",
                       ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    RunTerminalCommand(3, true);
}

void TfrmVM4400::btnMapClearClick() {
    if (ui::MessageDlg("Are you sure you want to delete all user records\nfrom the selected terminal(s)",
                       ui::mtConfirmation, {ui::mbOK, ui::mbCancel}) != ui::mrOk)
        return;
    RunTerminalCommand(6, false);
}

void TfrmVM4400::btnPrintClick() {
    ui::TPrintDialog dialog;
    if (!dialog.Execute()) return;
    printJob_ = dialog.Job();
    // The dialog's job, with the chosen printer's name, is kept in printJob_ for operation 7,
    // which runs with no location list.
    printJob_.PrinterName = ui::Printer().ChosenPrinter();
    int total = 0;
    bool commitError = false;
    if (!RunCom(7, nullptr, total, commitError))
        ui::MessageDlg("Operation canceled by user.", ui::mtInformation, {ui::mbOK});
}

void TfrmVM4400::LoadDownloadAssignments(TLocationList& list) {
    const TDownloadBoxes b = DownloadBoxes();
    // Employees are loaded when any box that needs them is checked; relay schedules are loaded for
    // every location type but 5.
    const bool employees = b.Employees || b.LockinSchedule || b.Messages || b.HoursWorked || b.BenefitTime;
    Tdm* dm = Tdm::Instance();
    for (int i = 0; i < list.Count(); ++i) {
        TLocation& location = *list.Items(i);
        for (int t = 0; t < location.TerminalCount(); ++t) {
            TTerminal& terminal = location.Terminals(t);
            if (!terminal.Selected()) continue;
            if (employees) terminal.LoadEmployees(dm->tblEmpTermAsgn);
            if (b.RelaySchedule && location.TermType() != 5) terminal.LoadRelaySchedule();
        }
    }
}

void TfrmVM4400::OnDownloadClick() {
    // The download's option and terminal selection are copied to the poll page, matching lines by
    // text, and earlier poll selections stay. OnPollClick then polls and stores punches before the
    // download, with its own idle handling and save question.
    rgpPollingOpt->SetItemIndex(rgpDownloadOpt->ItemIndex());
    for (int i = 0; i < lstTermListDownload->Count(); ++i) {
        if (!lstTermListDownload->Selected(i)) continue;
        const int line = lstTermListPoll->IndexOf(lstTermListDownload->Items(i));
        if (line >= 0) lstTermListPoll->SetSelected(line, true);
    }
    ui::Application().ProcessMessages();
    OnPollClick();
    RemoveIdle();
    try {
        if (OnLogClearClick()) {
            TLocationList list;
            BuildLocationList(rgpDownloadOpt->ItemIndex(), *lstTermListDownload, list);
            LoadDownloadAssignments(list);
            RunWithPunchStorage(5, list);
        }
    } catch (...) {
        comOpen_ = false;
        RestoreIdle();
        throw;
    }
    RestoreIdle();
}

// --- the unattended run ---

int TfrmVM4400::FindScheduleId(const std::string& name) {
    // Returns 0 when no schedule has this name; RunAutoSchedule treats 0 as not found.
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("BIO_AUTO_SCHEDULE");
    table.SetIndexName(" 1 - Schedule Name");
    table.Open();
    table.SetFiltered(false);
    if (!table.FindKey({db::Variant(name)})) return 0;
    return table.FieldByName("Schedule ID")->AsInteger();
}

void TfrmVM4400::LoadScheduleLocations(int scheduleId, TLocationList& list) {
    list.Clear();
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("BIO_AUTO_SCHDET");
    table.SetIndexName(" 5 - Schedule ID+Loc ID+TermSeqNo");
    table.SetFilter("[Schedule ID]=" + std::to_string(scheduleId));
    table.SetFiltered(true);
    table.Open();
    table.First();
    // The filtered table is checked on its first row, and the list stays empty when that row does
    // not belong to the schedule.
    if (table.Eof() || table.FieldByName("Schedule ID")->AsInteger() != scheduleId) return;
    std::unique_ptr<TLocation> current;
    int32_t previousLocId = -1;
    // The index orders rows by location, so a location's rows are consecutive and a new TLocation
    // starts whenever Loc ID changes. Example: rows (3, 10), (3, 11), (7, 4) give location 3 with
    // terminals 10 and 11 selected, then location 7 with terminal 4.
    for (; !table.Eof(); table.Next()) {
        const int32_t locId = table.FieldByName("Loc ID")->AsInteger();
        if (!current || locId != previousLocId) {
            if (current) list.Add(std::move(current));
            current = std::make_unique<TLocation>();
            current->FindByLocId(locId);
            current->LoadTerminals();
            current->UnselectAllTerminals();
            previousLocId = locId;
        }
        current->SelectTerminalBySeqId(table.FieldByName("TermSeqNo")->AsInteger(), true);
    }
    if (current) list.Add(std::move(current));
}

bool TfrmVM4400::LoadScheduleDownloadOptions(int scheduleId) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("BIO_AUTO_SCHEDULE2");
    table.SetIndexName(" 0 - SEQ_NO");
    table.Open();
    // A schedule with no options row counts as poll only. Otherwise each download box is set from
    // its field and POLL is returned.
    if (!table.FindKey({db::Variant(scheduleId)})) return true;
    const std::pair<const char*, TDownloadBox> fields[] = {
        {"RELAY", dbRelaySchedule},    {"EMPLOYEE", dbEmployees}, {"COSTCENTER", dbCostCenters},
        {"DEPARTMENT", dbDepartments}, {"JOBCLASS", dbJobClass},  {"LOCKIN", dbLockinSchedule},
        {"MESSAGE", dbMessages},       {"HOURS", dbHoursWorked},  {"BENEFITTIME", dbBenefitTime},
        {"SUPERVISOR", dbSupervisors}, {"PAYCODES", dbPayCodes}};
    for (const auto& [field, box] : fields) SetDownloadBox(box, table.FieldByName(field)->AsBoolean());
    return table.FieldByName("POLL")->AsBoolean();
}

void TfrmVM4400::RaiseExitStatus(int status) {
    // Statuses rank ok, then terminals failed, then punch storage failed, then any other, and the
    // stored status only rises. Example: terminals failed then punch storage failed keeps the
    // latter. A later terminals failed changes nothing, and between two rank-3 statuses the first
    // stays.
    const auto rank = [](int s) {
        return s == kExitOk ? 0 : s == kExitTerminalsFailed ? 1 : s == kExitPunchStorageFailed ? 2 : 3;
    };
    if (rank(status) > rank(exitStatus_)) exitStatus_ = status;
}

void TfrmVM4400::UnattendedError(const std::string& text, int status) {
    // A run that failed before any operation wrote its header gets one, so its lines are not saved under the
    // header of an earlier run.
    if (LogLineCount() == 0) AddLogLine(RunHeader(rtl::Now()));
    AddLogLine(text);
    // The line also goes to stderr for the scheduler, and the log is saved whatever Auto Save
    // says.
    std::fprintf(stderr, "VM4400: %s\n", text.c_str());
    RaiseExitStatus(status);
    // A save error is written to stderr instead of thrown, so reporting one error cannot raise
    // another from here.
    try {
        OnLogSaveClick();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "VM4400: %s\n", error.what());
    }
}

void TfrmVM4400::ReportFailedLocations() {
    if (failedLocations_.empty()) return;
    std::string names;
    // Names are joined with a comma and a space, as in A, B.
    for (const std::string& name : failedLocations_) names += (names.empty() ? "" : ", ") + name;
    UnattendedError("TERMINALS FAILED AT: " + names, kExitTerminalsFailed);
}

void TfrmVM4400::RunAutoSchedule() {
    RemoveIdle();
    try {
        // The schedule name is the second parameter, trimmed; a missing or blank one is refused
        // before any lookup.
        const std::string name = parameters_.size() >= 2 ? rtl::Trim(parameters_[1]) : std::string();
        const int id = name.empty() ? 0 : FindScheduleId(name);
        if (name.empty()) {
            UnattendedError("NO SCHEDULE NAME: A NEEDS THE NAME OF A POLLING/DOWNLOAD SCHEDULE", kExitRefused);
        } else if (id == 0) {
            UnattendedError("SCHEDULE NOT FOUND: " + name, kExitNoSchedule);
        } else {
            TLocationList list;
            LoadScheduleLocations(id, list);
            if (list.Count() > 0) {
                // The schedule first polls with punch storage, which also clears list. The
                // locations are loaded again for the download, which runs without punch storage.
                RunWithPunchStorage(1, list);
                const bool pollOnly = LoadScheduleDownloadOptions(id);
                if (!pollOnly) {
                    OnLogClearClick();
                    LoadScheduleLocations(id, list);
                    if (list.Count() > 0) {
                        LoadDownloadAssignments(list);
                        int total = 0;
                        bool commitError = false;
                        const bool downloaded = RunCom(5, &list, total, commitError);
                        AutoSaveLog();
                        list.Clear();
                        RunInfo(downloaded);
                    }
                }
            }
            // Failed locations are reported once, after both poll and download.
            ReportFailedLocations();
        }
    } catch (const std::exception& error) {
        // A std::exception ends the run with comOpen_ cleared and the error logged; other
        // exceptions are not caught here.
        comOpen_ = false;
        UnattendedError(error.what());
    }
    // Because the call is queued, Close runs from the event loop after this function has returned,
    // after an error as well.
    QMetaObject::invokeMethod(
        this, [this] { Close(); }, Qt::QueuedConnection);
}

}  // namespace poller
