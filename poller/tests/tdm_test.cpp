// The data module on a small installation: the defaults of new locations, terminals and bell rows, the
// uniqueness rules on posting, the lookups and counts, the transaction of a bell schedule's deletion
// against another program that holds its table and, on a database server, with an outcome the server cannot
// tell, and a start over a missing table file.
#include "poller/data/Tdm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/testing/ServerClient.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "poller/data/TermExceptions.h"
#include "poller/records/TEmployee.h"
#include "poller/records/TLocation.h"
#include "poller/records/TRelaySchedule.h"
#include "poller/records/TScheduleAuto.h"
#include "poller/records/TScheduleIndividual.h"
#include "poller/rsi/RsiRecords.h"
#include "poller/tests/PollerFixture.h"

namespace poller {
namespace {

// Fixes the clock at 09:00 on Monday 14 December 2026 for every test. Values the module derives
// from today, such as the daylight-saving dates of a new location, are then the same on each run.
class TdmTest : public testing::PollerTest {
protected:
    // Appends a terminal through the module's terminals table of the current location.
    std::string NewTerminalNumber() {
        dm->tblTerminals.Append();
        const std::string number = dm->tblTerminals.FieldByName("TERM_ADDR")->AsString();
        // Cancel drops the appended row, so only the proposed number is read and nothing is
        // posted.
        dm->tblTerminals.Cancel();
        return number;
    }

    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(9, 0, 0, 0)};
    // Declared after the clock it points to. The clock is built first and, since members are
    // destroyed in reverse order, outlives the override.
    rtl::ClockOverride useClock{clock};
};

// A new location is named Location plus one more than the count of locations, on Com 1 and time
// zone 0:00. Its daylight-saving dates follow the fixed clock: in 2026 the first Sunday of April
// is the 5th and the last Sunday of October the 25th. The end time 02:00 is stored as 2/24 of a
// day.
TEST_F(TdmTest, NewLocationsAreNumberedFromTheCountAndMustHaveUniqueNames) {
    Open();
    db::TtbTable& locations = dm->tblLocations;
    locations.Append();
    EXPECT_EQ(locations.FieldByName("LOCATION")->AsString(), "Location1");
    EXPECT_EQ(locations.FieldByName("COMPORT")->AsString(), "Com 1");
    EXPECT_EQ(locations.FieldByName("TIMEZONE")->AsString(), "0:00");
    EXPECT_EQ(locations.FieldByName("DST_START_DATE")->AsDateTime(), rtl::EncodeDate(2026, 4, 5));
    EXPECT_EQ(locations.FieldByName("DST_END_DATE")->AsDateTime(), rtl::EncodeDate(2026, 10, 25));
    EXPECT_NEAR(locations.FieldByName("DST_END_TIME")->AsDateTime(), 2.0 / 24, 1e-9);
    EXPECT_TRUE(locations.FieldByName("KRONOS_DST_AHEAD")->AsBoolean());
    locations.Post();
    EXPECT_EQ(locations.FieldByName("LOC_ID")->AsInteger(), 1);  // the identity comes back from the post

    locations.Append();
    // The name check is case-sensitive.
    locations.FieldByName("LOCATION")->SetAsString("location1");  // differs in case only: accepted
    locations.Post();
    locations.Append();
    locations.FieldByName("LOCATION")->SetAsString("Location4");
    locations.Post();

    // Three locations: the fourth is proposed as Location4, which is taken.
    locations.Append();
    EXPECT_EQ(locations.FieldByName("LOCATION")->AsString(), "Location4");
    try {
        locations.Post();
        ADD_FAILURE() << "posted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Location name must be unique");
    }
    // A refused post leaves the row in insert so the name can be changed, and Cancel is needed
    // before anything else.
    EXPECT_EQ(locations.State(), db::TDataSetState::dsInsert);
    locations.Cancel();
    // Only the three posted rows are counted.
    EXPECT_EQ(dm->LocationCount(), 3);
}

// A location without terminals proposes the lowest number of its type. Otherwise it proposes the
// highest existing number plus one, whatever the type, in two digits: type 2 with 00 gives 01,
// with 03 and 07 gives 08, and 09 gives 10. The name is Terminal plus that number.
TEST_F(TdmTest, NewTerminalsTakeTheNextNumberFromTheLowestOfTheType) {
    struct Case {
        int termType;
        std::vector<const char*> existing;
        const char* expected;
    };
    const Case cases[] = {{0, {}, "00"},     {4, {}, "00"},           {6, {}, "00"},
                          {7, {}, "00"},     {8, {}, "00"},  // HandPunch and CMI
                          {1, {}, "01"},     {2, {}, "01"},           {3, {}, "01"},
                          {5, {}, "01"},  // Kronos and others
                          {0, {"07"}, "08"}, {2, {"03", "07"}, "08"}, {0, {"00"}, "01"},
                          {2, {"00"}, "01"}, {3, {"00"}, "01"},       {0, {"09"}, "10"}};
    int locId = 0;
    for (const Case& c : cases) {
        ++locId;
        // Each case gets its own location numbered from 1, and its terminals get sequence ids from
        // locId * 100 + 1 upward, so no two cases share a row.
        AddLocation(locId, "L" + std::to_string(locId), c.termType);
        int seq = 0;
        for (const char* number : c.existing) AddTerminal(locId * 100 + ++seq, locId, number);
    }
    Open();
    // With the sources linked, the terminals table follows the location found by FindKey, so the
    // appended row takes that location's id.
    dm->EnableDataSources(true, {&dm->dtsLocations, &dm->dtsTerminals});
    locId = 0;
    for (const Case& c : cases) {
        ++locId;
        ASSERT_TRUE(dm->tblLocations.FindKey({locId}));
        dm->tblTerminals.Append();
        EXPECT_EQ(dm->tblTerminals.FieldByName("TERM_ADDR")->AsString(), c.expected) << "type " << c.termType;
        EXPECT_EQ(dm->tblTerminals.FieldByName("TERM_NAME")->AsString(), std::string("Terminal") + c.expected);
        EXPECT_EQ(dm->tblTerminals.FieldByName("LOC_ID")->AsInteger(), locId);
        dm->tblTerminals.Cancel();
    }
}

TEST_F(TdmTest, NewTerminalAndBellRowDefaults) {
    AddLocation(1, "One");
    // With one stored schedule, the bell row's SCHED_ID can only come from it.
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "Bells").Post();
    Open();
    dm->EnableDataSources(true, {&dm->dtsLocations, &dm->dtsTerminals, &dm->dtsRelays, &dm->dtsRelayDet});
    db::TtbTable& t = dm->tblTerminals;
    t.Append();
    // A new terminal's RSI fields start on these defaults.
    EXPECT_EQ(t.FieldByName("TERM_USAGE")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("RSI_MODE1")->AsString(), "1");
    EXPECT_EQ(t.FieldByName("RSI_MODE5")->AsString(), "5");
    EXPECT_EQ(t.FieldByName("RSI_UNLOCK_TZ")->AsInteger(), 61);
    EXPECT_EQ(t.FieldByName("RSI_REJECT_THRESHOLD")->AsInteger(), 125);
    EXPECT_TRUE(t.FieldByName("RSI_BEEPER_FLAG")->AsBoolean());
    EXPECT_FALSE(t.FieldByName("RSI_STATUS_FLAG")->AsBoolean());
    t.Post();
    // The sequence id is given by the post.
    EXPECT_EQ(t.FieldByName("SEQ_ID")->AsInteger(), 1);
    dm->tblRelayDet.Append();
    EXPECT_EQ(dm->tblRelayDet.FieldByName("DUR")->AsInteger(), 1);
    EXPECT_EQ(dm->tblRelayDet.FieldByName("SCHED_ID")->AsInteger(), 1);
    dm->tblRelayDet.Cancel();
}

// Numbers and names must be unique within the current location only. The number is checked before
// the name, and the name check is case-sensitive. Numbers are padded to two digits before they are
// stored and compared, so "3" and "03" both clash with 03.
TEST_F(TdmTest, TerminalRulesOnPosting) {
    AddLocation(1, "One");
    AddLocation(2, "Two");
    AddTerminal(1, 1, "03", "Front");
    AddTerminal(2, 2, "05", "Back");
    Open();
    dm->EnableDataSources(true, {&dm->dtsLocations, &dm->dtsTerminals});
    db::TtbTable& t = dm->tblTerminals;
    ASSERT_TRUE(dm->tblLocations.FindKey({1}));

    const auto post = [&](const char* number, const char* name) {
        t.Append();
        t.FieldByName("TERM_ADDR")->SetAsString(number);
        t.FieldByName("TERM_NAME")->SetAsString(name);
        t.Post();
    };
    post("7", "Side");
    EXPECT_EQ(t.FieldByName("TERM_ADDR")->AsString(), "07");
    post("5", "Back");                                   // the number and the name of location 2: accepted here
    EXPECT_THROW(post("3", "Front"), EDuplicateTermNo);  // both clash: the number is reported
    // Each refused post leaves the row in insert, and Cancel clears it before the next Append.
    t.Cancel();
    try {
        post("9", "Front");
        ADD_FAILURE() << "posted";
    } catch (const EDuplicateTermName& e) {
        EXPECT_EQ(e.Message(), "Terminal Name must be unique.");
    }
    t.Cancel();
    try {
        post("03", "front");
        ADD_FAILURE() << "posted";
    } catch (const ETermException& e) {
        EXPECT_EQ(e.Message(), "Terminal No. must be unique.");
    }
    t.Cancel();
    post("11", "front");  // a name that differs in case only
    // There are five terminals in all, the two added before Open and the three posted. Four of
    // them, 03, 07, 05 and 11, belong to location 1. MaxTerminalNumber(1) gives 11, the highest of
    // those, and 3 gives -1.
    EXPECT_EQ(dm->TerminalCount(), 5);
    EXPECT_EQ(dm->CountLocationTerminals(), 4);
    EXPECT_EQ(dm->MaxTerminalNumber(1), 11);
    EXPECT_EQ(dm->MaxTerminalNumber(3), -1);

    // LocateTerminal pads a one-digit number, so "7" and "07" both land on 07. "007" matches
    // nothing and leaves the table at its end.
    for (const char* wanted : {"7", "07"}) {
        t.First();
        dm->LocateTerminal(wanted);
        EXPECT_EQ(t.FieldByName("TERM_ADDR")->AsString(), "07") << wanted;
    }
    t.First();
    dm->LocateTerminal("007");
    EXPECT_TRUE(t.Eof());
    EXPECT_NE(t.FieldByName("TERM_ADDR")->AsString(), "07");
}

// The detail rows are filtered by SCHED_ID and load in the order they were stored. Schedule names
// must be unique, but only by exact case.
TEST_F(TdmTest, BellScheduleNamesAreUniqueAndItsRowsLoadInTableOrder) {
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "Day").Post();
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 2).Text("SCHED_NAME", "Night").Post();
    Table("BIO_RELAY_DET").Integer("SCHED_ID", 2).Integer("DUR", 3).Text("MON", "22:00").Post();
    Table("BIO_RELAY_DET").Integer("SCHED_ID", 1).Integer("DUR", 5).Text("MON", "08:00").Text("HOL", "09:00").Post();
    Table("BIO_RELAY_DET").Integer("SCHED_ID", 1).Integer("DUR", 2).Text("FRI", "16:30").Post();
    Open();
    ASSERT_TRUE(dm->tblRelays.FindKey({1}));
    TRelaySchedule schedule;
    dm->LoadRelaySchedule(schedule);
    EXPECT_EQ(schedule.SchedId, 1);
    EXPECT_EQ(schedule.SchedName, "Day");
    ASSERT_EQ(schedule.Count(), 2);
    EXPECT_EQ(schedule.Items(0).Dur, 5);
    EXPECT_EQ(schedule.Items(0).Mon(), "08:00");
    EXPECT_EQ(schedule.Items(0).Hol(), "09:00");
    EXPECT_EQ(schedule.Items(1).Fri(), "16:30");
    // LoadRelaySchedule reads through the search copy and closes it again.
    EXPECT_FALSE(dm->tblRelayDetSrch.Active());
    EXPECT_EQ(dm->RelayDetailCount(), 2);
    EXPECT_EQ(dm->RelayScheduleCount(), 2);

    dm->tblRelays.Edit();
    dm->tblRelays.FieldByName("SCHED_NAME")->SetAsString("Night");
    try {
        dm->tblRelays.Post();
        ADD_FAILURE() << "posted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Relay schedule name must be unique.");
    }
    dm->tblRelays.FieldByName("SCHED_NAME")->SetAsString("night");
    dm->tblRelays.Post();
    // The name check leaves its search copy closed as well.
    EXPECT_FALSE(dm->tblRelaysSrch.Active());

    // A terminal loads its schedule through the search copies.
    TTerminal terminal;
    // The terminal reads schedule 2 through the search copies, not through the table positioned on
    // schedule 1.
    terminal.SetRelaySchedId(2);
    terminal.LoadRelaySchedule();
    ASSERT_EQ(terminal.RelaySchedule().Count(), 1);
    EXPECT_EQ(terminal.RelaySchedule().Items(0).Mon(), "22:00");
    // A schedule id with no stored schedule loads as an empty schedule.
    terminal.SetRelaySchedId(9);
    terminal.LoadRelaySchedule();
    EXPECT_EQ(terminal.RelaySchedule().Count(), 0);
}

// Creates a named pipe that only the owner can read and write, and returns its path so a const can
// be set in one step.
std::string MakeFifo(const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path;
}

TEST_F(TdmTest, DeletingABellScheduleIsAllOrNothing) {
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "Day").Post();
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 2).Text("SCHED_NAME", "Night").Post();
    for (int i = 0; i < 3; ++i) Table("BIO_RELAY_DET").Integer("SCHED_ID", 1).Integer("DUR", i).Post();
    Table("BIO_RELAY_DET").Integer("SCHED_ID", 2).Integer("DUR", 9).Post();
    Open();

    // The two pipes order this test against the holder: it writes to ready once it holds the
    // table, and keeps it until a byte arrives on release.
    const std::string ready = MakeFifo(root.File("ready.fifo"));
    const std::string release = MakeFifo(root.File("release.fifo"));
    auto holder =
        win::Process::Create(win::ProgramStart{POLLER_DB_CHILD, {"hold-relay-schedules", ready, release}, ""});
    ASSERT_TRUE(holder);
    char byte = 0;
    // Opening a pipe for reading blocks until the holder opens it for writing, and the one-byte
    // read waits for its signal. The deletion below therefore never runs before the table is held.
    const int readyFd = ::open(ready.c_str(), O_RDONLY);
    ASSERT_EQ(::read(readyFd, &byte, 1), 1);
    ::close(readyFd);

    // The rows go first; the header's delete then finds the table held and the whole deletion is undone.
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "A Database error has occured in module dvm4400, procedure DeleteRelayScheduleAndData.\n"
            "The current operation has been aborted.")
        .WithType(ui::mtError);
    // The deletion runs on the schedule the table is positioned on, with the same id.
    ASSERT_TRUE(dm->tblRelays.FindKey({1}));
    dm->DeleteRelayScheduleAndData(1);

    // Opening for writing blocks until the holder opens its end, and the byte then lets it go; it
    // is expected to exit with 0.
    const int releaseFd = ::open(release.c_str(), O_WRONLY);
    ASSERT_EQ(::write(releaseFd, &byte, 1), 1);
    ::close(releaseFd);
    EXPECT_EQ(holder->Wait(), 0);
    // The failed deletion has ended its transaction and left every row: 2 headers and 3 + 1 = 4
    // detail rows.
    EXPECT_FALSE(dm->dbsTandA.InTransaction());
    EXPECT_EQ(dm->RelayScheduleCount(), 2);
    // The deletion closes its search copy, which is opened here only to count.
    EXPECT_FALSE(dm->tblRelayDetSrch.Active());
    dm->tblRelayDetSrch.Open();
    EXPECT_EQ(dm->tblRelayDetSrch.RecordCount(), 4);
    dm->tblRelayDetSrch.Close();

    // Without the other program it goes through.
    ASSERT_TRUE(dm->tblRelays.FindKey({1}));
    // Schedule 1 and its three rows go, and only schedule 2's row is left.
    dm->DeleteRelayScheduleAndData(1);
    EXPECT_EQ(dm->RelayScheduleCount(), 1);
    dm->tblRelayDetSrch.Open();
    EXPECT_EQ(dm->tblRelayDetSrch.RecordCount(), 1);
}

// On a database server: a deletion whose commit's answer is lost and whose outcome the server cannot tell
// within the bound (the commit waits at a check for a lock this test holds). The box gives the status and says
// the deletion may have been stored, not that it was aborted; the server then stores it.
TEST_F(TdmTest, ABellScheduleDeletionWhoseOutcomeIsUnknownSaysItMayHaveBeenStored) {
    // Only the presence of the variable decides whether a server is used.
    if (!std::getenv("HORALIS_INSTALL_SERVER")) GTEST_SKIP() << "only a database server leaves an outcome unknown";
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "Day").Post();
    for (int i = 0; i < 2; ++i) Table("BIO_RELAY_DET").Integer("SCHED_ID", 1).Integer("DUR", i).Post();
    Open();
    testsupport::ServerClient direct;
    const std::string schema = testsupport::SchemaOfSetting(fixture::TestServerSetting(root.Path()));
    // Makes commits that delete from f_biorls.btr wait on advisory lock 44001; the empty answer
    // means the setup went through.
    ASSERT_EQ(testsupport::HoldCommits(direct, schema, "f_biorls.btr", "DELETE", 44001), "");
    // This session takes the lock, so the deletion's commit waits past the bound.
    ASSERT_EQ(direct.Run("SELECT pg_advisory_lock(44001)"), "");
    ::setenv("HORALIS_SERVER_TIMEOUT", "1", 1);  // the bound: 2 s
    // One error box is expected, and its text is checked below.
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    ASSERT_TRUE(dm->tblRelays.FindKey({1}));
    dm->DeleteRelayScheduleAndData(1);
    ::unsetenv("HORALIS_SERVER_TIMEOUT");
    // Releasing the lock lets the held commit go on, and "t" confirms that this session held it.
    ASSERT_EQ(direct.Run("SELECT pg_advisory_unlock(44001)"), "t");
    ASSERT_FALSE(responder.Boxes().empty());
    const std::string box = responder.Boxes().back().Box.Text;
    // rfind with position 0 can only match at the start, so this checks that the box begins with
    // the module line and Btrieve Status 38.
    EXPECT_EQ(box.rfind("A Database error has occured in module dvm4400, procedure DeleteRelayScheduleAndData.\n"
                        "Btrieve Status 38",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find("\nThe database server may have stored the deletion of the relay schedule \"Day\" or not: "
                       "look at the relay schedules before you delete it again."),
              std::string::npos)
        << box;
    // The box never says the deletion was aborted.
    EXPECT_EQ(box.find("aborted"), std::string::npos) << box;
    EXPECT_FALSE(dm->dbsTandA.InTransaction());
    // The table is expected to end up empty once the lock is gone.
    EXPECT_TRUE(direct.WaitUntil("SELECT count(*) = 0 FROM " + schema + ".\"f_biorls.btr\""))
        << "the server stores the deletion once the commit goes on";
}

// An individual schedule is found by employee number and date only. The time 18:00 (0.75 of a day)
// still finds the Monday rows, while the next day finds none. The lock-in schedule name comes back
// trimmed.
TEST_F(TdmTest, SchedulesOfAnEmployeeAndBadgeLookups) {
    const int day = static_cast<int>(rtl::EncodeDate(2026, 12, 14));  // a Monday
    AddEmployee("E1", "000000012", "Adams");
    Table("SCH_INDIVIDUAL").Text("EmpNo", "E1").Day("SchDate", day).Integer("ShiftMode", 0).Post();
    Table("SCH_INDIVIDUAL")
        .Text("EmpNo", "E1")
        .Day("SchDate", day)
        .Integer("ShiftMode", 1)
        .Text("PayCode", "REG")
        .Text("LockInSchedule", " Early ")
        .Post();
    Table("SCH_INDIVIDUAL")
        .Text("EmpNo", "E2")
        .Day("SchDate", day)
        .Integer("ShiftMode", 0)
        .Text("PayCode", "VAC")
        .Post();
    Table("SCH_AUTO").Integer("AutoSchNo", 4).Text("LockInSchedule", "Late").Integer("ZoneStart20", 99).Post();
    Open();
    dm->tblSchInd.Open();
    dm->tblSchAuto.Open();

    TEmployee employee;
    ASSERT_TRUE(employee.FindByEmpNo("E1"));
    auto individual = dm->FindIndividualSchedule(employee, day + 0.75);
    ASSERT_TRUE(individual);
    EXPECT_EQ(individual->ShiftMode, 1);  // the row without a pay code is passed over
    EXPECT_EQ(individual->LockInScheduleName(), "Early");
    EXPECT_FALSE(dm->FindIndividualSchedule(employee, day + 1));

    // A stored number is a value of the filter, never a part of its text.
    TEmployee odd;
    odd.SetEmpNo("x' OR 'a'='a");
    EXPECT_FALSE(dm->FindIndividualSchedule(odd, day));

    // Slot 0 is Monday, the day used here, and its second field picks automatic schedule 4.
    // ZoneStart20 lands in ZoneStart[19] because the zones are counted from zero.
    employee.Autos[0] = {1, 4, "REG", 0};  // Monday
    auto automatic = dm->FindAutoSchedule(employee, day);
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->LockInScheduleName(), "Late");
    EXPECT_EQ(automatic->ZoneStart[19], 99);
    // A slot whose Use is 0 finds no automatic schedule.
    employee.Autos[0].Use = 0;
    EXPECT_FALSE(dm->FindAutoSchedule(employee, day));

    std::string empNo = "stale";
    // The badge is trimmed and zero-filled to nine digits before the lookup, so " 12 " finds
    // 000000012. A badge with no match empties the output.
    dm->FindEmpNoByBadge(" 12 ", empNo);
    EXPECT_EQ(empNo, "E1");
    dm->FindEmpNoByBadge("13", empNo);
    EXPECT_EQ(empNo, "");
}

// Hand templates are keyed by employee number: saving twice keeps one row, lookups trim the
// number, and an empty number finds nothing. A load copies back the whole reader record, and a
// failed load leaves the record untouched.
TEST_F(TdmTest, HandTemplatesAndAssignments) {
    Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 7).Text("EMPNO", "E1").Post();
    Open();
    TEmployee employee;
    employee.SetEmpNo("E1");
    // The template bytes and a few other fields get distinct values, so the round trip below
    // compares more than zeros.
    for (size_t i = 0; i < kRsiUserTemplateSize; ++i) employee.ReaderRecord[kRsiUserTemplate + i] = uint8_t(10 + i);
    RsiSet32(employee.ReaderRecord.data(), kRsiUserAuthority, 3);
    // 60000 still fits the 16-bit field.
    RsiSet16(employee.ReaderRecord.data(), kRsiUserRejectThreshold, 60000);
    employee.ReaderRecord[kRsiUserTimeZone] = 61;
    EXPECT_FALSE(dm->HandTemplateExists("E1"));
    dm->SaveHandTemplate(employee);
    dm->SaveHandTemplate(employee);
    EXPECT_EQ(dm->tblEmpHndTmpl.RecordCount(), 1);
    EXPECT_TRUE(dm->HandTemplateExists(" E1 "));
    EXPECT_FALSE(dm->HandTemplateExists(""));

    TEmployee loaded;
    loaded.SetEmpNo("E1");
    ASSERT_TRUE(dm->LoadHandTemplate(loaded));
    EXPECT_EQ(loaded.ReaderRecord, employee.ReaderRecord);
    TEmployee none;
    none.SetEmpNo("E2");
    none.ReaderRecord[kRsiUserTimeZone] = 5;
    EXPECT_FALSE(dm->LoadHandTemplate(none));
    EXPECT_EQ(none.ReaderRecord[kRsiUserTimeZone], 5);
    dm->DeleteHandTemplate("E1");
    EXPECT_FALSE(dm->HandTemplateExists("E1"));

    EXPECT_TRUE(dm->HasTermAssignment("E1"));
    EXPECT_FALSE(dm->HasTermAssignment("E2"));
    // The assignment is deleted by terminal sequence number 7 and employee number.
    dm->DeleteTermAssignment(7, "E1");
    EXPECT_FALSE(dm->HasTermAssignment("E1"));
}

// A closed table and an index outside the named tables both report inactive with eof and bof set.
// The company name comes back trimmed.
TEST_F(TdmTest, TableStatesAndCompanyName) {
    Table("SYS_CONFIG").Text("CompName", "  Acme Works ").Post();
    Open();
    db::TDataSetState state;
    bool eof = false, bof = false;
    dm->GetTableState(tnLocations, state, eof, bof);
    EXPECT_EQ(state, db::TDataSetState::dsBrowse);
    dm->tblEmpHndTmpl.Close();
    dm->GetTableState(tnHandTemplates, state, eof, bof);
    EXPECT_EQ(state, db::TDataSetState::dsInactive);
    EXPECT_TRUE(eof && bof);
    // Reset so that the second call must set both flags again.
    eof = bof = false;
    dm->GetTableState(6, state, eof, bof);
    EXPECT_EQ(state, db::TDataSetState::dsInactive);
    EXPECT_TRUE(eof && bof);
    std::string name;
    dm->GetCompanyName(name);
    EXPECT_EQ(name, "Acme Works");
}

// BuildLocationList replaces what the list held, so the empty location added first is gone.
// Location 1, One, comes first although it was inserted after location 2, and Two carries its two
// terminals.
TEST_F(TdmTest, BuildLocationListLoadsTerminals) {
    AddLocation(2, "Two");
    AddLocation(1, "One");
    AddTerminal(1, 2, "01");
    AddTerminal(2, 2, "02");
    Open();
    TExtList<TLocation> list;
    list.Add(std::make_unique<TLocation>());
    dm->BuildLocationList(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->Name(), "One");
    EXPECT_EQ(list[1]->TerminalCount(), 2);
}

TEST_F(TdmTest, AMissingTableFileFailsTheStart) {
    installation_->Commit();
    // The check on remove makes sure the file was there before the start.
    ASSERT_TRUE(std::filesystem::remove(win::MapPath("C:\\APPS\\HORALIS\\f_bioter.btr")));
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    Open();
    // A failed start is flagged on the module rather than thrown, and exactly one error box is
    // shown.
    EXPECT_TRUE(dm->FailedAtCreation());
    ASSERT_EQ(responder.Boxes().size(), 1u);
    const std::string text = responder.Boxes()[0].Box.Text;
    EXPECT_EQ(text.rfind("A Database error has occured in Module dvm4400, procedure OnCreate.\nBtrieve Status 12", 0),
              0u)
        << text;
    EXPECT_NE(text.find("f_bioter.btr"), std::string::npos) << text;
    // The last 28 characters are exactly the closing line, newline included.
    EXPECT_EQ(text.substr(text.size() - 28), "\nApplication will terminate.");
}

}  // namespace
}  // namespace poller
