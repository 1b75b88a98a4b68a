// The poll of one hand reader: its data log read record by record into punch records, access-control rows
// and message removals; and the upload of the templates of the users the poll met.
#include <QLabel>
#include <algorithm>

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

// Record types of the data log.
constexpr uint32_t kLogEnd = 0;
constexpr uint32_t kLogTemplate = 1;
constexpr uint32_t kLogTemplate2 = 49;
constexpr uint32_t kLogClock = 7;
constexpr uint32_t kLogData = 15;
constexpr uint32_t kLogMessageShown = 21;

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

uint32_t TRsi::SubCode() const { return RsiGet32(record_.data(), kRsiLogSubCode); }
uint32_t TRsi::Value() const { return RsiGet32(record_.data(), kRsiLogValue); }

void TRsi::PollTerminal(TLocation& location, TTerminal& terminal) {
    accessLog_->SetTermNumber(terminal.TermNoText());
    accessLog_->SetTermName(terminal.TermName());
    if (!dll_->SendStatusCRC(status_)) {
        TermLog(terminal, ": THE TERMINAL IS NOT RESPONDING");
        owner_.MarkFailed();
        return;
    }
    // An owed event has left the reader's log: it is read although the status counts no data.
    if (RsiGet32(status_.data(), kRsiStatusRecordFlag) == 0 && !repeats_.Owed(location.LocId(), terminal.TermNo())) {
        TermLog(terminal, ": NO TRANSACTION DATA AVAILABLE.");
        return;
    }
    int recordCount = 0;
    ReadDataLog(location, terminal, recordCount);
    TermLog(terminal, ": RECEIVED ALL TRANSACTION DATA. (TERM TXNS=" + std::to_string(recordCount) +
                          "), (VMPOLL TXNS=" + std::to_string(owner_.GetCount()) + ")");
}

void TRsi::ReadDataLog(TLocation& location, TTerminal& terminal, int& recordCount) {
    partCounter_ = 0;
    bool repeat = repeats_.Owed(location.LocId(), terminal.TermNo());
    for (;;) {
        vmpoll_->SyncRecords();  // asking for the next element lets the reader drop the previous one
        if (!dll_->GetDataLogElement(record_, repeat)) {
            // The first call may have taken an event off the reader: the next read asks for it again.
            if (!repeat) repeats_.SetOwed(location.LocId(), terminal.TermNo(), true);
            TermLog(terminal, ": FAILED TO RECEIVE ALL TRANSACTION DATA");
            owner_.MarkFailed();
            return;
        }
        const uint32_t type = RsiGet32(record_.data(), kRsiLogType);
        if (repeat && type == kLogEnd) {
            // The lost answer was the end of the log: the events queued since follow.
            repeats_.SetOwed(location.LocId(), terminal.TermNo(), false);
            repeat = false;
            continue;
        }
        try {
            LogRawRecord();
            switch (type) {
                case kLogTemplate:
                case kLogTemplate2:
                    QueueTemplateUpload(terminal);
                    break;
                case kLogClock:
                    HandleClockRecord(location, terminal);
                    break;
                case kLogData:
                    HandleDataRecord(location, terminal);
                    break;
                case kLogMessageShown:
                    HandleMessageShown();
                    break;
                default:
                    break;
            }
        } catch (...) {
            // The reader let go of the event when it sent it (a full disk, say, kept it out of the punch files):
            // the next read asks for it again.
            if (!repeat) repeats_.SetOwed(location.LocId(), terminal.TermNo(), true);
            throw;
        }
        // Forgotten only once the event is stored: a failure before asks for it again.
        if (repeat) {
            repeats_.SetOwed(location.LocId(), terminal.TermNo(), false);
            repeat = false;
        }
        ShowCounter(owner_, ++recordCount);
        ProcessMessages();
        if (type == kLogEnd || owner_.Cancelled()) return;
    }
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
    const uint32_t subCode = SubCode();
    if (owner_.Host().RefreshBioTemplates() && subCode == 255) QueueTemplateUpload(terminal);
    switch (subCode) {
        case 35:
            StartAllTransfer(location);
            break;
        case 36:
            ContinueAllTransfer();
            break;
        case 37:
            FinishAllTransfer(terminal);
            break;
        default:
            StorePunch(location, terminal);
            break;
    }
}

void TRsi::StartAllTransfer(TLocation& location) {
    vmpoll_->Clear();
    vmpoll_->SetRecordType(location.TermType());
    vmpoll_->SetBadge(BadgeOf(record_));
    vmpoll_->SetDateTime(TimeOf(record_));
    vmpoll_->SetTransactionCode(kCodeAllTransfer);
    vmpoll_->SetTransfer1(Value());
}

void TRsi::ContinueAllTransfer() { vmpoll_->SetTransfer2(Value()); }

void TRsi::FinishAllTransfer(TTerminal& terminal) {
    vmpoll_->SetTransfer3(Value());
    if (terminal.TermUsage() == 0) vmpoll_->MarkAccessControl();
    if (!terminal.HasApp()) {
        Log("WARNING: All transfer received, no successful menu download.");
        Log("WARNING: Ignoring All transfer.");
        return;
    }
    owner_.IncCount();
    vmpoll_->WriteRecord();
}

void TRsi::StorePunch(TLocation& location, TTerminal& terminal) {
    const uint32_t subCode = SubCode();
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
        vmpoll_->SetTransfer(Value(), nonZero);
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
    const bool accessRow = terminal.TermUsage() == 0 && subCode != 103;
    if (accessRow) vmpoll_->MarkAccessControl();
    owner_.IncCount();
    vmpoll_->WriteRecord();
    // After the punch record: one that fails leaves no row behind for the event the reader sends again.
    if (accessRow && vmpoll_->GetTransactionCode() == kCodePunch) {
        accessLog_->LoadFromPunchRecord(vmpoll_->GetRecord());
        accessLog_->Post();
    }
}

void TRsi::HandleDataRecord(TLocation& location, TTerminal& terminal) {
    const uint32_t subCode = SubCode();
    bool complete = false;
    switch (partCounter_) {
        case 0:
            vmpoll_->Clear();
            vmpoll_->SetRecordType(location.TermType());
            vmpoll_->SetDateTime(TimeOf(record_));
            negative_ = false;
            firstSubCode_ = subCode;
            if (subCode == 21) vmpoll_->SetPayCode(Value());
            partCounter_ = 1;
            break;
        case 1:
            vmpoll_->SetBadge(BadgeOf(record_));
            if (firstSubCode_ == 21) {
                bool negative = false;
                if (subCode == 8) {
                    vmpoll_->SetTransactionCode(kCodeHours);
                    vmpoll_->SetEntryDate(TimeOf(record_));
                    vmpoll_->SetHours(Value(), negative);
                    negative_ = negative;
                } else if (subCode == 9) {
                    vmpoll_->SetTransactionCode(kCodeAmount);
                    vmpoll_->ClearPayCode();
                    vmpoll_->SetAmount(Value(), negative);
                    negative_ = negative;
                }
                partCounter_ = 2;
            } else if (firstSubCode_ == 255) {
                vmpoll_->SetTransactionCode(kCodeSecondPunch);
                vmpoll_->SetSecondDateTime(TimeOf(record_));
                complete = true;
            } else {
                partCounter_ = 2;
            }
            break;
        default:
            complete = true;
            break;
    }
    if (!complete) return;
    partCounter_ = 0;
    if (negative_) return;
    if (terminal.TermUsage() == 0) vmpoll_->MarkAccessControl();
    owner_.IncCount();
    vmpoll_->WriteRecord();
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
