/*
 * Keeps the time-and-attendance database session and its tables, and answers the rest of the
 * program's questions about locations, terminals, relay schedules, hand templates, terminal
 * assignments and schedules. The constructor binds each table to the session and the database,
 * links terminals to the current location and relay details to the current relay schedule, and
 * installs defaults for new rows and uniqueness checks before posts. It then opens everything
 * through OnCreate, which records a database failure in failedAtCreation_ and creationFailure_
 * instead of throwing. The *Srch tables are second cursors over the same files, used for counts,
 * scans and checks, so the browsing tables keep their current row. The last Tdm constructed is
 * reachable through Instance and Table.
 */
#include "poller/data/Tdm.h"

#include "platform/db/CommitOutcome.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FilterQuote.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "poller/data/TermExceptions.h"
#include "poller/records/TEmployee.h"
#include "poller/records/TLocation.h"
#include "poller/records/TRelaySchedule.h"
#include "poller/records/TScheduleAuto.h"
#include "poller/records/TScheduleIndividual.h"
#include "poller/records/TerminalRoutines.h"
#include "poller/records/Utils.h"
#include "poller/rsi/HandPunchDefaults.h"

namespace poller {
namespace {

// Bind gives these session and database names to each table it sets up. The alias is given to the
// session and, as its database name, to the message table.
constexpr const char* kDatabaseName = "TA";
constexpr const char* kAlias = "Time & Attendance";
constexpr const char* kSession = "Btrieve";

// Set by each constructor and cleared only by the destructor of the Tdm it still points to.
Tdm* instance = nullptr;

// The number with a leading "0" when it has one digit.
std::string TwoDigits(int number) { return (number >= 0 && number < 10 ? "0" : "") + rtl::IntToStr(number); }

// One leading "0" dropped from a text longer than one character.
std::string DropOneZero(const std::string& text) { return text.size() > 1 && text[0] == '0' ? text.substr(1) : text; }

}  // namespace

// The masters' data sources are created before their details are linked to them.
Tdm::Tdm() {
    instance = this;
    dbsTandA.SetSessionName(kSession);
    dbsTandA.SetDatabaseName(kDatabaseName);
    dbsTandA.SetAliasName(kAlias);

    // Locations are browsed in LOC_ID order; each post is checked for a unique name, and each new
    // row gets defaults.
    Bind(tblLocations, "BIO_SYS_CONFIG", " 0 - LOC_ID");
    tblLocations.BeforePost = [this](db::TtbTable& t) { tblLocationsBeforePost(t); };
    tblLocations.OnNewRecord = [this](db::TtbTable& t) { OnNewLocationRec(t); };
    tblLocations.PictureMasks = {{"LOCATION", "{?,#}*@"}};
    dtsLocations.SetDataSet(&tblLocations);

    Bind(tblTerminals, "BIO_TERMINAL", "");
    tblTerminals.SetIndexFieldNames("LOC_ID;TERM_ADDR");
    // Terminals follow the current location row through dtsLocations, matched on LOC_ID and
    // ordered by LOC_ID and TERM_ADDR.
    tblTerminals.SetMasterSource(&dtsLocations);
    tblTerminals.SetMasterFields("LOC_ID");
    tblTerminals.BeforePost = [this](db::TtbTable& t) { tblTerminalsBeforePost(t); };
    tblTerminals.OnNewRecord = [this](db::TtbTable& t) { OnNewTermRec(t); };
    tblTerminals.PictureMasks = {{"TERM_ADDR", "#[#]"}, {"TERM_NAME", "{?,#}*@"}};
    // The masks for RSI_MODE1 to RSI_MODE5 are added in a loop after the named ones.
    for (int i = 1; i <= 5; ++i) tblTerminals.PictureMasks.push_back({"RSI_MODE" + std::to_string(i), "#*#"});
    for (const char* field : {"RSI_AUX_TIMEOUT", "RSI_LOCK_TIME", "RSI_SHUNT_TIME", "RSI_FACILITY_CODE"})
        tblTerminals.PictureMasks.push_back({field, "#*#"});
    dtsTerminals.SetDataSet(&tblTerminals);

    Bind(tblRelays, "BIO_RELAY_SCHED", " 0 - SCHED_ID");
    tblRelays.BeforePost = [this](db::TtbTable& t) { tblRelaysBeforePost(t); };
    tblRelays.PictureMasks = {{"SCHED_NAME", "{#,?}*{#,?, }"}};
    dtsRelays.SetDataSet(&tblRelays);

    Bind(tblRelayDet, "BIO_RELAY_DET", " 0 - SCHED_ID");
    // Relay detail rows follow the current relay schedule on SCHED_ID.
    tblRelayDet.SetMasterSource(&dtsRelays);
    tblRelayDet.SetMasterFields("SCHED_ID");
    tblRelayDet.OnNewRecord = [this](db::TtbTable& t) { tblRelayDetNewRecord(t); };
    // The bell rows' masks are checked as they are typed and must be whole when a field is left.
    const auto required = [](const char* field, const char* mask) { return db::TPictureMask{field, mask, true, true}; };
    tblRelayDet.PictureMasks = {required("DUR", db::kDurationMask), required("HOL", "##:##"),
                                required("DURATION", "#[#][#]"), required("HOUR", "#[#]"), required("MINUTE", "#[#]")};
    for (const char* day : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"})
        tblRelayDet.PictureMasks.push_back(required(day, db::kTimeOfDayMask));
    dtsRelayDet.SetDataSet(&tblRelayDet);

    // These tables have no master link. The search tables open the same files as the browsing
    // tables but keep their own cursor.
    Bind(tblEmpHndTmpl, "BIO_EMP_HNDTMPL", " 0 - EMPNO");
    Bind(tblEmpTermAsgn, "BIO_EMP_TERMASSIGN", " 2 - EMPNO");
    Bind(tblEmpMast, "EMP_MASTER", "");
    Bind(tblLocSrch, "BIO_SYS_CONFIG", "");
    Bind(tblTermSrch, "BIO_TERMINAL", "");
    Bind(tblRelaysSrch, "BIO_RELAY_SCHED", " 0 - SCHED_ID");
    Bind(tblRelayDetSrch, "BIO_RELAY_DET", " 0 - SCHED_ID");
    Bind(tblTerm2, "BIO_TERM2", " 0 - SEQ_ID");
    Bind(tblIpInfo, "BIO_IP_INFO", " 0 - LOC_ID");
    Bind(tblSchInd, "SCH_INDIVIDUAL", " 0 - EmpNo+SchDate+ShiftMode");
    Bind(tblSchAuto, "SCH_AUTO", " 0 - AutoSchNo");
    // Bound by hand: it gets the alias as its database name and no session name.
    tblBIO_EMP_MESSAGE.SetDatabaseName(kAlias);
    tblBIO_EMP_MESSAGE.SetTableName("BIO_EMP_MESSAGE");
    tblBIO_EMP_MESSAGE.SetIndexName(" 0 - EMPNO");

    // The pages enable the sources they show.
    for (db::TDataSource* source : {&dtsLocations, &dtsTerminals, &dtsRelays, &dtsRelayDet}) source->SetEnabled(false);
    // Opening comes last, after every table is bound and every link is set.
    OnCreate();
}

Tdm::~Tdm() {
    OnDestroy();
    // Details first, so that no link outlives its master's source.
    for (db::TtbTable* table : {&tblTerminals, &tblRelayDet, &tblSchInd, &tblSchAuto, &tblBIO_EMP_MESSAGE})
        if (table->Active()) table->Close();
    // A newer Tdm may have taken the pointer; it is then left in place.
    if (instance == this) instance = nullptr;
}

Tdm* Tdm::Instance() { return instance; }

// Resolves a member on the current instance, as in Table(&Tdm::tblTerminals). It gives nullptr
// when no Tdm exists.
db::TtbTable* Tdm::Table(db::TtbTable Tdm::*member) { return instance ? &(instance->*member) : nullptr; }

void Tdm::Bind(db::TtbTable& table, const char* tableName, const char* indexName) {
    table.SetSessionName(kSession);
    table.SetDatabaseName(kDatabaseName);
    table.SetTableName(tableName);
    // An empty index name keeps the table's default order.
    if (*indexName) table.SetIndexName(indexName);
}

void Tdm::OnCreate() {
    // Reset first, so the flags describe only this attempt.
    failedAtCreation_ = false;
    creationFailure_.clear();
    try {
        if (!dbsTandA.Connected()) dbsTandA.Open();
        // Masters open before their details: relays before relay details and locations before
        // terminals. Tables already open are left as they are.
        for (db::TtbTable* table : {&tblRelays, &tblRelayDet, &tblLocations, &tblTerminals, &tblEmpHndTmpl,
                                    &tblEmpTermAsgn, &tblLocSrch, &tblTermSrch, &tblEmpMast})
            if (!table->Active()) table->Open();
        tblTerm2.Open();
        tblIpInfo.Open();
    } catch (const db::EDatabaseError& e) {
        failedAtCreation_ = true;
        const std::string where =
            std::string("A Database error has occured in Module ") + kDataModuleName + ", procedure OnCreate";
        std::string cause = e.Message();
        // Line breaks become spaces, so creationFailure_ stays one line. The error box below still
        // gets the message as it came.
        for (char& c : cause)
            if (c == '\r' || c == '\n') c = ' ';
        creationFailure_ = where + ": " + cause;
        // When unattended no box is shown; the caller reads failedAtCreation_ and
        // creationFailure_.
        if (!ui::Application().Unattended())
            ErrorBox(where + ".\n" + e.Message() + "\n" + "Application will terminate.");
    }
}

void Tdm::OnDestroy() {
    try {
        tblTerm2.Close();
        tblIpInfo.Close();
        // Details are closed before their masters, and the session is disconnected last.
        for (db::TtbTable* table :
             {&tblEmpTermAsgn, &tblEmpHndTmpl, &tblTerminals, &tblLocations, &tblRelayDet, &tblRelays, &tblRelaysSrch,
              &tblRelayDetSrch, &tblLocSrch, &tblTermSrch, &tblEmpMast})
            if (table->Active()) table->Close();
        if (dbsTandA.Connected()) dbsTandA.Close();
    } catch (const rtl::Exception&) {
        ErrorBox(std::string("A Database error has occured. Module ") + kDataModuleName + ", procedure OnDestroy");
    }
}

// Runs only while the locations table is open.
void Tdm::OnNewLocationRec(db::TtbTable& t) {
    if (!tblLocations.Active()) return;
    // The count is taken before the new row exists, so a name already in use may come out; the
    // uniqueness rule refuses it when the row is posted.
    t.FieldByName("LOCATION")->SetAsString("Location" + rtl::IntToStr(LocationCount() + 1));
    // The new location starts on "Com 1" at 9600 with connect type 0, terminal type 0, speaker and
    // daylight saving off, and the NewModem flag cleared.
    t.FieldByName("TIMEZONE")->SetAsString("0:00");
    t.FieldByName("COMPORT")->SetAsString("Com 1");
    t.FieldByName("BAUDRATE")->SetAsString("9600");
    t.FieldByName("CONNECTTYPE")->SetAsInteger(0);
    t.FieldByName("SPEAKER")->SetAsBoolean(false);
    t.FieldByName("DST")->SetAsBoolean(false);
    rtl::TDateTime start = 0, end = 0;
    // The start and end of daylight saving are worked out for the current date.
    GetDaylightSavingDates(start, end, rtl::Date());
    t.FieldByName("DST_START_DATE")->SetAsDateTime(start);
    t.FieldByName("DST_END_DATE")->SetAsDateTime(end);
    t.FieldByName("TERM_TYPE")->SetAsInteger(0);
    t.FieldByName("NewModem")->SetAsBoolean(false);
    // A time of 2.0 / 24 of a day is 02:00 for both daylight saving switches.
    t.FieldByName("DST_START_TIME")->SetAsDateTime(2.0 / 24);
    t.FieldByName("DST_END_TIME")->SetAsDateTime(2.0 / 24);
    t.FieldByName("KRONOS_DST_AHEAD")->SetAsBoolean(true);
}

// The number is one above the highest number at the current location, but never below the lowest
// number for its terminal type. With numbers 03 and 07 present it is "08", and the name is
// "Terminal08". With no terminals, the highest is -1, so the lowest number is used. With no
// current location, location 0 and type 0 are used.
void Tdm::OnNewTermRec(db::TtbTable& t) {
    if (!tblTerminals.Active()) return;
    int locId = 0, termType = 0;
    if (tblLocations.Active() && !tblLocations.IsEmpty()) {
        locId = tblLocations.FieldByName("LOC_ID")->AsInteger();
        termType = tblLocations.FieldByName("TERM_TYPE")->AsInteger();
    }
    const int highest = MaxTerminalNumber(locId);
    const int lowest = LowestTerminalNumber(termType);
    const std::string number = TwoDigits(highest < lowest ? lowest : highest + 1);
    t.FieldByName("TERM_ADDR")->SetAsString(number);
    t.FieldByName("TERM_NAME")->SetAsString("Terminal" + number);
    t.FieldByName("TERM_USAGE")->SetAsInteger(1);
    t.FieldByName("SELECTED")->SetAsBoolean(false);
    // Passwords 0 to 4 go to RSI_MODE1 to RSI_MODE5.
    const TRsiPasswords passwords = HandPunchDefaultPasswords();
    for (int i = 0; i < 5; ++i)
        t.FieldByName("RSI_MODE" + std::to_string(i + 1))->SetAsString(passwords[static_cast<size_t>(i)]);
    for (const char* field : {"RSI_DOOR_ALARM", "RSI_AUXIN_ALARM", "RSI_INVALIDACC_ALARM", "RSI_TAMPER_ALARM",
                              "RSI_PWRFAIL_ALARM", "RSI_STATUS_FLAG", "RSI_AUX_DURESS_FLAG", "RSI_12HOUR_FLAG"})
        t.FieldByName(field)->SetAsBoolean(false);
    for (const char* field : {"RSI_AUX_FLAG", "RSI_PRINT_FLAG", "RSI_BEEPER_FLAG"})
        t.FieldByName(field)->SetAsBoolean(true);
    const std::pair<const char*, int> numbers[] = {
        {"RSI_ACCOUNT_MODE", 0}, {"RSI_UNLOCK_TZ", 61},     {"RSI_AUX_TIMEOUT", 5},       {"RSI_LOCK_TIME", 5},
        {"RSI_SHUNT_TIME", 10},  {"RSI_NETWORK_BAUD", 2},   {"RSI_PRINT_BAUD", 2},        {"RSI_AUX_TZ", 61},
        {"RSI_DURESS_CHAR", 42}, {"RSI_FACILITY_CODE", 50}, {"RSI_OP_MODE", 2},           {"RSI_OUTPUT_MODE", 0},
        {"RSI_IDLEN", 11},       {"RSI_NUM_TRIES", 6},      {"RSI_REJECT_THRESHOLD", 125}};
    for (const auto& [field, value] : numbers) t.FieldByName(field)->SetAsInteger(value);
}

// Each new relay detail row starts with DUR 1.
void Tdm::tblRelayDetNewRecord(db::TtbTable& t) { t.FieldByName("DUR")->SetAsInteger(1); }

// Opens the table if needed and returns ResetTable's answer; callers skip their work when it is
// false.
bool Tdm::OpenSearch(db::TtbTable& table) {
    if (!table.Active()) table.Open();
    return ResetTable(&table);
}

// The name must differ from that of every other schedule; the row with the same SCHED_ID is the
// one being posted. When the search table cannot be reset, the post goes ahead unchecked.
void Tdm::tblRelaysBeforePost(db::TtbTable& t) {
    const int schedId = t.FieldByName("SCHED_ID")->AsInteger();
    const std::string name = t.FieldByName("SCHED_NAME")->AsString();
    if (!OpenSearch(tblRelaysSrch)) return;
    for (tblRelaysSrch.First(); !tblRelaysSrch.Eof(); tblRelaysSrch.Next())
        if (tblRelaysSrch.FieldByName("SCHED_ID")->AsInteger() != schedId &&
            tblRelaysSrch.FieldByName("SCHED_NAME")->AsString() == name)
            throw rtl::Exception("Relay schedule name must be unique.");
    // Reached only after a full scan without a duplicate.
    tblRelaysSrch.Close();
}

// The names are compared exactly as stored, so case and trailing spaces make names differ. When
// the search table cannot be reset, the post goes ahead unchecked.
void Tdm::tblLocationsBeforePost(db::TtbTable& t) {
    const int locId = t.FieldByName("LOC_ID")->AsInteger();
    const std::string name = t.FieldByName("LOCATION")->AsString();
    if (!ResetTable(&tblLocSrch)) return;
    tblLocSrch.SetIndexName(" 0 - LOC_ID");
    for (tblLocSrch.First(); !tblLocSrch.Eof(); tblLocSrch.Next())
        if (tblLocSrch.FieldByName("LOC_ID")->AsInteger() != locId &&
            tblLocSrch.FieldByName("LOCATION")->AsString() == name)
            throw rtl::Exception("Location name must be unique");
}

void Tdm::tblTerminalsBeforePost(db::TtbTable& t) {
    const int seqId = t.FieldByName("SEQ_ID")->AsInteger();
    const int locId = t.FieldByName("LOC_ID")->AsInteger();
    const int number = rtl::StrToInt(rtl::Trim(t.FieldByName("TERM_ADDR")->AsString()));
    const std::string name = t.FieldByName("TERM_NAME")->AsString();
    // A one-digit number is written back with its zero, so an address typed as " 5" is stored as
    // "05".
    if (number < 10) t.FieldByName("TERM_ADDR")->SetAsString(TwoDigits(number));
    if (!ResetTable(&tblTermSrch)) return;
    tblTermSrch.SetIndexName(" 0 - SEQ_ID");
    for (tblTermSrch.First(); !tblTermSrch.Eof(); tblTermSrch.Next()) {
        // The row being posted (same SEQ_ID) and terminals of other locations are skipped: numbers
        // and names need only be unique within a location.
        if (tblTermSrch.FieldByName("SEQ_ID")->AsInteger() == seqId ||
            tblTermSrch.FieldByName("LOC_ID")->AsInteger() != locId)
            continue;
        // Addresses are compared as numbers, so a stored "05" clashes with 5. The number is
        // checked before the name, so a row matching both raises EDuplicateTermNo.
        if (rtl::StrToIntDef(rtl::Trim(tblTermSrch.FieldByName("TERM_ADDR")->AsString()), -1) == number)
            throw EDuplicateTermNo("Terminal No. must be unique.");
        if (tblTermSrch.FieldByName("TERM_NAME")->AsString() == name)
            throw EDuplicateTermName("Terminal Name must be unique.");
    }
}

// The list is cleared first, so after a caught error it holds the locations loaded so far, in
// LOC_ID order, each with its terminals.
void Tdm::BuildLocationList(TExtList<TLocation>& list) {
    list.Clear();
    try {
        if (!ResetTable(&tblLocSrch)) return;
        tblLocSrch.SetIndexName(" 0 - LOC_ID");
        for (tblLocSrch.First(); !tblLocSrch.Eof(); tblLocSrch.Next()) {
            auto location = std::make_unique<TLocation>();
            location->Load(tblLocSrch);
            location->LoadTerminals();
            list.Add(std::move(location));
        }
    } catch (const std::exception&) {
        ErrorBox("An unexpected application error occured in Tdm.BuildLocationList");
    }
}

// Counts the stored terminals of the current location row; gives 0 with no open or non-empty
// locations table.
int Tdm::CountLocationTerminals() {
    if (!tblLocations.Active() || tblLocations.IsEmpty() || !ResetTable(&tblTermSrch)) return 0;
    tblTermSrch.SetIndexName(" 1 - LOC_ID");
    SetTableFilter(tblTermSrch, "LOC_ID=" + rtl::IntToStr(tblLocations.FieldByName("LOC_ID")->AsInteger()));
    return tblTermSrch.RecordCount();
}

int Tdm::LocationCount() {
    if (!ResetTable(&tblLocSrch)) return 0;
    return tblLocSrch.RecordCount();
}

int Tdm::TerminalCount() {
    if (!ResetTable(&tblTermSrch)) return 0;
    tblTermSrch.SetIndexName(" 0 - SEQ_ID");
    return tblTermSrch.RecordCount();
}

// Counts the browsing table itself, so no search cursor is needed.
int Tdm::RelayScheduleCount() { return tblRelays.Active() ? tblRelays.RecordCount() : 0; }

// Counts the stored details of the current relay schedule, then closes the search cursor.
int Tdm::RelayDetailCount() {
    if (!tblRelays.Active() || tblRelays.IsEmpty()) return 0;
    const int schedId = tblRelays.FieldByName("SCHED_ID")->AsInteger();
    if (!OpenSearch(tblRelayDetSrch)) return 0;
    SetTableFilter(tblRelayDetSrch, "SCHED_ID=" + rtl::IntToStr(schedId));
    const int count = tblRelayDetSrch.RecordCount();
    tblRelayDetSrch.Close();
    return count;
}

// Maps the tn numbers to the browsing tables; any other number gives nullptr.
db::TtbTable* Tdm::TableByNumber(int table) {
    switch (table) {
        case tnLocations:
            return &tblLocations;
        case tnTerminals:
            return &tblTerminals;
        case tnRelays:
            return &tblRelays;
        case tnRelayDetails:
            return &tblRelayDet;
        case tnAssignments:
            return &tblEmpTermAsgn;
        case tnHandTemplates:
            return &tblEmpHndTmpl;
        default:
            return nullptr;
    }
}

// A missing table reports dsInactive. A missing or closed table reports both Eof and Bof, so
// callers treat it as empty.
void Tdm::GetTableState(int table, db::TDataSetState& state, bool& eof, bool& bof) {
    const db::TtbTable* t = TableByNumber(table);
    state = t ? t->State() : db::TDataSetState::dsInactive;
    if (!t || !t->Active()) {
        eof = bof = true;
        return;
    }
    eof = t->Eof();
    bof = t->Bof();
}

// Table 2 is terminals, 3 locations and 4 relays. Move 0 goes to the first row, 1 to the prior, 2
// to the next and 3 to the last. Any other number does nothing.
void Tdm::NavigateTable(int table, int move) {
    db::TtbTable* t = nullptr;
    switch (table) {
        case 2:
            t = &tblTerminals;
            break;
        case 3:
            t = &tblLocations;
            break;
        case 4:
            t = &tblRelays;
            break;
    }
    if (!t || !t->Active()) return;
    switch (move) {
        case 0:
            t->First();
            break;
        case 1:
            t->Prior();
            break;
        case 2:
            t->Next();
            break;
        case 3:
            t->Last();
            break;
    }
}

// Leaves the terminals cursor on the first row of the current location whose address equals
// termNo, with one leading zero ignored on each side ("5" finds "05"). When nothing matches, the
// cursor ends at Eof.
void Tdm::LocateTerminal(const std::string& termNo) {
    if (!tblTerminals.Active() || !tblLocations.Active() || tblLocations.IsEmpty()) return;
    const std::string wanted = DropOneZero(termNo);
    const int locId = tblLocations.FieldByName("LOC_ID")->AsInteger();
    for (tblTerminals.First(); !tblTerminals.Eof(); tblTerminals.Next())
        if (tblTerminals.FieldByName("LOC_ID")->AsInteger() == locId &&
            DropOneZero(rtl::Trim(tblTerminals.FieldByName("TERM_ADDR")->AsString())) == wanted)
            return;
}

// Gives -1 when the location has no terminals or the search table cannot be reset; addresses that
// are not numbers count as 0.
int Tdm::MaxTerminalNumber(int locId) {
    if (!ResetTable(&tblTermSrch)) return -1;
    tblTermSrch.SetIndexName(" 1 - LOC_ID");
    SetTableFilter(tblTermSrch, "LOC_ID=" + rtl::IntToStr(locId));
    int highest = -1;
    for (tblTermSrch.First(); !tblTermSrch.Eof(); tblTermSrch.Next())
        highest = std::max(highest, rtl::StrToIntDef(rtl::Trim(tblTermSrch.FieldByName("TERM_ADDR")->AsString()), 0));
    return highest;
}

void Tdm::EnableDataSources(bool enable, const std::vector<db::TDataSource*>& sources) {
    for (db::TDataSource* source : sources) source->SetEnabled(enable);
}

namespace {

// The template bytes are stored one per field: byte i of the template goes to kTemplateFields[i].
constexpr const char* kTemplateFields[] = {"DATA1", "DATA2", "DATA3", "DATA4", "DATA5",
                                           "DATA6", "DATA7", "DATA8", "DATA9"};

}  // namespace

// Edits the employee's row when EMPNO finds one, else appends a row keyed by that number. The
// authority is read as a 32-bit value, the reject threshold as a 16-bit value and the time zone as
// one byte, and all are posted together.
void Tdm::SaveHandTemplate(const TEmployee& employee) {
    if (!tblEmpHndTmpl.Active()) return;
    const TRsiUserRecord& r = employee.ReaderRecord;
    if (tblEmpHndTmpl.FindKey({employee.EmpNo()})) {
        tblEmpHndTmpl.Edit();
    } else {
        tblEmpHndTmpl.Append();
        tblEmpHndTmpl.FieldByName("EMPNO")->SetAsString(employee.EmpNo());
    }
    for (size_t i = 0; i < kRsiUserTemplateSize; ++i)
        tblEmpHndTmpl.FieldByName(kTemplateFields[i])->SetAsInteger(r[kRsiUserTemplate + i]);
    tblEmpHndTmpl.FieldByName("AUTHORITY")->SetAsInteger(static_cast<int>(RsiGet32(r.data(), kRsiUserAuthority)));
    tblEmpHndTmpl.FieldByName("REJECTTHRESHOLD")->SetAsInteger(RsiGet16(r.data(), kRsiUserRejectThreshold));
    tblEmpHndTmpl.FieldByName("TIMEZONE")->SetAsInteger(r[kRsiUserTimeZone]);
    tblEmpHndTmpl.Post();
}

// The reverse of SaveHandTemplate. Each value is narrowed back to its byte or word width. Returns
// false, leaving the record untouched, when the table is closed or has no row for the employee.
bool Tdm::LoadHandTemplate(TEmployee& employee) {
    if (!tblEmpHndTmpl.Active() || !tblEmpHndTmpl.FindKey({employee.EmpNo()})) return false;
    TRsiUserRecord& r = employee.ReaderRecord;
    for (size_t i = 0; i < kRsiUserTemplateSize; ++i)
        r[kRsiUserTemplate + i] = static_cast<uint8_t>(tblEmpHndTmpl.FieldByName(kTemplateFields[i])->AsInteger());
    RsiSet32(r.data(), kRsiUserAuthority, static_cast<uint32_t>(tblEmpHndTmpl.FieldByName("AUTHORITY")->AsInteger()));
    RsiSet16(r.data(), kRsiUserRejectThreshold,
             static_cast<uint16_t>(tblEmpHndTmpl.FieldByName("REJECTTHRESHOLD")->AsInteger()));
    r[kRsiUserTimeZone] = static_cast<uint8_t>(tblEmpHndTmpl.FieldByName("TIMEZONE")->AsInteger());
    return true;
}

// FindNearest lands at or after the trimmed number, and the scan goes on until a trimmed EMPNO
// equals it. On a match the cursor stays on that row, which DeleteHandTemplate relies on. A blank
// number gives false.
bool Tdm::HandTemplateExists(const std::string& empNo) {
    const std::string wanted = rtl::Trim(empNo);
    if (wanted.empty() || !ResetTable(&tblEmpHndTmpl)) return false;
    tblEmpHndTmpl.SetIndexName(" 0 - EMPNO");
    tblEmpHndTmpl.FindNearest({wanted});
    for (; !tblEmpHndTmpl.Eof(); tblEmpHndTmpl.Next())
        if (rtl::Trim(tblEmpHndTmpl.FieldByName("EMPNO")->AsString()) == wanted) return true;
    return false;
}

void Tdm::DeleteHandTemplate(const std::string& empNo) {
    // Deletes the row HandTemplateExists left the cursor on.
    if (HandTemplateExists(empNo)) tblEmpHndTmpl.Delete();
}

// Looks up by EMPNO only, so an assignment to any terminal counts.
bool Tdm::HasTermAssignment(const std::string& empNo) {
    if (!ResetTable(&tblEmpTermAsgn)) return false;
    tblEmpTermAsgn.SetIndexName(" 2 - EMPNO");
    return tblEmpTermAsgn.FindKey({empNo});
}

void Tdm::DeleteTermAssignment(int termSeqNo, const std::string& empNo) {
    if (!ResetTable(&tblEmpTermAsgn)) return;
    // The key is the terminal's sequence number together with the employee number, so only that
    // one assignment is deleted.
    tblEmpTermAsgn.SetIndexName(" 0 - TERM_SEQ_NO+EMPNO");
    if (tblEmpTermAsgn.FindKey({termSeqNo, empNo})) tblEmpTermAsgn.Delete();
}

// The filter is set on the browsing table itself and stays set after the call; numbers are
// returned trimmed.
void Tdm::GetAssignedEmployees(int termSeqNo, std::vector<std::string>& list) {
    list.clear();
    if (!tblEmpTermAsgn.Active()) return;
    SetTableFilter(tblEmpTermAsgn, "TERM_SEQ_NO=" + rtl::IntToStr(termSeqNo));
    for (tblEmpTermAsgn.First(); !tblEmpTermAsgn.Eof(); tblEmpTermAsgn.Next())
        list.push_back(rtl::Trim(tblEmpTermAsgn.FieldByName("EMPNO")->AsString()));
}

void Tdm::GetCurrentRelaySchedule(int& schedId, std::string& schedName) {
    // When the table is closed both outputs keep the values they came in with.
    if (!tblRelays.Active()) return;
    schedId = tblRelays.FieldByName("SCHED_ID")->AsInteger();
    schedName = tblRelays.FieldByName("SCHED_NAME")->AsString();
}

// The schedule is cleared first, so a closed or empty table leaves it empty; the detail search
// cursor is closed afterward.
void Tdm::LoadRelaySchedule(TRelaySchedule& relaySchedule) {
    relaySchedule.Clear();
    if (!tblRelays.Active() || tblRelays.IsEmpty()) return;
    relaySchedule.LoadHeader(tblRelays);
    relaySchedule.LoadItems();
    tblRelayDetSrch.Close();
}

// Deletes every detail row of schedId and then the row tblRelays is on, in one transaction. The
// name is read before any deletion so the error text can use it.
void Tdm::DeleteRelayScheduleAndData(int schedId) {
    std::string schedName;
    try {
        if (OpenSearch(tblRelayDetSrch)) {
            schedName = rtl::Trim(tblRelays.FieldByName("SCHED_NAME")->AsString());
            dbsTandA.StartTransaction();
            try {
                tblRelayDetSrch.SetIndexName(" 0 - SCHED_ID");
                SetTableFilter(tblRelayDetSrch, "");
                while (tblRelayDetSrch.FindKey({schedId})) tblRelayDetSrch.Delete();
                tblRelays.Delete();
                dbsTandA.Commit();
            } catch (...) {
                // A failed commit has ended the transaction already.
                if (dbsTandA.InTransaction()) dbsTandA.Rollback();
                throw;
            }
        }
    } catch (const std::exception& error) {
        // Either error box ends the call normally; the caller gets no exception.
        const std::string where = std::string("A Database error has occured in module ") + kDataModuleName +
                                  ", procedure DeleteRelayScheduleAndData.\n";
        // A commit whose outcome the database server could not tell was not aborted: it may have gone through.
        if (db::CommitOutcomeUnknown(error))
            ErrorBox(where + error.what() + "\n" +
                     db::MaybeStoredText("the deletion of the relay schedule \"" + schedName + "\"",
                                         "look at the relay schedules before you delete it again"));
        else
            ErrorBox(where + "The current operation has been aborted.");
    }
    // Closed on every path, including when OpenSearch failed.
    tblRelayDetSrch.Close();
    // The rows as stored are shown again: rolled back, or as the server kept them.
    if (tblRelays.Active()) tblRelays.Refresh();
}

// Uses a table of its own on SYS_CONFIG and reads CompName from its first row, trimmed.
void Tdm::GetCompanyName(std::string& name) {
    db::TtbTable table;
    table.SetSessionName(kSession);
    table.SetDatabaseName(kDatabaseName);
    table.SetTableName("SYS_CONFIG");
    table.Open();
    table.First();
    name = rtl::Trim(table.FieldByName("CompName")->AsString());
    table.Close();
}

std::unique_ptr<TScheduleIndividual> Tdm::FindIndividualSchedule(const TEmployee& employee, rtl::TDateTime date) {
    if (!tblSchInd.Active()) return nullptr;
    // The number goes in as a quoted literal, so that no stored number can change what the filter selects.
    SetTableFilter(tblSchInd, "EmpNo=" + db::QuoteFilterValue(rtl::Trim(employee.EmpNo())));
    // Only the whole-day part is compared, so 100.75 and 100.2 are the same day.
    const int day = static_cast<int>(std::floor(date));
    for (tblSchInd.First(); !tblSchInd.Eof(); tblSchInd.Next()) {
        if (static_cast<int>(std::floor(tblSchInd.FieldByName("SchDate")->AsDateTime())) != day) continue;
        // A row with a blank PayCode is skipped; the first row with a pay code that day is loaded.
        if (rtl::Trim(tblSchInd.FieldByName("PayCode")->AsString()).empty()) continue;
        auto schedule = std::make_unique<TScheduleIndividual>();
        schedule->Load(tblSchInd);
        return schedule;
    }
    return nullptr;
}

std::unique_ptr<TScheduleAuto> Tdm::FindAutoSchedule(const TEmployee& employee, rtl::TDateTime date) {
    if (!tblSchAuto.Active()) return nullptr;
    // The employee gives one auto schedule number per weekday; a negative number means none for
    // that day.
    const int32_t number = employee.AutoScheduleFor(rtl::DayOfWeek(date));
    if (number < 0) return nullptr;
    if (!tblSchAuto.FindKey({number})) return nullptr;
    auto schedule = std::make_unique<TScheduleAuto>();
    schedule->Load(tblSchAuto);
    return schedule;
}

void Tdm::FindEmpNoByBadge(const std::string& badge, std::string& empNo) {
    empNo.clear();
    if (!tblEmpMast.Active()) return;
    tblEmpMast.SetIndexName(" 1 - BagId");
    // The badge is trimmed and padded on the left with '0' to 9 characters, so "1234" is looked up
    // as "000001234". empNo stays empty when no employee has that badge.
    if (tblEmpMast.FindKey({PadString(rtl::Trim(badge), 9, '0', shared::kPadLeft)}))
        empNo = tblEmpMast.FieldByName("EmpNo")->AsString();
}

}  // namespace poller
