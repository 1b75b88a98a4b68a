/*
 * A BIO_TERMINAL row in memory, with its hand-reader setup settings, the app fields of its
 * BIO_TERM2 row, its assigned employees and its relay schedule. The table kSetupColumns pairs each
 * setup column with a record offset, a kind and a member. It drives three conversions: row to
 * members in Load, members to the reader's setup record in GetSetupData, and record back to
 * members and row in StoreSetupData. Employees come from assignment rows filtered by SEQ_ID, and
 * SaveEmployees writes back only the assignments that do not exist yet. Load starts from Clear's
 * defaults, while the relay schedule is read only by LoadRelaySchedule.
 */
#include "poller/records/TTerminal.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "poller/data/Tdm.h"
#include "poller/records/Utils.h"
#include "poller/rsi/HandPunchDefaults.h"
#include "poller/rsi/TRsiSetupDataObj.h"

namespace poller {
namespace {

// A hand-reader field: its BIO_TERMINAL column and its place in the setup record.
enum class Kind { Flag32, Number8In32, Number8, Number16 };

// The builders below set exactly one of flag, byte and word, matching kind. Load and the row
// write-back test the pointers, and the record conversions switch on kind.
struct SetupColumn {
    const char* column;
    size_t offset;
    Kind kind;
    bool TTerminal::*flag;
    uint8_t TTerminal::*byte;
    uint16_t TTerminal::*word;
};

// A bool held in the record as a 32-bit 0 or 1.
constexpr SetupColumn F(const char* c, size_t o, bool TTerminal::*m) {
    return {c, o, Kind::Flag32, m, nullptr, nullptr};
}
// A byte member widened to 32 bits in the record; reading it back keeps only the low byte.
constexpr SetupColumn B32(const char* c, size_t o, uint8_t TTerminal::*m) {
    return {c, o, Kind::Number8In32, nullptr, m, nullptr};
}
// A byte member held as one record byte.
constexpr SetupColumn B8(const char* c, size_t o, uint8_t TTerminal::*m) {
    return {c, o, Kind::Number8, nullptr, m, nullptr};
}
// A 16-bit member held as two record bytes.
constexpr SetupColumn W16(const char* c, size_t o, uint16_t TTerminal::*m) {
    return {c, o, Kind::Number16, nullptr, nullptr, m};
}

// Each entry is applied on its own, so the order does not matter. Adding a field takes a line
// here, a member and a default in Clear.
const SetupColumn kSetupColumns[] = {
    F("RSI_DOOR_ALARM", 68, &TTerminal::DoorAlarm),
    F("RSI_AUXIN_ALARM", 72, &TTerminal::AuxInAlarm),
    F("RSI_INVALIDACC_ALARM", 76, &TTerminal::InvalidAccessAlarm),
    F("RSI_TAMPER_ALARM", 80, &TTerminal::TamperAlarm),
    F("RSI_PWRFAIL_ALARM", 84, &TTerminal::PowerFailAlarm),
    B8("RSI_ACCOUNT_MODE", 117, &TTerminal::AccountMode),
    B8("RSI_UNLOCK_TZ", 118, &TTerminal::UnlockTimeZone),
    F("RSI_AUX_FLAG", 52, &TTerminal::AuxFlag),
    F("RSI_PRINT_FLAG", 60, &TTerminal::PrintFlag),
    F("RSI_STATUS_FLAG", 64, &TTerminal::StatusFlag),
    F("RSI_BEEPER_FLAG", 112, &TTerminal::BeeperFlag),
    F("RSI_AUX_DURESS_FLAG", 120, &TTerminal::AuxDuressFlag),
    F("RSI_12HOUR_FLAG", 140, &TTerminal::Hour12Flag),
    W16("RSI_AUX_TIMEOUT", 56, &TTerminal::AuxTimeout),
    W16("RSI_LOCK_TIME", 88, &TTerminal::LockTime),
    W16("RSI_SHUNT_TIME", 90, &TTerminal::ShuntTime),
    B32("RSI_NETWORK_BAUD", 92, &TTerminal::NetworkBaud),
    B32("RSI_PRINT_BAUD", 96, &TTerminal::PrintBaud),
    B8("RSI_AUX_TZ", 119, &TTerminal::AuxTimeZone),
    B8("RSI_DURESS_CHAR", 124, &TTerminal::DuressChar),
    W16("RSI_FACILITY_CODE", 102, &TTerminal::FacilityCode),
    B32("RSI_OP_MODE", 104, &TTerminal::OpMode),
    B32("RSI_OUTPUT_MODE", 108, &TTerminal::OutputMode),
    B8("RSI_IDLEN", 116, &TTerminal::IdLength),
    B8("RSI_NUM_TRIES", 125, &TTerminal::NumTries),
    W16("RSI_REJECT_THRESHOLD", 50, &TTerminal::RejectThreshold),
};

// Index 0 gives "RSI_MODE1".
std::string ModeColumn(int i) { return "RSI_MODE" + std::to_string(i + 1); }

}  // namespace

TTerminal::TTerminal() { Clear(); }

void TTerminal::Clear() {
    seqId_ = 0;
    locId_ = 0;
    termNo_ = 0;
    termName_.clear();
    termUsage_ = 1;
    selected_ = false;
    relaySchedId_ = 0;
    // The five mode strings start from the hand-reader default passwords.
    const TRsiPasswords passwords = HandPunchDefaultPasswords();
    for (size_t i = 0; i < 5; ++i) Mode[i] = passwords[i];
    DoorAlarm = AuxInAlarm = InvalidAccessAlarm = TamperAlarm = PowerFailAlarm = false;
    AccountMode = 0;
    UnlockTimeZone = 61;
    AuxFlag = true;
    PrintFlag = true;
    StatusFlag = false;
    BeeperFlag = true;
    AuxDuressFlag = false;
    Hour12Flag = false;
    AuxTimeout = 5;
    LockTime = 5;
    ShuntTime = 10;
    NetworkBaud = 2;
    PrintBaud = 2;
    AuxTimeZone = 61;
    DuressChar = 42;
    FacilityCode = 50;
    OpMode = 2;
    OutputMode = 0;
    IdLength = 11;
    NumTries = 6;
    RejectThreshold = 125;
    appName_.clear();
    hasApp_ = false;
    // Employees and the relay schedule are reset too, so Load drops any loaded earlier.
    ClearEmployees();
    relaySchedule_.Clear();
}

bool TTerminal::Load(db::TtbTable& t) {
    Clear();
    if (!t.Active()) return false;
    t.Refresh();
    seqId_ = t.FieldByName("SEQ_ID")->AsInteger();
    locId_ = t.FieldByName("LOC_ID")->AsInteger();
    // A bad address throws from here, leaving termNo_ at 1 and the fields after this one at their
    // defaults.
    SetTermNoText(t.FieldByName("TERM_ADDR")->AsString());
    termName_ = t.FieldByName("TERM_NAME")->AsString();
    const int usage = t.FieldByName("TERM_USAGE")->AsInteger();
    // Usage values other than 0 and 1 become 0.
    termUsage_ = usage == 0 || usage == 1 ? static_cast<uint8_t>(usage) : 0;
    selected_ = t.FieldByName("SELECTED")->AsBoolean();
    relaySchedId_ = t.FieldByName("RELAY_SCHED_ID")->AsInteger();
    // Passwords are cut to 10 characters.
    for (int i = 0; i < 5; ++i) Mode[static_cast<size_t>(i)] = t.FieldByName(ModeColumn(i))->AsString().substr(0, 10);
    for (const SetupColumn& c : kSetupColumns) {
        db::TField* field = t.FieldByName(c.column);
        // Only the pointer set by the entry's builder is non-null, so each column is read once;
        // byte kinds narrow to 8 bits and word kinds to 16.
        if (c.flag) this->*c.flag = field->AsBoolean();
        if (c.byte) this->*c.byte = static_cast<uint8_t>(field->AsInteger());
        if (c.word) this->*c.word = static_cast<uint16_t>(field->AsInteger());
    }
    // When no BIO_TERM2 row holds this SEQ_ID, appName_ and hasApp_ keep Clear's values.
    db::TtbTable* term2 = Tdm::Table(&Tdm::tblTerm2);
    if (ResetTable(term2) && term2->FindKey({seqId_})) {
        appName_ = term2->FieldByName("APP_NAME")->AsString();
        hasApp_ = term2->FieldByName("HAS_APP")->AsBoolean();
    }
    return true;
}

// 5 gives "05", 12 gives "12".
std::string TTerminal::TermNoText() const { return (termNo_ < 10 ? "0" : "") + rtl::IntToStr(termNo_); }

void TTerminal::SetTermNoText(const std::string& text) {
    // Empty text leaves termNo_ unchanged.
    if (text.empty()) return;
    try {
        // Only the low byte is kept: "257" gives 1, and "-1" gives 255, which the check below
        // rejects.
        termNo_ = static_cast<uint8_t>(rtl::StrToInt(text) & 0xFF);
    } catch (const rtl::EConvertError&) {
        // The terminal number is set to 1 before throwing, so the member never keeps a rejected
        // value.
        termNo_ = 1;
        throw rtl::Exception("Invalid Terminal Address");
    }
    // The two values the readers take for broadcast and "no address".
    if (termNo_ == 170 || termNo_ == 255) {
        termNo_ = 1;
        throw rtl::Exception("Invalid Terminal Address");
    }
}

namespace {

// Finds the terminal's BIO_TERM2 row, or appends one; the table is then in edit or insert state.
bool EditTerm2(int32_t seqId, db::TtbTable*& table) {
    // The table comes back through the reference; false when ResetTable fails, and nothing is
    // edited.
    table = Tdm::Table(&Tdm::tblTerm2);
    if (!ResetTable(table)) return false;
    if (table->FindKey({seqId})) {
        table->Edit();
    } else {
        table->Append();
        // A new row is keyed by the terminal's SEQ_ID before the caller sets its other fields and
        // posts it.
        table->FieldByName("SEQ_ID")->SetAsInteger(seqId);
    }
    return true;
}

}  // namespace

void TTerminal::SetAppName(const std::string& name) {
    // The member changes even when the table cannot be reset, so memory and database can then
    // differ.
    appName_ = name;
    db::TtbTable* t;
    if (!EditTerm2(seqId_, t)) return;
    t->FieldByName("APP_NAME")->SetAsString(name);
    t->Post();
}

void TTerminal::SetHasApp(bool value) {
    // As with SetAppName, the member changes first whether or not the row can be written.
    hasApp_ = value;
    db::TtbTable* t;
    if (!EditTerm2(seqId_, t)) return;
    t->FieldByName("HAS_APP")->SetAsBoolean(value);
    t->Post();
}

void TTerminal::GetSetupData(TRsiSetupRecord& setupRecord) const {
    TRsiSetupDataObj setup;
    // The record starts as the caller's, so bytes covered by neither the passwords nor
    // kSetupColumns keep their incoming values.
    setup.SetRecord(setupRecord);
    for (int i = 0; i < 5; ++i) setup.SetPassword(static_cast<TRsiPassword>(i), Mode[static_cast<size_t>(i)]);
    // The passwords go into the record first; the columns are then written straight into the
    // copied bytes.
    setupRecord = setup.Record();
    uint8_t* r = setupRecord.data();
    for (const SetupColumn& c : kSetupColumns) {
        switch (c.kind) {
            case Kind::Flag32:
                RsiSet32(r, c.offset, this->*c.flag ? 1 : 0);
                break;
            case Kind::Number8In32:
                RsiSet32(r, c.offset, this->*c.byte);
                break;
            case Kind::Number8:
                r[c.offset] = this->*c.byte;
                break;
            case Kind::Number16:
                RsiSet16(r, c.offset, this->*c.word);
                break;
        }
    }
}

void TTerminal::StoreSetupData(const TRsiSetupRecord& setupRecord) {
    TRsiSetupDataObj setup;
    setup.SetRecord(setupRecord);
    // Passwords are read back through the setup object before the other fields are read from the
    // raw bytes.
    for (int i = 0; i < 5; ++i) Mode[static_cast<size_t>(i)] = setup.Password(static_cast<TRsiPassword>(i));
    const uint8_t* r = setupRecord.data();
    for (const SetupColumn& c : kSetupColumns) {
        switch (c.kind) {
            case Kind::Flag32:
                this->*c.flag = RsiGet32(r, c.offset) != 0;
                break;
            case Kind::Number8In32:
                this->*c.byte = static_cast<uint8_t>(RsiGet32(r, c.offset));
                break;
            case Kind::Number8:
                this->*c.byte = r[c.offset];
                break;
            case Kind::Number16:
                this->*c.word = RsiGet16(r, c.offset);
                break;
        }
    }
    // After the members change, the search row with this SEQ_ID is rewritten. If the table cannot
    // be reset or the row is missing, only the members change.
    db::TtbTable* t = Tdm::Table(&Tdm::tblTermSrch);
    if (!ResetTable(t)) return;
    t->SetIndexName(" 0 - SEQ_ID");
    if (!t->FindKey({seqId_})) return;
    t->Edit();
    for (int i = 0; i < 5; ++i) t->FieldByName(ModeColumn(i))->SetAsString(Mode[static_cast<size_t>(i)]);
    for (const SetupColumn& c : kSetupColumns) {
        db::TField* field = t->FieldByName(c.column);
        if (c.flag) field->SetAsBoolean(this->*c.flag);
        if (c.byte) field->SetAsInteger(this->*c.byte);
        if (c.word) field->SetAsInteger(this->*c.word);
    }
    t->Post();
}

TEmployee& TTerminal::AddEmployee(std::unique_ptr<TEmployee> employee) {
    employees_.push_back(std::move(employee));
    // The employee lives behind a unique_ptr, so the reference stays valid as the vector grows,
    // until ClearEmployees.
    return *employees_.back();
}

// Erasing destroys each employee, invalidating references from AddEmployee and pointers from
// FindEmployeeByBadge.
void TTerminal::ClearEmployees() {
    while (!employees_.empty()) employees_.erase(employees_.begin());
}

void TTerminal::LoadEmployees(db::TtbTable& assignTable) {
    ClearEmployees();
    if (!ResetTable(&assignTable)) return;
    // The filter stays on the assignment table after the load.
    SetTableFilter(assignTable, "TERM_SEQ_NO=" + rtl::IntToStr(seqId_));
    for (assignTable.First(); !assignTable.Eof(); assignTable.Next()) {
        // A failure while building the employee frees it and ends the load with the error.
        auto employee = std::make_unique<TEmployee>();
        const std::string empNo = assignTable.FieldByName("EMPNO")->AsString();
        // An employee missing from the master file is still added, marked not found, so each
        // assignment row yields one entry.
        if (!employee->FindByEmpNo(empNo)) employee->SetNotFound(empNo);
        AddEmployee(std::move(employee));
    }
}

void TTerminal::ResolveBadges(db::TtbTable& empMasterTable) {
    if (!ResetTable(&empMasterTable)) return;
    for (const auto& employee : employees_) {
        // Each lookup searches by badge, and employees without a match are left unchanged.
        empMasterTable.SetIndexName(" 1 - BagId");
        if (!empMasterTable.FindKey({employee->Badge()})) continue;
        employee->SetEmpNo(empMasterTable.FieldByName("EmpNo")->AsString());
        employee->SetActiveFromActInact(empMasterTable.FieldByName("ActInact")->AsInteger());
        employee->SetFound(true);
    }
}

void TTerminal::AddAssignment(db::TtbTable& table, const std::string& empNo) {
    // An existing pair of SEQ_ID and employee number is not added twice. The lookup relies on the
    // TERM_SEQ_NO+EMPNO index set by AssignmentsByTerminal.
    if (table.FindKey({seqId_, empNo})) return;
    table.Append();
    table.FieldByName("TERM_SEQ_NO")->SetAsInteger(seqId_);
    table.FieldByName("EMPNO")->SetAsString(empNo);
    table.Post();
}

namespace {

db::TtbTable* AssignmentsByTerminal() {
    db::TtbTable* t = Tdm::Table(&Tdm::tblEmpTermAsgn);
    if (!ResetTable(t)) return nullptr;
    // The filter is cleared so that FindKey sees the assignments of every terminal.
    SetTableFilter(*t, "");
    t->SetIndexName(" 0 - TERM_SEQ_NO+EMPNO");
    return t;
}

}  // namespace

void TTerminal::SaveEmployees() {
    db::TtbTable* t = AssignmentsByTerminal();
    if (!t) return;
    for (const auto& employee : employees_)
        if (!employee->EmpNo().empty()) AddAssignment(*t, employee->EmpNo());
}

void TTerminal::AddAssignments(const std::vector<std::string>& empNos) {
    db::TtbTable* t = AssignmentsByTerminal();
    if (!t) return;
    for (const std::string& empNo : empNos) AddAssignment(*t, empNo);
}

TEmployee* TTerminal::FindEmployeeByBadge(const std::string& badge) const {
    // Leading zeros are ignored on both sides, so "007" matches "7".
    const std::string wanted = StripLeadingZeros(badge);
    for (const auto& employee : employees_)
        if (StripLeadingZeros(employee->Badge()) == wanted) return employee.get();
    return nullptr;
}

void TTerminal::LoadRelaySchedule() {
    relaySchedule_.Clear();
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    db::TtbTable& t = dm->tblRelaysSrch;
    // The table is opened if needed and is closed at the end in every case; when no schedule
    // matches, the schedule stays cleared.
    if (!t.Active()) t.Open();
    if (ResetTable(&t)) {
        t.SetIndexName(" 0 - SCHED_ID");
        if (t.FindKey({relaySchedId_})) {
            relaySchedule_.LoadHeader(t);
            relaySchedule_.LoadItems();
        }
    }
    t.Close();
}

bool TerminalExists(int32_t locId, int32_t key, bool byNumber) {
    db::TtbTable* t = Tdm::Table(&Tdm::tblTermSrch);
    if (!ResetTable(t)) return true;  // unread: nothing is said about it
    t->SetIndexName(" 1 - LOC_ID");
    // The filter stays on the search table after the scan.
    SetTableFilter(*t, "LOC_ID=" + rtl::IntToStr(locId));
    for (t->First(); !t->Eof(); t->Next()) {
        // By number, the trimmed TERM_ADDR is parsed, with -1 for text that is not a number;
        // otherwise SEQ_ID is compared.
        const int32_t found = byNumber ? rtl::StrToIntDef(rtl::Trim(t->FieldByName("TERM_ADDR")->AsString()), -1)
                                       : t->FieldByName("SEQ_ID")->AsInteger();
        if (found == key) return true;
    }
    return false;
}

}  // namespace poller
