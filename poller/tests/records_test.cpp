// The location, terminal and employee records over a small installation: loading with their
// conversions, the lookups through the data module's search tables, and the rows they write.
#include <gtest/gtest.h>

#include "platform/comm/ModemDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/controls/ListBox.h"
#include "poller/data/Tdm.h"
#include "poller/records/TEmployee.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TTerminal.h"
#include "poller/rsi/RsiRecords.h"
#include "poller/rsi/TRsiSetupDataObj.h"
#include "poller/tests/PollerFixture.h"

namespace poller {
namespace {

// Adds assignment, terminal and listing helpers to testing::PollerTest, which supplies Table(),
// AddLocation, AddTerminal, AddEmployee, Open and dm. Every test posts its rows before calling
// Open.
class RecordsTest : public testing::PollerTest {
protected:
    void Assign(int termSeqNo, const std::string& empNo) {
        // Posts the row directly; the employee need not exist in the employee table, as E9 and E5
        // below show.
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", termSeqNo).Text("EMPNO", empNo).Post();
    }
    // The first terminal of the location, loaded with the location.
    TTerminal& FirstTerminal(TLocation& location, int locId) {
        // Uses EXPECT rather than ASSERT because the helper returns a reference. If the location
        // is missing, the load and Terminals(0) still run, and the location must have at least one
        // terminal.
        EXPECT_TRUE(location.FindByLocId(locId));
        location.LoadTerminals();
        return location.Terminals(0);
    }

    // The assignments of a terminal as stored, in key order.
    std::vector<std::string> Assignments(int seqId) {
        std::vector<std::string> list;
        dm->GetAssignedEmployees(seqId, list);
        return list;
    }
};

TEST_F(RecordsTest, LocationLoadsItsConversionsAndItsNetworkAddress) {
    // Location 4 is stored as text that TLocation converts: the port number, the baud rate and the
    // sign of the time zone all come out of strings.
    Table("BIO_SYS_CONFIG")
        .Integer("LOC_ID", 4)
        .Text("LOCATION", "Main Gate")
        .Text("TIMEZONE", "-10:00")
        .Text("COMPORT", "Com 3")
        .Text("BAUDRATE", "19200")
        .Integer("CONNECTTYPE", 3)
        .Integer("TERM_TYPE", 2)
        .Time("DST_START_TIME", 3.0 / 24)
        .Post();
    AddLocation(5, "No Address");
    // This address has a single dot, to show the cutting into four parts ending early.
    Table("BIO_IP_INFO").Integer("LOC_ID", 4).Text("IP_ADDRESS", "10.1").Integer("IP_PORT", 3002).Post();
    Open();

    TLocation location;
    ASSERT_TRUE(location.FindByLocId(4));
    EXPECT_EQ(location.Name(), "Main Gate");
    // The number 3 is taken from the "Com 3" text.
    EXPECT_EQ(location.ComNumber(1), 3);
    EXPECT_EQ(location.BaudRate(), 19200);
    EXPECT_EQ(location.ConnectType(), 3);
    EXPECT_EQ(location.TermType(), 2);
    EXPECT_TRUE(location.TimeZoneNegative());
    // Times are stored as fractions of a day, so 3/24 is 03:00.
    EXPECT_NEAR(location.DstStartTime(), 3.0 / 24, 1e-9);
    EXPECT_EQ(location.IpAddress(), "10.1");
    EXPECT_EQ(location.IpPort(), 3002);
    uint8_t a, b, c, d;
    location.GetIpParts(a, b, c, d);  // cutting stops at the missing second dot
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{10, 0, 0, 0}));

    ASSERT_TRUE(location.FindByName("No Address"));
    EXPECT_EQ(location.LocId(), 5);
    // Location 5 has no BIO_IP_INFO row, so the address and port fall back to these defaults.
    EXPECT_EQ(location.IpAddress(), "0.0.0.0");
    EXPECT_EQ(location.IpPort(), 3001);
    EXPECT_FALSE(location.FindByLocId(6));

    // Saving the address appends the row once and edits it after.
    location.SetIpParts(192, 168, 1, 20);
    location.SaveIpInfo();
    location.SetIpPort(4000);
    location.SaveIpInfo();
    TLocation again;
    ASSERT_TRUE(again.FindByLocId(5));
    EXPECT_EQ(again.IpAddress(), "192.168.1.20");
    EXPECT_EQ(again.IpPort(), 4000);
    // There is one row for location 4 and a single row from location 5's two saves.
    EXPECT_EQ(dm->tblIpInfo.RecordCount(), 2);

    TLocationList list;
    list.Load();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->Name(), "Main Gate");
    EXPECT_EQ(list[0]->TerminalCount(), 0);  // terminals are not loaded by the list
}

TEST_F(RecordsTest, LocateLocationByNameMatchesTrimmedNames) {
    AddLocation(1, "Alpha");
    AddLocation(2, "Beta");
    AddLocation(3, "Gamma");
    Open();
    // The name is trimmed before the compare, so "  Beta " lands on location 2.
    LocateLocationByName("  Beta ");
    // The result is seen only through where dm->tblLocations is positioned.
    EXPECT_EQ(dm->tblLocations.FieldByName("LOC_ID")->AsInteger(), 2);
    LocateLocationByName("Gamma");
    EXPECT_EQ(dm->tblLocations.FieldByName("LOC_ID")->AsInteger(), 3);
    LocateLocationByName("Delta");  // nothing matches: the table stays
    EXPECT_EQ(dm->tblLocations.FieldByName("LOC_ID")->AsInteger(), 3);
}

TEST_F(RecordsTest, TerminalsOfALocationKeepTheFilterAndTheirConversions) {
    AddLocation(1, "One");
    AddLocation(2, "Two");
    // Location 1 gets terminals 10, 12 and 13 in that order, so index 1 below is terminal 12 and
    // index 2 is terminal 13; terminal 11 belongs to location 2.
    AddTerminal(10, 1, "03");
    AddTerminal(11, 2, "04");
    AddTerminal(12, 1, "05");
    // Terminal 13 stores values wider than the reader keeps: 0x1FF and 0x10005 come back as 0xFF
    // and 5.
    Table("BIO_TERMINAL")
        .Integer("SEQ_ID", 13)
        .Integer("LOC_ID", 1)
        .Text("TERM_ADDR", "30")
        .Integer("TERM_USAGE", 2)
        .Integer("RSI_UNLOCK_TZ", 0x1FF)
        .Integer("RSI_REJECT_THRESHOLD", 0x10005)
        .Text("RSI_MODE1", "2468")
        .Post();
    // BIO_TERM2 matches terminals by SEQ_ID, so only terminal 12 has an application and the others
    // read HasApp as false.
    Table("BIO_TERM2").Integer("SEQ_ID", 12).Text("APP_NAME", "front.cmi").Boolean("HAS_APP", true).Post();
    Open();

    TLocation location;
    ASSERT_TRUE(location.FindByLocId(1));
    location.LoadTerminals();
    ASSERT_EQ(location.TerminalCount(), 3);
    // LoadTerminals leaves its LOC_ID filter active on the search table after it returns.
    EXPECT_EQ(dm->tblTermSrch.Filter(), "LOC_ID=1");
    EXPECT_TRUE(dm->tblTermSrch.Filtered());
    EXPECT_EQ(location.Terminals(0).TermNoText(), "03");
    EXPECT_EQ(location.Terminals(1).AppName(), "front.cmi");
    EXPECT_TRUE(location.Terminals(1).HasApp());
    const TTerminal& odd = location.Terminals(2);
    EXPECT_EQ(odd.TermNo(), 30);
    EXPECT_EQ(odd.TermUsage(), 0);  // any usage but 1 is access control
    EXPECT_EQ(odd.UnlockTimeZone, 0xFF);
    EXPECT_EQ(odd.RejectThreshold, 5);
    EXPECT_EQ(odd.Mode[0], "2468");
    EXPECT_FALSE(odd.HasApp());

    TTerminal* found = nullptr;
    // Surrounding spaces are ignored, and only this location's terminals are searched, so
    // Terminal04 of location 2 is not found and the out pointer becomes nullptr.
    EXPECT_TRUE(location.FindTerminalByName(" Terminal05 ", found));
    EXPECT_EQ(found->SeqId(), 12);
    EXPECT_FALSE(location.FindTerminalByName("Terminal04", found));
    EXPECT_EQ(found, nullptr);

    ui::ListBox list;
    list.SetMultiSelect(true);
    list.AddItem("03 Terminal03");
    list.AddItem("05 Terminal05");
    list.AddItem("ab broken");
    list.SetSelected(1, true);
    // SelectAllTerminals marks all three; SelectTerminalsFromList then leaves only the listed
    // selection, terminal index 1.
    location.SelectAllTerminals();
    location.SelectTerminalsFromList(list);
    EXPECT_EQ(location.SelectedTerminalCount(), 1);
    EXPECT_EQ(location.FirstSelectedTerminal(), 1);
    int index = 1;
    // No terminal after index 1 is selected, and the call answers 3, which equals TerminalCount().
    EXPECT_EQ(location.NextSelectedTerminal(index), 3);
    list.SetSelected(2, true);
    // Once "ab broken" is also selected, the call throws a conversion error.
    EXPECT_THROW(location.SelectTerminalsFromList(list), rtl::EConvertError);
}

TEST_F(RecordsTest, AnInvalidTerminalAddressStopsTheLoad) {
    AddLocation(1, "One");
    AddTerminal(10, 1, "01");
    AddTerminal(11, 1, "ab");
    Open();
    TLocation location;
    ASSERT_TRUE(location.FindByLocId(1));
    try {
        location.LoadTerminals();
        ADD_FAILURE() << "loaded";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid Terminal Address");
    }
    // Terminal 10 loaded before the address "ab" threw, and it stays; nothing after it is loaded.
    EXPECT_EQ(location.TerminalCount(), 1);
}

TEST_F(RecordsTest, EmployeesOfATerminalAreFoundOrMarkedUnknown) {
    AddEmployee("E1", "000000011", "Adams");
    AddEmployee("E2", "000000022", "Baker", 1);
    // Terminal 7 gets E2 and E9; E1 is assigned only to terminal 8, so it is not among the loaded
    // employees.
    Assign(7, "E2");
    Assign(7, "E9");
    Assign(8, "E1");
    AddLocation(1, "One");
    AddTerminal(7, 1, "01");
    Open();
    TLocation location;
    TTerminal& terminal = FirstTerminal(location, 1);
    // The assignments table is passed in and left filtered on TERM_SEQ_NO=7. E9 has no employee
    // row and comes back with the placeholder name.
    terminal.LoadEmployees(dm->tblEmpTermAsgn);
    ASSERT_EQ(terminal.EmployeeCount(), 2);
    EXPECT_EQ(terminal.Employees(0).LstName(), "Baker");
    EXPECT_TRUE(terminal.Employees(0).IsFound());
    EXPECT_FALSE(terminal.Employees(0).IsActive());
    EXPECT_EQ(terminal.Employees(1).EmpNo(), "E9");
    EXPECT_EQ(terminal.Employees(1).LstName(), "NOT FOUND IN EMPMAST");
    EXPECT_EQ(dm->tblEmpTermAsgn.Filter(), "TERM_SEQ_NO=7");
    // Badges compare without their leading zeros: "22" and "0000022" both find the stored
    // "000000022".
    EXPECT_EQ(terminal.FindEmployeeByBadge("22"), &terminal.Employees(0));
    EXPECT_EQ(terminal.FindEmployeeByBadge("0000022"), &terminal.Employees(0));
    EXPECT_EQ(terminal.FindEmployeeByBadge("33"), nullptr);

    // Employees built from reader IDs get their numbers by badge.
    terminal.ClearEmployees();
    auto fromReader = std::make_unique<TEmployee>();
    fromReader->SetBadgeText("11");
    terminal.AddEmployee(std::move(fromReader));
    auto unknown = std::make_unique<TEmployee>();
    unknown->SetBadgeText("99");
    terminal.AddEmployee(std::move(unknown));
    // Badge "11" finds E1 through the employee table, which is left on its badge index; badge "99"
    // matches nobody and keeps an empty number.
    terminal.ResolveBadges(dm->tblEmpMast);
    EXPECT_EQ(terminal.Employees(0).EmpNo(), "E1");
    EXPECT_TRUE(terminal.Employees(0).IsActive());
    EXPECT_EQ(dm->tblEmpMast.IndexName(), " 1 - BagId");
    EXPECT_EQ(terminal.Employees(1).EmpNo(), "");
}

TEST_F(RecordsTest, SavingEmployeesAppendsOnlyTheMissingAssignments) {
    AddEmployee("E1", "1");
    AddEmployee("E2", "2");
    Assign(7, "E1");
    Assign(7, "E5");
    Assign(8, "E2");
    AddLocation(1, "One");
    AddTerminal(7, 1, "01");
    Open();
    TLocation location;
    TTerminal& terminal = FirstTerminal(location, 1);
    // Terminal 7 already holds E1 and E5, E2 is new to it, and the empty number is the case that
    // must be skipped.
    for (const char* empNo : {"E1", "E2", ""}) {
        auto employee = std::make_unique<TEmployee>();
        employee->SetEmpNo(empNo);
        terminal.AddEmployee(std::move(employee));
    }
    terminal.SaveEmployees();
    // E5 stays although no listed employee has it; the empty number is not written.
    EXPECT_EQ(Assignments(7), (std::vector<std::string>{"E1", "E2", "E5"}));
    EXPECT_EQ(Assignments(8), (std::vector<std::string>{"E2"}));
    // E3 is appended, and E1, already assigned, is not written twice.
    terminal.AddAssignments({"E3", "E1"});
    EXPECT_EQ(Assignments(7), (std::vector<std::string>{"E1", "E2", "E3", "E5"}));
}

TEST_F(RecordsTest, SetupDataGoesBothWaysAndStoresEveryReaderColumn) {
    AddLocation(1, "One");
    Open();
    // A terminal with the defaults of a new one.
    dm->EnableDataSources(true, {&dm->dtsLocations, &dm->dtsTerminals});
    dm->tblTerminals.Append();
    dm->tblTerminals.Post();
    const int seqId = dm->tblTerminals.FieldByName("SEQ_ID")->AsInteger();
    TLocation location;
    TTerminal& terminal = FirstTerminal(location, 1);

    // The caller's other bytes stay as they were.
    TRsiSetupRecord record;
    // The record is filled with 0xAB so that bytes GetSetupData does not own, such as 58, 100 and
    // 126, show as untouched.
    record.fill(0xAB);
    terminal.GetSetupData(record);
    EXPECT_EQ(record[58], 0xAB);
    EXPECT_EQ(record[100], 0xAB);
    EXPECT_EQ(record[126], 0xAB);
    // These are the new row's defaults: 125 at offset 50 and 61 at byte 118, which the checks
    // below tie to RSI_REJECT_THRESHOLD and RSI_UNLOCK_TZ.
    EXPECT_EQ(RsiGet16(record.data(), 50), 125);
    EXPECT_EQ(record[118], 61);
    EXPECT_EQ(RsiGet32(record.data(), 64), 0u);  // status flag
    EXPECT_EQ(RsiGet32(record.data(), 52), 1u);  // valid access clears AUX

    // Every value changed in the record reaches the row.
    TRsiSetupDataObj setup;
    setup.SetRecord(record);
    const char* passwords[] = {"11", "22", "33", "44", "55"};
    // The five passwords go, in order, to RSI_MODE1 through RSI_MODE5.
    for (int i = 0; i < 5; ++i) setup.SetPassword(static_cast<TRsiPassword>(i), passwords[i]);
    TRsiSetupRecord changed = setup.Record();
    uint8_t* r = changed.data();
    // Inverts each of the eleven 32-bit flags whatever its default, so every logical column must
    // change for the checks below to pass.
    for (size_t flag : {52, 60, 64, 68, 72, 76, 80, 84, 112, 120, 140}) RsiSet32(r, flag, RsiGet32(r, flag) ? 0 : 1);
    // Offset 50 becomes 300 and is expected back as RSI_REJECT_THRESHOLD, byte 118 becomes 5 as
    // RSI_UNLOCK_TZ, and so on down the numbers table; offsets 104 and 108 both get 1.
    RsiSet16(r, 50, 300);
    RsiSet16(r, 56, 9);
    RsiSet16(r, 88, 8);
    RsiSet16(r, 90, 7);
    RsiSet32(r, 92, 3);
    RsiSet32(r, 96, 4);
    RsiSet16(r, 102, 1234);
    RsiSet32(r, 104, 1);
    RsiSet32(r, 108, 1);
    r[116] = 9;
    r[117] = 3;
    r[118] = 5;
    r[119] = 6;
    r[124] = 35;
    r[125] = 4;
    terminal.StoreSetupData(changed);

    db::TtbTable& row = dm->tblTermSrch;
    ASSERT_TRUE(row.FindKey({seqId}));
    const auto number = [&](const char* field) { return row.FieldByName(field)->AsInteger(); };
    const auto flag = [&](const char* field) { return row.FieldByName(field)->AsBoolean(); };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row.FieldByName("RSI_MODE" + std::to_string(i + 1))->AsString(), passwords[i]);
    // After the inversion, three flags end up false and eight true, covering all eleven logical
    // columns.
    for (const char* f : {"RSI_AUX_FLAG", "RSI_PRINT_FLAG", "RSI_BEEPER_FLAG"}) EXPECT_FALSE(flag(f)) << f;
    for (const char* f : {"RSI_STATUS_FLAG", "RSI_DOOR_ALARM", "RSI_AUXIN_ALARM", "RSI_INVALIDACC_ALARM",
                          "RSI_TAMPER_ALARM", "RSI_PWRFAIL_ALARM", "RSI_AUX_DURESS_FLAG", "RSI_12HOUR_FLAG"})
        EXPECT_TRUE(flag(f)) << f;
    const std::pair<const char*, int> numbers[] = {{"RSI_REJECT_THRESHOLD", 300},
                                                   {"RSI_AUX_TIMEOUT", 9},
                                                   {"RSI_LOCK_TIME", 8},
                                                   {"RSI_SHUNT_TIME", 7},
                                                   {"RSI_NETWORK_BAUD", 3},
                                                   {"RSI_PRINT_BAUD", 4},
                                                   {"RSI_FACILITY_CODE", 1234},
                                                   {"RSI_OP_MODE", 1},
                                                   {"RSI_OUTPUT_MODE", 1},
                                                   {"RSI_IDLEN", 9},
                                                   {"RSI_ACCOUNT_MODE", 3},
                                                   {"RSI_UNLOCK_TZ", 5},
                                                   {"RSI_AUX_TZ", 6},
                                                   {"RSI_DURESS_CHAR", 35},
                                                   {"RSI_NUM_TRIES", 4}};
    for (const auto& [field, value] : numbers) EXPECT_EQ(number(field), value) << field;

    // Reading the row back gives the same record.
    TTerminal reloaded;
    // Load reads the current row. Because the bytes GetSetupData leaves alone come from changed,
    // equality means every mapped byte made the round trip.
    reloaded.Load(row);
    TRsiSetupRecord again = changed;
    reloaded.GetSetupData(again);
    EXPECT_EQ(again, changed);
}

TEST_F(RecordsTest, ApplicationValuesAreWrittenAtOnce) {
    AddLocation(1, "One");
    AddTerminal(7, 1, "01");
    Open();
    TLocation location;
    ASSERT_TRUE(location.FindByLocId(1));
    location.LoadTerminals();
    location.Terminals(0).SetAppName("menu.hpm");
    location.Terminals(0).SetHasApp(true);
    // Written at once, in no transaction of the record's own.
    EXPECT_FALSE(dm->dbsTandA.InTransaction());
    EXPECT_EQ(dm->tblTerm2.RecordCount(), 1);
    TLocation again;
    ASSERT_TRUE(again.FindByLocId(1));
    again.LoadTerminals();
    EXPECT_EQ(again.Terminals(0).AppName(), "menu.hpm");
    EXPECT_TRUE(again.Terminals(0).HasApp());
}

TEST_F(RecordsTest, DaylightSavingAndNewModemAreWrittenToTheRow) {
    AddLocation(1, "One");
    Table("BIO_SYS_CONFIG").Integer("LOC_ID", 2).Text("LOCATION", "Two").Boolean("NewModem", true).Post();
    Open();
    TLocation location;
    ASSERT_TRUE(location.FindByLocId(2));
    // NewModem is set on location 2's row; the cleared flag and the daylight-saving values are
    // then read back through a second TLocation.
    EXPECT_TRUE(location.NewModem());
    location.ClearNewModem();
    EXPECT_FALSE(location.NewModem());
    location.SetDstEnabled(true);
    location.SetDstStartDate(rtl::EncodeDate(2026, 3, 8));
    location.SetDstStartTime(1.0 / 24);
    location.SetKronosDstAhead(false);
    location.SaveDaylightSaving();
    TLocation again;
    ASSERT_TRUE(again.FindByLocId(2));
    EXPECT_FALSE(again.NewModem());
    EXPECT_TRUE(again.DstEnabled());
    EXPECT_EQ(again.DstStartDate(), rtl::EncodeDate(2026, 3, 8));
    EXPECT_NEAR(again.DstStartTime(), 1.0 / 24, 1e-9);
    EXPECT_FALSE(again.KronosDstAhead());
}

TEST_F(RecordsTest, ModemDataComesFromTheModemDatabaseEntryOfTheLocation) {
    Table("BIO_SYS_CONFIG").Integer("LOC_ID", 1).Text("LOCATION", "Dial").Text("MODEMNAME", "Office Modem").Post();
    Open();
    comm::TModemData written;
    written.Name = "Office Modem";
    written.InitCmd = "ATZ^M";
    written.DialCmd = "ATDT";
    comm::TModemDatabase().WriteModem(written);
    TLocation location;
    ASSERT_TRUE(location.FindByLocId(1));
    comm::TModemData data;
    // The location's MODEMNAME selects the entry written above; OkMsg was never set on that entry,
    // yet it reads "OK".
    location.GetModemData(data);
    EXPECT_EQ(data.InitCmd, "ATZ^M");
    EXPECT_EQ(data.DialCmd, "ATDT");
    EXPECT_EQ(data.OkMsg, "OK");
}

TEST_F(RecordsTest, EmployeeFoundByTrimmedNumberAndSupervisorWrittenBack) {
    AddEmployee("E1", "000000011", "Adams");
    AddEmployee("E2", "000000022", "Baker", 0, 0.5);
    Open();
    TEmployee employee;
    EXPECT_FALSE(employee.FindByEmpNo("E3"));
    EXPECT_FALSE(employee.IsFound());
    // The number is trimmed before the search, so " E2 " finds E2.
    ASSERT_TRUE(employee.FindByEmpNo(" E2 "));
    EXPECT_TRUE(employee.IsFound());
    EXPECT_TRUE(employee.IsSupervisor());  // any BaseRate but 0
    // FullName joins the last and first names with a comma.
    EXPECT_EQ(employee.FullName(), "Baker, FirstE2");

    // The padded number sorts before the stored ones: the walk starts at the first row and still finds it.
    employee.SetSupervisor(false);
    TEmployee again;
    ASSERT_TRUE(again.FindByEmpNo("E2"));
    // A separately loaded record sees the cleared flag, so SetSupervisor writes to the row.
    EXPECT_FALSE(again.IsSupervisor());
    ASSERT_TRUE(again.FindByEmpNo("E1"));
    again.SetSupervisor(true);
    ASSERT_TRUE(employee.FindByEmpNo("E1"));
    // Setting supervisor on E1 shows up as a BaseRate of 1.0 when E1 is loaded again.
    EXPECT_EQ(employee.BaseRate(), 1.0f);
}

}  // namespace
}  // namespace poller
