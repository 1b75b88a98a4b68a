// The poll of one hand reader: its data log read element by element into punch records, access-control rows
// and message removals, with what the reader owes kept in its memory (TRsiRepeatReads); and the upload of
// the templates of the users the poll met.
#include <QLabel>
#include <algorithm>
#include <cstdio>

#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/TAccessControl.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TEmployeeMessage.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/records/Utils.h"
#include "poller/rsi/TRsi.h"

namespace poller {

namespace {

// Transaction code indexes of the punch record.
constexpr int kCodePunch = 0;
constexpr int kCodeAllTransfer = 1;
constexpr int kCodeHours = 3;
constexpr int kCodeSecondPunch = 4;
constexpr int kCodeCostCenter = 5;
constexpr int kCodeDepartment = 6;
constexpr int kCodeJob = 7;
constexpr int kCodeAmount = 8;

TBadgeBytes BadgeOf(const TRsiDataLogRecord& record) { return RsiIDAt(record.data(), kRsiLogId); }

TDateTimeBytes TimeOf(const TRsiDataLogRecord& record) {
    TDateTimeBytes time{};
    std::copy_n(record.begin() + kRsiLogTime, time.size(), time.begin());
    return time;
}

void ShowCounter(TfrmCom& owner, int value) { owner.lblCounter->setText(QString::number(value)); }

}  // namespace

void TRsi::PollTerminal(TLocation& location, TTerminal& terminal) {
    accessLog_->SetTermNumber(terminal.TermNoText());
    accessLog_->SetTermName(terminal.TermName());
    if (!dll_->SendStatusCRC(status_)) {
        TermLog(terminal, ": THE TERMINAL IS NOT RESPONDING");
        owner_.MarkFailed();
        return;
    }
    memoryKey_ = TRsiReaderKey{location.LocId(), terminal.SeqId(), terminal.TermNo()};
    memory_ = repeats_.Load(memoryKey_);
    // What the memory held there is lost to this poll (the next save drops it): its text is kept in the log.
    for (const TRsiUnreadableEntry& entry : memory_.unreadable) {
        TermLog(terminal,
                std::string(kRsiRepeatFile) + " ENTRY THAT CANNOT BE READ, NOT USED: " + entry.key + "=" + entry.text);
        owner_.MarkFailed();
    }
    // An owed event has left the reader's log: it is read although the status counts no data.
    if (RsiGet32(status_.data(), kRsiStatusRecordFlag) == 0 && !memory_.owed && !memory_.writing) {
        TermLog(terminal, ": NO TRANSACTION DATA AVAILABLE.");
    } else {
        int recordCount = 0;
        ReadDataLog(location, terminal, recordCount);
        TermLog(terminal, ": RECEIVED ALL TRANSACTION DATA. (TERM TXNS=" + std::to_string(recordCount) +
                              "), (VMPOLL TXNS=" + std::to_string(owner_.GetCount()) + ")");
    }
    // A record cut by the end of the log waits for its other elements: named at each poll until it is whole.
    if (!memory_.held.empty())
        ReportElements(terminal, "INCOMPLETE RECORD HELD FOR THE NEXT POLL", memory_.held, false);
}

void TRsi::SaveMemory() { repeats_.Save(memoryKey_, memory_); }

// A record whose write a killed process began is in the punch files or in neither: the files say which. A
// stored one that makes an access row gets it now, unless the killed process had posted it.
void TRsi::SettleUnfinishedWrite() {
    if (!memory_.writing) return;
    const TRsiRecordWrite& write = *memory_.writing;
    if (FileHoldsAt(kPunchFileName, write.punchFileSize, write.record) ||
        FileHoldsAt(kPunchBackupName, write.backupSize, write.record)) {
        memory_.held.clear();
        memory_.last = write.element;
        if (write.accessRow) accessLog_->PostOwed({write.owedRow.empty() ? write.record : write.owedRow});
    }
    memory_.writing.reset();
    SaveMemory();
}

void TRsi::ReadDataLog(TLocation& location, TTerminal& terminal, int& recordCount) {
    SettleUnfinishedWrite();
    bool repeat = memory_.owed;
    // Marked before the first flag-0 read: a process killed once the reader let go of an event still owes it.
    if (!memory_.owed) {
        memory_.owed = true;
        SaveMemory();
    }
    TRsiRecordAssembly assembly(memory_.held);
    for (;;) {
        if (!dll_->GetDataLogElement(record_, repeat)) {
            // The memory still marks the reader owed: the next read asks for the event again.
            TermLog(terminal, ": FAILED TO RECEIVE ALL TRANSACTION DATA");
            owner_.MarkFailed();
            return;
        }
        const uint32_t type = RsiLogTypeOf(record_);
        if (repeat) {
            repeat = false;
            // The lost answer was the end of the log: the events queued since follow.
            if (type == kRsiLogEnd) continue;
            // The repeated answer was taken in hand before the failure: it is not taken twice.
            if (memory_.last == record_) continue;
        }
        LogRawRecord();
        HandleElement(location, terminal, assembly);
        // The element is in hand: stored and synced, held with its record, or of no record.
        vmpoll_->SyncRecords();
        memory_.held = assembly.Elements();
        memory_.last = record_;
        memory_.writing.reset();
        SaveMemory();
        ShowCounter(owner_, ++recordCount);
        ProcessMessages();
        if (type == kRsiLogEnd || owner_.Cancelled()) {
            // Nothing is owed once the reader's last answer is in hand and no further read follows.
            memory_.owed = false;
            SaveMemory();
            return;
        }
    }
}

void TRsi::HandleElement(TLocation& location, TTerminal& terminal, TRsiRecordAssembly& assembly) {
    // The end of the log cuts no record: its elements stay held, as after a failed read, and the next poll
    // completes it, or reports it when its first element does not continue it.
    if (RsiLogTypeOf(record_) == kRsiLogEnd) return;
    // A record that the element does not continue can no longer be completed: it is reported, not stored.
    if (assembly.Building() && !assembly.Continues(record_)) {
        ReportElements(terminal, "INCOMPLETE RECORD NOT STORED", assembly.Elements());
        assembly.Clear();
    }
    switch (assembly.Take(record_)) {
        case TRsiRecordAssembly::TStep::Held:
            return;
        case TRsiRecordAssembly::TStep::Refused:
            ReportElements(terminal, "RECORD ELEMENT REFUSED", {record_});
            return;
        case TRsiRecordAssembly::TStep::Complete: {
            const std::vector<TRsiDataLogRecord> elements = assembly.Elements();
            assembly.Clear();
            if (RsiLogTypeOf(record_) == kRsiLogClock)
                StoreAllTransfer(location, terminal, elements);
            else
                StoreDataRecord(location, terminal, elements);
            return;
        }
        case TRsiRecordAssembly::TStep::Alone:
            break;
    }
    switch (RsiLogTypeOf(record_)) {
        case kRsiLogTemplate:
        case kRsiLogTemplate2:
            QueueTemplateUpload(terminal);
            break;
        case kRsiLogClock:
            HandleClockRecord(location, terminal);
            break;
        case kRsiLogMessageShown:
            HandleMessageShown();
            break;
        default:
            break;
    }
}

// One line for the elements: type, sub-code, badge and time of each (the raw-message file has their bytes).
void TRsi::ReportElements(const TTerminal& terminal, const std::string& what,
                          const std::vector<TRsiDataLogRecord>& elements, bool fails) {
    std::string text = what + ":";
    for (const TRsiDataLogRecord& element : elements) {
        std::string badge;
        if (!dll_->IDToText(BadgeOf(element), badge)) badge = "NONE";
        const TDateTimeBytes t = TimeOf(element);
        char when[40];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t[5] >= 95 ? 1900 + t[5] : 2000 + t[5], t[4],
                      t[3], t[2], t[1], t[0]);
        text += " (TYPE " + std::to_string(RsiLogTypeOf(element)) + ", SUB-CODE " +
                std::to_string(RsiLogSubCodeOf(element)) + ", BADGE " + badge + ", " + when + ")";
    }
    TermLog(terminal, text);
    if (fails) owner_.MarkFailed();
}

void TRsi::WritePunch(const TTerminal& terminal, bool accessRow) {
    const std::string record = vmpoll_->GetRecord();
    memory_.writing = TRsiRecordWrite{record,
                                      FileSize(kPunchFileName),
                                      FileSize(kPunchBackupName),
                                      record_,
                                      accessRow,
                                      accessRow ? accessLog_->OwedText(record) : std::string()};
    SaveMemory();
    owner_.IncCount();
    vmpoll_->WriteRecord(location_.Name() + " TERMINAL " + terminal.TermNoText());
}

void TRsi::LogRawRecord() {
    const TComHost& host = owner_.Host();
    if (!host.LogRawMessages()) return;
    static const char digits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(record_.size() * 2 + 2);
    for (uint8_t byte : record_) {
        line += digits[byte >> 4];
        line += digits[byte & 0x0F];
    }
    line += "\r\n";
    WriteBufToDisk(line.data(), line.size(), host.GetRawMessageFile());
}

void TRsi::QueueTemplateUpload(TTerminal& terminal) {
    std::string badge;
    dll_->IDToText(BadgeOf(record_), badge);
    if (terminal.FindEmployeeByBadge(badge)) return;
    auto employee = std::make_unique<TEmployee>();
    employee->SetBadgeText(badge);
    terminal.AddEmployee(std::move(employee));
}

void TRsi::HandleClockRecord(TLocation& location, TTerminal& terminal) {
    if (owner_.Host().RefreshBioTemplates() && RsiLogSubCodeOf(record_) == 255) QueueTemplateUpload(terminal);
    StorePunch(location, terminal);
}

// Sub-codes 35, 36 and 37: the three transfers of one punch record.
void TRsi::StoreAllTransfer(TLocation& location, TTerminal& terminal, const std::vector<TRsiDataLogRecord>& elements) {
    vmpoll_->Clear();
    vmpoll_->SetRecordType(location.TermType());
    vmpoll_->SetBadge(BadgeOf(elements[0]));
    vmpoll_->SetDateTime(TimeOf(elements[0]));
    vmpoll_->SetTransactionCode(kCodeAllTransfer);
    vmpoll_->SetTransfer1(RsiLogValueOf(elements[0]));
    vmpoll_->SetTransfer2(RsiLogValueOf(elements[1]));
    vmpoll_->SetTransfer3(RsiLogValueOf(elements[2]));
    if (terminal.TermUsage() == 0) vmpoll_->MarkAccessControl();
    if (!terminal.HasApp()) {
        Log("WARNING: All transfer received, no successful menu download.");
        Log("WARNING: Ignoring All transfer.");
        return;
    }
    WritePunch(terminal);
}

void TRsi::StorePunch(TLocation& location, TTerminal& terminal) {
    const uint32_t subCode = RsiLogSubCodeOf(record_);
    vmpoll_->Clear();
    vmpoll_->SetRecordType(location.TermType());
    vmpoll_->SetBadge(BadgeOf(record_));
    vmpoll_->SetDateTime(TimeOf(record_));

    // A transfer or extra punch that needs the function-key menu is refused while the reader has none.
    auto refuse = [&](const std::string& what, const std::string& ignoring) {
        Log("WARNING: " + what + " received, no successful menu download.");
        Log("WARNING: Ignoring " + ignoring + ".");
    };
    auto transfer = [&](int code) {
        bool nonZero = false;
        vmpoll_->SetTransactionCode(code);
        vmpoll_->SetTransfer(RsiLogValueOf(record_), nonZero);
        return nonZero;
    };
    const bool hasApp = terminal.HasApp();
    switch (subCode) {
        case 4:
            if (!transfer(kCodeDepartment)) vmpoll_->SetTransactionCode(kCodePunch);
            break;
        case 32:
            if (!hasApp) return refuse("cost center transfer", "cost center transfer");
            transfer(kCodeCostCenter);
            break;
        case 33:
            if (!hasApp) return refuse("department transfer", "department transfer");
            transfer(kCodeDepartment);
            break;
        case 34:
            if (!hasApp) return refuse("job transfer", "job transfer");
            transfer(kCodeJob);
            break;
        case 102:
            if (!hasApp) return refuse("Punch or Access message", "extra punch");
            vmpoll_->SetTransactionCode(kCodePunch);
            break;
        case 103:
            if (!hasApp) return refuse("Explicit punch", "extra punch");
            vmpoll_->SetTransactionCode(kCodePunch);
            break;
        case 255:
            if (hasApp) return;
            vmpoll_->SetTransactionCode(kCodePunch);
            break;
        default:
            vmpoll_->SetTransactionCode(kCodePunch);
            break;
    }
    const bool accessControl = terminal.TermUsage() == 0 && subCode != 103;
    if (accessControl) vmpoll_->MarkAccessControl();
    const bool accessRow = accessControl && vmpoll_->GetTransactionCode() == kCodePunch;
    // The memory notes the row with the record: a kill before its post leaves it owed to the next poll.
    WritePunch(terminal, accessRow);
    // After the punch record: one that fails leaves no row behind for the event the reader sends again.
    if (accessRow) {
        accessLog_->LoadFromPunchRecord(vmpoll_->GetRecord());
        accessLog_->Post();
    }
}

// Type 15: an entry of hours or an amount by entry code (21, then 8 or 9, then a closing element), a second
// punch (255, then the element stamped with the second time), or another sequence of three elements, written
// with the fields set so far and no transaction code. A negative entry writes nothing.
void TRsi::StoreDataRecord(TLocation& location, TTerminal& terminal, const std::vector<TRsiDataLogRecord>& elements) {
    const TRsiDataLogRecord& first = elements[0];
    const TRsiDataLogRecord& second = elements[1];
    vmpoll_->Clear();
    vmpoll_->SetRecordType(location.TermType());
    vmpoll_->SetDateTime(TimeOf(first));
    if (RsiLogSubCodeOf(first) == 21) vmpoll_->SetPayCode(RsiLogValueOf(first));
    vmpoll_->SetBadge(BadgeOf(second));
    bool negative = false;
    if (RsiLogSubCodeOf(first) == 21) {
        if (RsiLogSubCodeOf(second) == 8) {
            vmpoll_->SetTransactionCode(kCodeHours);
            vmpoll_->SetEntryDate(TimeOf(second));
            vmpoll_->SetHours(RsiLogValueOf(second), negative);
        } else {
            vmpoll_->SetTransactionCode(kCodeAmount);
            vmpoll_->ClearPayCode();
            vmpoll_->SetAmount(RsiLogValueOf(second), negative);
        }
    } else if (RsiLogSubCodeOf(first) == 255) {
        vmpoll_->SetTransactionCode(kCodeSecondPunch);
        vmpoll_->SetSecondDateTime(TimeOf(second));
    }
    if (negative) return;
    if (terminal.TermUsage() == 0) vmpoll_->MarkAccessControl();
    WritePunch(terminal);
}

void TRsi::HandleMessageShown() {
    std::string badge;
    if (!dll_->IDToText(BadgeOf(record_), badge)) return;
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    std::string empNo;
    dm->FindEmpNoByBadge(badge, empNo);
    TEmployeeMessage message;
    if (message.FindByEmpNo(empNo, dm->tblBIO_EMP_MESSAGE) && message.DeleteAfterSwipe) dll_->RemoveUserMessage(badge);
}

void TRsi::UploadTemplates(TLocation&, TTerminal& terminal) {
    Tdm* dm = Tdm::Instance();
    int uploaded = 0;
    for (int i = 0; i < terminal.EmployeeCount(); ++i) {
        TEmployee& employee = terminal.Employees(i);
        ShowCounter(owner_, i + 1);
        TRsiID id{};
        dll_->TextToID(employee.BadgeWithoutZeros(), id);
        if (dll_->GetUserRecord(id, employee.ReaderRecord)) {
            if (!employee.EmpNo().empty()) {
                if (dm) dm->SaveHandTemplate(employee);
                ++uploaded;
            } else {
                TermLog(terminal, "USER RECORD (EID:" + EmployeeRef(employee) + ") NOT FOUND IN EMPLOYEE MASTER");
            }
        } else if (!employee.IsFound()) {
            TermLog(terminal, "USER RECORD (EID:" + EmployeeRef(employee) + ") NOT FOUND IN EMPLOYEE MASTER");
        } else if (employee.IsActive()) {
            TermLog(terminal, "USER RECORD (EID:" + EmployeeRef(employee) + ") NOT FOUND IN TERMINAL");
        } else {
            TermLog(terminal, "INACTIVE USER RECORD (EID:" + EmployeeRef(employee) + ") NOT FOUND IN TERMINAL");
        }
        ProcessMessages();
        if (owner_.Cancelled()) break;
    }
    TermLog(terminal, "USER RECORDS UPLOADED " + std::to_string(uploaded) + ", USER RECORDS FOUND " +
                          std::to_string(terminal.EmployeeCount()));
}

}  // namespace poller
