// The HandPunch terminal commands against simulated readers: clearing the users, the template download,
// the clock with the daylight-saving dates, and the setup download's merge of the reader's record.
#include <gtest/gtest.h>

#include "platform/handreader/ReaderId.h"
#include "poller/records/TEmployeeList.h"
#include "poller/rsi/tests/RsiDriverFixture.h"

namespace poller::testing {
namespace {

// One location with term type 0, terminal 1 at address 3 with an application, and a simulated
// reader at address 3 on com 1, so every Run in these tests talks to the folder `reader`.
class RsiCommandTest : public RsiDriverTest {
protected:
    RsiCommandTest() {
        AddLocation(1, "North", 0);
        AddReaderTerminal(1, 1, 3, 1, true);
        DirectReaders({3});
    }
    // The simulated reader's folder, checked after each Run.
    handreader::ReaderFolder reader{handreader::SimulationRoot(), "com1", 3};
};

// Operation 3 clears the reader's users, then checks each assigned employee against the master,
// its activity and its template before sending it.
TEST_F(RsiCommandTest, ClearUsersAndTemplateDownload) {
    AddEmployee("E100", "000000123");
    // Inactive, so it is skipped with a message but still counted as requested.
    AddEmployee("E200", "000000200", "Gone", 1);
    AddEmployee("E300", "000000300");
    // E999 has an assignment but no master row, which is why its badge is shown as zeros.
    for (const char* empNo : {"E100", "E200", "E300", "E999"})
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", empNo).Post();
    auto& hand = Table("BIO_EMP_HNDTMPL").Text("EMPNO", "E100");
    // DATA1-DATA9 hold 11-19, checked below at bytes 5-13 of the user record.
    for (int i = 1; i <= 9; ++i) hand.Integer("DATA" + std::to_string(i), 10 + i);
    hand.Integer("AUTHORITY", 2).Integer("REJECTTHRESHOLD", 0).Integer("TIMEZONE", 61).Post();
    // A user already on the reader, removed by the clearing that starts the download.
    Sim({"user", "com", "1", "3", "777"});
    // Loads the terminal's assigned employees before the dialog starts.
    prepare = [this](TLocationList& list) { list.Items(0)->Terminals(0).LoadEmployees(dm->tblEmpTermAsgn); };

    // The first three memo lines come before the terminal's own lines in every run here, so they
    // are dropped.
    std::vector<std::string> lines = After(Run(3), 3);
    // Four requested (every assignment) but only E100 downloaded: E200 is inactive, E300 has no
    // template and E999 is not in the master.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "TERMINAL 03: SUCCESSFULLY CLEARED USER DATABASE",
                         "TERMINAL 03: SKIPPING INACTIVE USER RECORD (EID:E200, BADGE:000000200)",
                         "TERMINAL 03: TEMPLATE NOT FOUND FOR USER RECORD (EID:E300, BADGE:000000300)",
                         "TERMINAL 03: SKIPPING USER RECORD (EID:E999, BADGE:000000000) NOT FOUND IN EMPLOYEE MASTER",
                         "TERMINAL 03: USER RECORDS DOWNLOADED 1, USER RECORDS REQUESTED 4",
                     }));
    // Only E100's file remains, named by its badge padded to ten digits; the reader's own user is
    // gone.
    ASSERT_EQ(reader.List("users"), (std::vector<std::string>{"0000000123.usr"}));
    const std::string user = *reader.Load("users/0000000123.usr");
    ASSERT_EQ(user.size(), 24u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(static_cast<uint8_t>(user[5 + i]), 11 + i);
    // Byte 16 is the AUTHORITY 2 from the template row.
    EXPECT_EQ(static_cast<uint8_t>(user[16]), 2);
    EXPECT_EQ(static_cast<uint8_t>(user[22]), 61) << "the stored time zone is sent unchanged";

    // Clearing the users, refused and done.
    prepare = nullptr;
    // Operation 6 clears the users; with every clear failing, the user file stays.
    root.WriteFile("rsisim/script", "rsiClearUserDataBase fail always\n");
    EXPECT_EQ(After(Run(6), 3), (std::vector<std::string>{"TERMINAL 03: FAILED TO CLEAR USER DATABASE"}));
    EXPECT_EQ(reader.List("users").size(), 1u);
    // With the script empty, clearing succeeds and the folder is left empty.
    root.WriteFile("rsisim/script", "");
    EXPECT_EQ(After(Run(6), 3), (std::vector<std::string>{"TERMINAL 03: SUCCESSFULLY CLEARED USER DATABASE"}));
    EXPECT_TRUE(reader.List("users").empty());
}

// Operation 4 sets the reader's clock from the poller's clock shifted by the location's zone and
// shows a display message. With daylight saving on, it also writes the setup record with its
// dates.
TEST_F(RsiCommandTest, SetTimeShiftsByTheLocationsZoneAndSendsTheDaylightSavingDates) {
    Open();
    // Sets the first location's zone to -5:00, the daylight-saving flag, and its start and end,
    // posted before each Run so that run reads them.
    auto edit = [this](bool dst) {
        dm->tblLocations.First();
        dm->tblLocations.Edit();
        dm->tblLocations.FieldByName("TIMEZONE")->SetAsString("-5:00");
        dm->tblLocations.FieldByName("DST")->SetAsBoolean(dst);
        dm->tblLocations.FieldByName("DST_START_DATE")->SetAsDateTime(rtl::EncodeDate(2001, 4, 1));
        dm->tblLocations.FieldByName("DST_START_TIME")->SetAsDateTime(rtl::EncodeTime(2, 0, 0, 0));
        dm->tblLocations.FieldByName("DST_END_DATE")->SetAsDateTime(rtl::EncodeDate(2001, 10, 28));
        dm->tblLocations.FieldByName("DST_END_TIME")->SetAsDateTime(rtl::EncodeTime(3, 0, 0, 0));
        dm->tblLocations.Post();
    };
    for (bool dst : {false, true}) {
        SCOPED_TRACE(dst);
        edit(dst);
        // The same clock on both passes, so both write the same clock bytes.
        clock.SetNow(rtl::EncodeDate(2001, 3, 5) + rtl::EncodeTime(14, 7, 32, 0));
        const std::vector<std::string> lines = Run(4);
        EXPECT_EQ(After(lines, 3), (std::vector<std::string>{"TERMINAL 03: TIME SYNC SUCCESSFUL"}));
        // The operation runs at the dialog's first tick, 14:07:33 here and 09:07:33 at the location.
        EXPECT_EQ(*reader.Load("clock.bin"), std::string("\x21\x07\x09\x05\x03\x01", 6));
        const std::string display = *reader.Load("display.bin");
        // Bytes 9-40 hold the 32-character text: the 17 characters padded with 15 spaces.
        EXPECT_EQ(display.substr(9, 32), std::string("HORALIS TIME SYNC").append(15, ' '));
        const std::string daylight = "TERMINAL 03: SUCCESSFULLY DOWNLOADED DAYLIGHT SAVINGS DATA";
        bool shown = false;
        for (int i = 1; i <= 4; ++i) shown = shown || form->StatusLines().Line(i) == daylight;
        EXPECT_EQ(shown, dst);
        EXPECT_FALSE(Has(lines, daylight));
        // The setup file appears only when daylight saving is on; the false pass runs first and
        // writes none.
        const std::optional<std::string> setup = reader.Load("setup.bin");
        ASSERT_EQ(setup.has_value(), dst);
        if (dst) {
            // The twelve bytes from 126 carry the daylight-saving dates written into the reader's
            // record.
            EXPECT_EQ(setup->substr(126, 12), std::string("\x00\x00\x02\x01\x04\x01\x00\x00\x03\x1C\x0A\x01", 12));
            // 125 is the RejectThreshold default listed for byte 50 with TRsiNumber, so the record
            // was read from the reader and only the date bytes were replaced.
            EXPECT_EQ(static_cast<uint8_t>((*setup)[50]), 125) << "the rest of the reader's record stays";
        }
    }
}

// Operation 10 reads the reader's setup, lays the terminal's settings over it and sends it back.
// Fields the poller does not own keep the reader's values, which are then copied into the
// terminal's row.
TEST_F(RsiCommandTest, SetupDownloadKeepsTheReadersOwnFields) {
    // The reader's record (library order; the fields checked lie outside the reversed passwords).
    TRsiSetupRecord own{};
    RsiSet16(own.data(), 50, 200);  // reject threshold: the poller's
    RsiSet32(own.data(), 64, 1);    // status flag: the reader's
    RsiSet16(own.data(), 88, 9);    // lock open time: the poller's
    RsiSet32(own.data(), 92, 5);    // network baud: the reader's
    own[100] = 3;
    RsiSet16(own.data(), 102, 77);  // facility code: the reader's
    own[117] = 3;                   // punch mode: the poller's
    own[118] = 12;                  // unlock time zone: the reader's
    own[124] = 35;                  // duress character: the reader's
    own[126] = 0x2A;                // daylight-saving start: the reader's
    // Stored as the reader's current record before the first Run.
    reader.Store("setup.bin", own.data(), own.size());
    // The terminal's settings.
    Open();
    dm->tblTerminals.First();
    dm->tblTerminals.Edit();
    // Terminal values: reject threshold 140, lock time 7, account mode 1 (the punch mode byte
    // 117), Special password "9" and facility code 50, which is expected to lose to the reader's
    // 77.
    dm->tblTerminals.FieldByName("RSI_REJECT_THRESHOLD")->SetAsInteger(140);
    dm->tblTerminals.FieldByName("RSI_LOCK_TIME")->SetAsInteger(7);
    dm->tblTerminals.FieldByName("RSI_ACCOUNT_MODE")->SetAsInteger(1);
    dm->tblTerminals.FieldByName("RSI_MODE5")->SetAsString("9");
    dm->tblTerminals.FieldByName("RSI_FACILITY_CODE")->SetAsInteger(50);
    dm->tblTerminals.Post();

    // A failed read changes nothing at the reader but forgets the menu.
    root.WriteFile("rsisim/script", "rsiGetSetupData fail always\n");
    EXPECT_EQ(After(Run(10), 3),
              (std::vector<std::string>{"TERMINAL 03: FAILED TO RETRIVD SETUP DATA, ABORTING COMMAND"}));
    root.WriteFile("rsisim/script", "");
    // HAS_APP was posted true by the fixture, so false here shows that the failed command changed
    // the terminal's row.
    db::TtbTable term2;
    term2.SetDatabaseName("Time & Attendance");
    term2.SetTableName("BIO_TERM2");
    term2.Open();
    term2.First();
    EXPECT_FALSE(term2.FieldByName("HAS_APP")->AsBoolean());

    // With the script empty, the same command succeeds.
    EXPECT_EQ(After(Run(10), 3), (std::vector<std::string>{"TERMINAL 03: SUCCESSULLY DOWNLOADED SETUP DATA"}));
    const std::string sent = *reader.Load("setup.bin");
    auto at16 = [&](size_t i) { return RsiGet16(reinterpret_cast<const uint8_t*>(sent.data()), i); };
    auto at32 = [&](size_t i) { return RsiGet32(reinterpret_cast<const uint8_t*>(sent.data()), i); };
    // Poller-owned fields take the terminal's values (140 at 50, 7 at 88, 1 at 117); the rest keep
    // the reader's.
    EXPECT_EQ(at16(50), 140u);
    EXPECT_EQ(at32(64), 1u);
    EXPECT_EQ(at16(88), 7u);
    EXPECT_EQ(at32(92), 5u);
    EXPECT_EQ(static_cast<uint8_t>(sent[100]), 3);
    EXPECT_EQ(at16(102), 77u);
    EXPECT_EQ(static_cast<uint8_t>(sent[117]), 1);
    EXPECT_EQ(static_cast<uint8_t>(sent[118]), 12);
    EXPECT_EQ(static_cast<uint8_t>(sent[124]), 35);
    EXPECT_EQ(static_cast<uint8_t>(sent[126]), 0x2A);
    // The Special password "9" is the last password in program order, and library order puts it at
    // byte 0.
    EXPECT_EQ(sent.substr(0, 1), "9") << "the Special password in library order first";

    // The terminal's row now holds the reader's own values.
    db::TtbTable terminals;
    terminals.SetDatabaseName("Time & Attendance");
    terminals.SetTableName("BIO_TERMINAL");
    terminals.Open();
    terminals.First();
    // The reader's facility code 77 and duress character 35 were copied back into the terminal's
    // row, while the reject threshold stays 140 as sent.
    EXPECT_EQ(terminals.FieldByName("RSI_FACILITY_CODE")->AsInteger(), 77);
    EXPECT_EQ(terminals.FieldByName("RSI_DURESS_CHAR")->AsInteger(), 35);
    EXPECT_EQ(terminals.FieldByName("RSI_REJECT_THRESHOLD")->AsInteger(), 140);
}

}  // namespace
}  // namespace poller::testing

namespace poller::testing {
namespace {

// A download with only "Lockin Schedule" ticked: the users cleared first, then every assigned, active
// employee with a template sent with its zone.
class RsiDownloadTest : public RsiDriverTest {
protected:
    // The location gets term type 0 or 5, and five assigned employees each get a template: E1-E3
    // and E5 are active, E4 is inactive.
    void Build(int termType) {
        AddLocation(1, "North", termType);
        AddReaderTerminal(1, 1, 3, 1, true);
        DirectReaders({3});
        // A pay class with default template 4, which gives E2 a default through its pay class.
        Table("PAY_CLASS").Text("PayClass", "HOURLY").Integer("DefaultTemplate", 4).Post();
        AddEmployee("E1", "000000101");                          // no schedule, no default: locked out
        AddEmployee("E2", "000000102", "Last", 0, 0, "HOURLY");  // its pay class has a default template
        AddEmployee("E3", "000000103");                          // stored zone 61
        AddEmployee("E4", "000000104", "Gone", 1);
        // Added directly to the master with default template 2.
        Table("EMP_MASTER").Text("EmpNo", "E5").Text("BagId", "000000105").Integer("DefaultTemplate", 2).Post();
        for (const char* empNo : {"E1", "E2", "E3", "E4", "E5"}) {
            Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", empNo).Post();
            auto& hand = Table("BIO_EMP_HNDTMPL").Text("EMPNO", empNo).Integer("DATA1", 1);
            // Every stored zone is 7 except E3's 61, so any other zone must come from the
            // computation.
            hand.Integer("TIMEZONE", std::string(empNo) == "E3" ? 61 : 7).Post();
        }
        // The reader's own user 999, which the clearing removes.
        Sim({"user", "com", "1", "3", "999"});
        host.boxes.LockinSchedule = true;
        prepare = [this](TLocationList& list) { list.Items(0)->Terminals(0).LoadEmployees(dm->tblEmpTermAsgn); };
    }
    // Byte 22 of the user's .usr file, or -1 when no file was sent, so a missing user never passes
    // as zone 0.
    int ZoneOf(const std::string& idHex) {
        const std::optional<std::string> user = reader.Load("users/" + idHex + ".usr");
        return user ? static_cast<uint8_t>((*user)[22]) : -1;
    }
    handreader::ReaderFolder reader{handreader::SimulationRoot(), "com1", 3};
};

// Operation 5 is the download; with lock-in ticked, the zone table goes first, then the users are
// cleared and sent.
TEST_F(RsiDownloadTest, LockinScheduleSendsTheUsersWithTheirZones) {
    Build(0);
    const std::vector<std::string> lines = After(Run(5), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "TERMINAL 03: SUCCESSFULLY DOWNLOADED LOCKOUT TIMEZONES",
                         "TERMINAL 03: SUCCESSFULLY CLEARED USER DATABASE",
                         "TERMINAL 03: SKIPPING USER RECORD (EID:E4, BADGE:000000104) INACTIVE EMPLOYEE",
                         "TERMINAL 03: USER RECORDS DOWNLOADED 4, USER RECORDS REQUESTED 5",
                     }));
    EXPECT_EQ(reader.List("users").size(), 4u) << "the reader's own user was cleared";
    // E1 has no schedule and no default template, so it gets 61; E2 and E5 have a default and get
    // 0; E3's 61 matches both its stored zone and the no-schedule zone.
    EXPECT_EQ(ZoneOf("0000000101"), 61);
    EXPECT_EQ(ZoneOf("0000000102"), 0);
    EXPECT_EQ(ZoneOf("0000000103"), 61);
    EXPECT_EQ(ZoneOf("0000000105"), 0);
    EXPECT_TRUE(reader.Load("timezones.bin").has_value());
}

// With term type 5, no zone table or bell file is sent even with both schedule boxes ticked, and
// each user keeps its stored zone (E1 7, E3 61).
TEST_F(RsiDownloadTest, HandPunch2000GetsNoZoneTableAndNoComputedZone) {
    Build(5);
    host.boxes.RelaySchedule = true;
    const std::vector<std::string> lines = After(Run(5), 3);
    // The first line is the clearing, with no zone table line before it.
    EXPECT_EQ(lines.front(), "TERMINAL 03: SUCCESSFULLY CLEARED USER DATABASE");
    EXPECT_EQ(ZoneOf("0000000101"), 7);
    EXPECT_EQ(ZoneOf("0000000103"), 61);
    EXPECT_FALSE(reader.Load("timezones.bin").has_value());
    EXPECT_FALSE(reader.Load("bells.bin").has_value());
}

}  // namespace
}  // namespace poller::testing

namespace poller::testing {
namespace {

// An "RSI Hand Punch 4000": extended user records and the employees' messages.
class RsiDownload4000Test : public RsiDriverTest {
protected:
    // Term type 7 with three assigned employees, each with a template and stored zone 7. Their
    // message rows: E1 has two lines, E2 none, E3 only its second line, and all are marked to
    // clear once sent.
    RsiDownload4000Test() {
        AddLocation(1, "North", 7);
        AddReaderTerminal(1, 1, 3, 1, true);
        DirectReaders({3});
        AddEmployee("E1", "000000101", "Featherstonehaugh");
        AddEmployee("E2", "000000102");
        AddEmployee("E3", "000000103");
        for (const char* empNo : {"E1", "E2", "E3"}) {
            Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", empNo).Post();
            Table("BIO_EMP_HNDTMPL").Text("EMPNO", empNo).Integer("DATA1", 1).Integer("TIMEZONE", 7).Post();
        }
        Table("BIO_EMP_MESSAGE")
            .Text("EMPNO", "E1")
            .Text("LINE1", "Hello")
            .Text("LINE2", "World")
            .Boolean("CLEAR_LINES", true)
            .Post();
        Table("BIO_EMP_MESSAGE").Text("EMPNO", "E2").Boolean("CLEAR_LINES", true).Post();
        Table("BIO_EMP_MESSAGE").Text("EMPNO", "E3").Text("LINE2", "Bye").Boolean("CLEAR_LINES", true).Post();
        prepare = [this](TLocationList& list) { list.Items(0)->Terminals(0).LoadEmployees(dm->tblEmpTermAsgn); };
    }
    // Each message row as LINE1|LINE2 in table order, to show which rows were cleared.
    std::vector<std::string> MessageLines() {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("BIO_EMP_MESSAGE");
        table.Open();
        std::vector<std::string> lines;
        for (table.First(); !table.Eof(); table.Next())
            lines.push_back(table.FieldByName("LINE1")->AsString() + "|" + table.FieldByName("LINE2")->AsString());
        return lines;
    }
    handreader::ReaderFolder reader{handreader::SimulationRoot(), "com1", 3};
};

TEST_F(RsiDownload4000Test, ExtendedRecordsCarryTheNameHoursAndBalances) {
    // Names, hours and benefit balances go into the extended record.
    host.boxes.Employees = host.boxes.HoursWorked = host.boxes.BenefitTime = true;
    const std::vector<std::string> lines = After(Run(5), 3);
    EXPECT_EQ(lines.back(), "TERMINAL 03: SUCCESSFULLY CLEARED MENU") << "no application file: Empty.bin";
    // The count line is next to last, before the menu line.
    EXPECT_EQ(lines[lines.size() - 2], "TERMINAL 03: USER RECORDS DOWNLOADED 3, USER RECORDS REQUESTED 3");
    for (const char* id : {"0000000102", "0000000103"})
        EXPECT_TRUE(reader.Load("users/" + std::string(id) + ".ext").has_value()) << id;
    const std::optional<std::string> ext = reader.Load("users/0000000101.ext");
    ASSERT_TRUE(ext.has_value());
    // A 92-byte extended record; the 17-letter last name is cut to 16 characters at offset 42.
    ASSERT_EQ(ext->size(), 92u);
    EXPECT_EQ(ext->substr(42, 16), "Featherstonehaug");
    EXPECT_EQ(static_cast<uint8_t>((*ext)[22]), 7) << "no lock-in schedule ticked: the stored zone";
    // The employee as the download's own list holds it, so hours and balances are compared with
    // what was sent.
    const TEmployee* listed = form->Download().EmployeeList()->FindByEmpNo("E1");
    ASSERT_NE(listed, nullptr);
    const auto* bytes = reinterpret_cast<const uint8_t*>(ext->data());
    EXPECT_EQ(RsiGet16(bytes, kRsiExtHours), listed->RegHours);
    EXPECT_EQ(RsiGet16(bytes, kRsiExtHours + 4), listed->MscHours);
    // Benefit balances are signed 16-bit values two bytes apart, so offset 8 holds balance 4.
    EXPECT_EQ(static_cast<int16_t>(RsiGet16(bytes, kRsiExtBenefits + 8)), listed->Balances[4]);
}

TEST_F(RsiDownload4000Test, MessagesAreClearedOnlyWhileEverySendWentThrough) {
    host.boxes.Messages = true;
    // The first send fails with both its retries.
    root.WriteFile("rsisim/script", "rsiAddUserMessage fail 3\n");
    std::vector<std::string> lines = After(Run(5), 3);
    // The user messages are cleared first; then E1's send fails, and the whole message download is
    // reported as failed.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{
                  "TERMINAL 03: SUCCESSFULLY CLEARED ALL USER MESSAGES", "TERMINAL 03: DOWNLOADING MESSAGES",
                  "TERMINAL 03: FAILED TO DOWNLAOD MESSAGE FOR (EID:E1, BADGE:000000101)",
                  "TERMINAL 03: FAILED TO DOWNLOAD ALL EMPLOYEE MESSAGES", "TERMINAL 03: SUCCESSFULLY CLEARED MENU"}));
    // E2 has no text, so it gets no file; E3 was still sent after E1's failure.
    EXPECT_EQ(reader.List("messages"), (std::vector<std::string>{"0000000103.msg"}));
    // No row was cleared, even E3's, because not every send went through.
    EXPECT_EQ(MessageLines(), (std::vector<std::string>{"Hello|World", "|", "|Bye"}));

    root.WriteFile("rsisim/script", "");
    lines = After(Run(5), 3);
    ASSERT_GE(lines.size(), 3u);
    // The third line of the second run, after the clearing and downloading lines.
    EXPECT_EQ(lines[2], "TERMINAL 03: SUCCESSFULLY DOWNLOADED ALL EMPLOYEE MESSAGES");
    EXPECT_EQ(reader.List("messages"), (std::vector<std::string>{"0000000101.msg", "0000000103.msg"}));
    const std::string sent = *reader.Load("messages/0000000101.msg");
    // Each line is padded to 16 characters after the five leading bytes.
    EXPECT_EQ(sent.substr(5), "Hello           World           ");
    // Every send went through, so every row marked to clear is now empty.
    EXPECT_EQ(MessageLines(), (std::vector<std::string>{"|", "|", "|"}));
}

// A second reader of the same employees over the network: a send-once message reaches only the reader
// downloaded first, a standing one reaches both, and each download says what it did.
TEST_F(RsiDownload4000Test, SendOnceMessagesReachOnlyTheFirstReaderStandingOnesEvery) {
    // A second location with connect type 3 and term type 7 on the network line, with its own
    // reader at address 3.
    Table("BIO_SYS_CONFIG")
        .Integer("LOC_ID", 2)
        .Text("LOCATION", "Gate")
        .Text("TIMEZONE", "0:00")
        .Text("COMPORT", "Com 1")
        .Text("BAUDRATE", "9600")
        .Integer("CONNECTTYPE", 3)
        .Integer("TERM_TYPE", 7)
        .Post();
    Table("BIO_IP_INFO").Integer("LOC_ID", 2).Text("IP_ADDRESS", "10.1.2.3").Integer("IP_PORT", 3001).Post();
    AddReaderTerminal(2, 2, 3, 1, true);
    Sim({"line", "net", "10.1.2.3", "3001"});
    Sim({"reader", "net", "10.1.2.3", "3001", "3"});
    AddEmployee("E4", "000000104");
    // E4 gets a template without a stored zone.
    Table("BIO_EMP_HNDTMPL").Text("EMPNO", "E4").Integer("DATA1", 1).Post();
    // E4's message is not marked to clear, so it stays after sending.
    Table("BIO_EMP_MESSAGE").Text("EMPNO", "E4").Text("LINE1", "Standing").Boolean("CLEAR_LINES", false).Post();
    Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", "E4").Post();
    // E1, E3 and E4 are also assigned to the second terminal.
    for (const char* empNo : {"E1", "E3", "E4"})
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 2).Text("EMPNO", empNo).Post();
    // Loads the first terminal of each location, so both readers get their employees.
    prepare = [this](TLocationList& list) {
        for (int i = 0; i < list.Count(); ++i) list.Items(i)->Terminals(0).LoadEmployees(dm->tblEmpTermAsgn);
    };
    host.boxes.Messages = true;
    const std::vector<std::string> lines = Run(5);
    size_t successes = 0;
    for (const std::string& line : lines)
        if (line == "TERMINAL 03: SUCCESSFULLY DOWNLOADED ALL EMPLOYEE MESSAGES") ++successes;
    // Both readers report a full message download.
    EXPECT_EQ(successes, 2u) << ::testing::PrintToString(lines);

    // The first reader gets E1, E3 and E4; E2 has no text.
    EXPECT_EQ(reader.List("messages"),
              (std::vector<std::string>{"0000000101.msg", "0000000103.msg", "0000000104.msg"}));
    handreader::ReaderFolder gate{sim, "net-10.1.2.3-3001", 3};
    // The network reader gets only E4: E1's and E3's rows were cleared by the first reader's
    // download, so they had nothing left to send.
    EXPECT_EQ(gate.List("messages"), (std::vector<std::string>{"0000000104.msg"}));
    EXPECT_EQ(gate.Load("messages/0000000104.msg")->substr(5), "Standing" + std::string(24, ' '));
    // Only the standing row keeps its text.
    EXPECT_EQ(MessageLines(), (std::vector<std::string>{"|", "|", "|", "Standing|"}));
}

}  // namespace
}  // namespace poller::testing

namespace poller::testing {
namespace {

// The zone of each employee by its schedule of the day, with 62 lock-in schedules of which the reader's
// table holds the first 60.
TEST_F(RsiDriverTest, LockOutZonesBySchedule) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    DirectReaders({3});
    // Sixty-two schedules named S01 to S62 share the same window, so only a name's position sets
    // the zone.
    for (int n = 1; n <= 62; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "S%02d", n);
        Table("LOCK IN SCHEDULE").Text("ScheduleName", name).Integer("Start1", 80).Integer("End1", 170).Post();
    }
    struct Case {
        const char* empNo;
        const char* individual;  // lock-in schedule of the day's individual schedule, nullptr for none
        const char* automatic;   // of the automatic schedule of Mondays
        int defaultTemplate;
        int zone;
    };
    // An individual schedule of the day wins over the automatic one (E8 gets 2, not 10), and a
    // known name gives its number (S03 gives 3, S10 gives 10). An unknown name, or S61 past the 60
    // in the reader's table, gives 0. No schedule gives 61 without a default template and 0 with
    // one.
    const Case cases[] = {
        {"E1", "S03", nullptr, 0, 3},   {"E2", "NOPE", nullptr, 0, 0}, {"E3", nullptr, "S10", 0, 10},
        {"E4", nullptr, "NOPE", 0, 0},  {"E5", "S61", nullptr, 0, 0},  {"E6", nullptr, nullptr, 0, 61},
        {"E7", nullptr, nullptr, 3, 0}, {"E8", "S02", "S10", 0, 2},
    };
    // Each automatic case gets its own SCH_AUTO number.
    int autoNo = 1;
    for (const Case& c : cases) {
        // E1 becomes badge 000000101: the empNo's digit after "00000010".
        const std::string badge = "00000010" + std::string(c.empNo + 1);
        auto& emp = Table("EMP_MASTER").Text("EmpNo", c.empNo).Text("BagId", badge).Integer("ActInact", 0);
        emp.Integer("DefaultTemplate", c.defaultTemplate);
        if (c.automatic) {
            // Slot 1 of the employee's automatic schedules points at the SCH_AUTO row that carries
            // the lock-in schedule.
            emp.Integer("AutoUse1", 1).Integer("AutoSchdlNo1", autoNo);
            Table("SCH_AUTO").Integer("AutoSchNo", autoNo).Text("LockInSchedule", c.automatic).Post();
            ++autoNo;
        }
        emp.Post();
        // The employee's individual schedule row for the encoded day names the lock-in schedule.
        if (c.individual)
            Table("SCH_INDIVIDUAL")
                .Text("EmpNo", c.empNo)
                .Day("SchDate", static_cast<int>(rtl::EncodeDate(2001, 3, 5)))
                .Text("PayCode", "REG")
                .Text("LockInSchedule", c.individual)
                .Post();
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", c.empNo).Post();
        // Every stored zone is 7, which equals no expected zone, so each check shows a computed
        // zone.
        Table("BIO_EMP_HNDTMPL").Text("EMPNO", c.empNo).Integer("DATA1", 1).Integer("TIMEZONE", 7).Post();
    }
    host.boxes.LockinSchedule = true;
    prepare = [this](TLocationList& list) { list.Items(0)->Terminals(0).LoadEmployees(dm->tblEmpTermAsgn); };
    Run(5);
    const handreader::ReaderFolder reader(sim, "com1", 3);
    for (const Case& c : cases) {
        // The file is named by the badge, ten digits long.
        const std::optional<std::string> user = reader.Load("users/000000010" + std::string(c.empNo + 1) + ".usr");
        ASSERT_TRUE(user.has_value()) << c.empNo;
        EXPECT_EQ(static_cast<uint8_t>((*user)[22]), c.zone) << c.empNo;
    }
}

}  // namespace
}  // namespace poller::testing
