// The Kronos driver in the communications dialog against the clock simulator run as a process on a
// pseudo-terminal, on the real clock, with Com1 mapped to its link; and a modem location dialled through the
// Hayes simulator fronting a clock.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/comm/ModemDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/IniFile.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/data/Tdm.h"
#include "poller/kronos/TKronos.h"

namespace poller::testing {
namespace {

// Each test runs inside root's data folder with the Kronos driver registered afresh; the
// constructor and destructor undo each other, so the previous working folder and the previously
// registered driver maker come back after every test.
class KronosProcessTest : public PollerTest {
protected:
    // The working folder is saved before it is changed. Relative files such as HORALIS.INI and the
    // modem database then land in root's data folder.
    KronosProcessTest() : folder_(std::filesystem::current_path()) {
        std::filesystem::create_directories(root.File("data"));
        std::filesystem::current_path(root.File("data"));
        // Registering an empty maker hands back the one already there. It is kept in previous_ so
        // the destructor can put it back before RegisterKronosDriver's registration outlives the
        // test.
        previous_ = RegisterDriver(TDriverFamily::Kronos, {});
        RegisterKronosDriver();
    }
    ~KronosProcessTest() override {
        RegisterDriver(TDriverFamily::Kronos, previous_);
        std::filesystem::current_path(folder_);
    }

    // Starts a simulator program on the link "com1" with Com1 pointing at it.
    void StartSimulator(const std::string& program, const std::string& scenario) {
        // The scenario file must exist before the start, since the simulator gets only its path.
        root.WriteFile("scenario.scn", scenario);
        simulator.start(QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/" + program),
                        {"--link", QString::fromStdString(root.File("com1")), "--scenario",
                         QString::fromStdString(root.File("scenario.scn")), "--transcript",
                         QString::fromStdString(root.File("transcript.txt")), "--state",
                         QString::fromStdString(root.File("state.txt"))});
        ASSERT_TRUE(simulator.waitForStarted(5000));
        std::string output;
        // Output is gathered until a whole line has arrived or a five-second wait brings nothing.
        // The simulator must announce itself with a first line beginning "ready ": rfind with
        // position 0 tests only that prefix.
        while (output.find('\n') == std::string::npos && simulator.waitForReadyRead(5000))
            output += simulator.readAllStandardOutput().toStdString();
        ASSERT_EQ(output.rfind("ready ", 0), 0u) << output;
        // Com1 is pointed at the link path only once the simulator is ready, so the dialog never
        // opens a link with nobody behind it.
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", root.File("com1"));
    }
    // Ends the simulator; its transcript and state are read back afterwards.
    void StopSimulator() {
        // The transcript and state files are read only after the process has finished. Tests
        // therefore check them after StopSimulator, never during a run.
        simulator.terminate();
        EXPECT_TRUE(simulator.waitForFinished(5000));
        transcript = ReadFileBytes(root.File("transcript.txt"));
        state = ReadFileBytes(root.File("state.txt"));
    }

    // Posts one BIO_SYS_CONFIG row on Com 1 at 9600 baud. Daylight saving starts on 1 April 2001
    // at 2.0/24 of a day, which is 02:00. ConnectType 0 with no phone is used for a direct line;
    // the modem test passes 1 and a number.
    void AddClockLocation(int locId, const std::string& name, int termType, int connectType = 0,
                          const std::string& phone = "") {
        Table("BIO_SYS_CONFIG")
            .Integer("LOC_ID", locId)
            .Text("LOCATION", name)
            .Text("TIMEZONE", "0:00")
            .Text("COMPORT", "Com 1")
            .Text("BAUDRATE", "9600")
            .Integer("CONNECTTYPE", connectType)
            .Text("PHONE", phone)
            .Text("MODEMNAME", "Hayes Compatible")
            .Integer("TERM_TYPE", termType)
            .Boolean("DST", true)
            .Day("DST_START_DATE", static_cast<int>(rtl::EncodeDate(2001, 4, 1)))
            .Time("DST_START_TIME", 2.0 / 24)
            .Boolean("KRONOS_DST_AHEAD", true)
            .Post();
    }
    // Posts one BIO_TERMINAL row. Usage 0 is the access-control clock, as at 397. RelaySchedule
    // names a BIO_RELAY_SCHED row by SCHED_ID, as the set-time test does with 1.
    void AddClock(int seqId, int locId, const std::string& address, int usage = 1, int relaySchedule = 0) {
        Table("BIO_TERMINAL")
            .Integer("SEQ_ID", seqId)
            .Integer("LOC_ID", locId)
            .Text("TERM_ADDR", address)
            .Text("TERM_NAME", "Clock " + address)
            .Integer("TERM_USAGE", usage)
            .Integer("RELAY_SCHED_ID", relaySchedule)
            .Post();
    }

    // Runs the operation over every location and its clocks, as the main window does.
    ui::TModalResult RunDialog(int operation) {
        // The data module is opened only when absent. A test that adds rows between runs resets dm
        // so the next run opens it again and sees them.
        if (!dm) Open();
        locations.Load();
        for (int i = 0; i < locations.Count(); ++i) {
            TLocation& location = *locations.Items(i);
            location.LoadTerminals();
            location.SelectAllTerminals();
            // Each clock's employee assignments and relay schedule are loaded before the dialog is
            // built, because the download operation sends them.
            for (int t = 0; t < location.TerminalCount(); ++t) {
                location.Terminals(t).LoadEmployees(dm->tblEmpTermAsgn);
                location.Terminals(t).LoadRelaySchedule();
            }
        }
        // A new form is made for each run but shares the one memo. Setup takes the operation
        // number, and the modal result is returned to the test.
        form = ui::Create<TfrmCom>(host);
        form->Setup(operation, &locations, &memo);
        return form->ShowModal();
    }

    // Splitting on '\n' lets Logged match a whole logged line only, never a part of one.
    std::vector<std::string> MemoLines() const {
        std::vector<std::string> lines;
        for (const QString& line : memo.toPlainText().split('\n')) lines.push_back(line.toStdString());
        return lines;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : MemoLines())
            if (l == line) return true;
        return false;
    }

    QProcess simulator;
    std::string transcript, state;
    FakeComHost host;
    QPlainTextEdit memo;
    TLocationList locations;
    ui::FormPtr<TfrmCom> form;

private:
    std::filesystem::path folder_;
    TDriverMaker previous_;
};

TEST_F(KronosProcessTest, PollOfTwoClocksWritesRecordsAccessRowsAndRawLinesAndClearsTheClocks) {
    StartSimulator("kronos-sim",
                   "block-size 16\n[clock 1]\nline Z 5907\nline A 847 000123\nline B 848 000124 0025\n"
                   "[clock 2]\nline Z 5907\nline A 900 000555\n");
    AddClockLocation(1, "Plant", 2);
    AddClock(1, 1, "1");
    // A usage 0 clock's punch goes to ACCESS_CONTROL and gets the code "50" in the third record,
    // where clock 1's records carry "00" and "06".
    AddClock(2, 1, "2", 0);  // access control
    host.logRawMessages = true;
    host.rawMessageFile = root.File("raw.txt");
    EXPECT_EQ(RunDialog(1), ui::mrOk);
    StopSimulator();

    // Every record is 66 characters: 2 + 10 + 12 + 2 + 38 + CR LF. In the B line's record, the
    // 38-character tail starts with "        25", ten characters, then 28 blanks. Clock 2's minute
    // 900 of the reference day gives 15:00.
    const std::string expected = std::string(
                                     "06"
                                     "0000000123"
                                     "200103051407"
                                     "00") +
                                 std::string(38, ' ') + "\r\n" +
                                 "06"
                                 "0000000124"
                                 "200103051408"
                                 "06"
                                 "        25" +
                                 std::string(28, ' ') + "\r\n" +
                                 "06"
                                 "0000000555"
                                 "200103051500"
                                 "50" +
                                 std::string(38, ' ') + "\r\n";
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")), expected);
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.bak")), expected);
    EXPECT_EQ(form->GetTotalCount(), 3);
    EXPECT_TRUE(Logged("TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=3), (VMPOLL TXNS=2)"));
    // TERM TXNS counts clock 2's Z and A lines. VMPOLL TXNS=3 is the file's total so far: clock
    // 1's two records plus this one.
    EXPECT_TRUE(Logged("TERMINAL 02: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=2), (VMPOLL TXNS=3)"));
    EXPECT_NE(transcript.find("in 01 command 0 110#"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("in 02 command 0 110#"), std::string::npos);
    // After the clear command the simulator's state shows clock 01 with nothing queued.
    EXPECT_NE(state.find("clock 01 queued 0"), std::string::npos) << state;

    const std::string raw = ReadFileBytes(host.rawMessageFile);
    // The first location's header, stamped with the real clock's day.
    EXPECT_EQ(raw.rfind("*** ", 0), 0u) << raw;
    EXPECT_NE(raw.find(" ***\r\n"), std::string::npos) << raw;
    // The raw log keeps the clock's lines with CR LF, including the "Y 3" count line and the SUB
    // end marker, after a header stamped with the day.
    EXPECT_NE(raw.find("A 847 000123\r\nB 848 000124 0025\r\nY 3\r\n\x1a\r\n"), std::string::npos) << raw;

    db::TtbTable access;
    access.SetDatabaseName("Time & Attendance");
    access.SetTableName("ACCESS_CONTROL");
    access.Open();
    ASSERT_EQ(access.RecordCount(), 1);
    access.First();
    EXPECT_EQ(access.FieldByName("LocName")->AsString(), "Plant");
    EXPECT_EQ(access.FieldByName("TermNumber")->AsString(), "02");
    EXPECT_EQ(access.FieldByName("TermType")->AsString(), "06");
    EXPECT_EQ(access.FieldByName("BadgeNumber")->AsString(), "000000555");
    // SwipeTime holds the minutes field of the line as given, 900, not a clock time.
    EXPECT_EQ(access.FieldByName("SwipeTime")->AsInteger(), 900);
}

TEST_F(KronosProcessTest, FifoKeptWhenTheIniSaysSoAndErrorsByClockType) {
    StartSimulator("kronos-sim",
                   "[clock 1]\nline Z 5907\nline A 847 000123\n"
                   "[clock 2]\nerror 11# ERROR 99\n"
                   "[clock 3]\nerror 11# ERROR 19\n"
                   "[clock 4]\nerror 11# ERROR 99\n");
    // With clearKronosFifo false the records are still written (66 bytes, one record), but 110# is
    // never sent, which 475 checks across both runs.
    host.clearKronosFifo = false;
    AddClockLocation(1, "Poll", 2);
    AddClock(1, 1, "1");
    EXPECT_EQ(RunDialog(1), ui::mrOk);
    EXPECT_TRUE(Logged("TERMINAL 01: FIFO NOT CLEARED DUE TO HORALIS.INI OPTION"));
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).size(), 66u);

    // Employees to clocks 2 and 3 of a 45/55 location and clock 4 of a 400 location.
    AddEmployee("100", "000123", "Smith");
    // The same employee is assigned to clocks 2, 3 and 4, so each gets one download.
    for (int seq : {2, 3, 4}) Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", seq).Text("EMPNO", "100").Post();
    // Location 2 has clock type 3 and location 3 has type 2. Clocks 2 and 4 both answer "ERROR 99"
    // to 11#, but only clock 4's is logged as an illegal command and failed; clock 2's download
    // counts as done.
    AddClockLocation(2, "Series 45", 3);
    AddClock(2, 2, "2");
    AddClock(3, 2, "3");
    AddClockLocation(3, "Series 400", 2);
    AddClock(4, 3, "4");
    // The new rows are committed, and dm is reset so RunDialog reopens the data module with them.
    installation_->Commit();
    memo.clear();
    host.boxes.Employees = true;
    dm.reset();
    EXPECT_EQ(RunDialog(5), ui::mrOk);
    StopSimulator();
    EXPECT_EQ(transcript.find("110#"), std::string::npos);
    EXPECT_TRUE(Logged("TERMINAL 02: USER RECORDS DOWNLOADED 1, USER RECORDS REQUESTED 1"));
    EXPECT_TRUE(Logged("TERMINAL 03: ERROR 19 EMPLOYEE FILE FULL"));
    EXPECT_TRUE(Logged("TERMINAL 03: FAILED TO DOWNLOAD EMPLOYESS"));
    EXPECT_TRUE(Logged("TERMINAL 04: ERROR 99 ILLEGAL COMMAND"));
    EXPECT_TRUE(Logged("TERMINAL 04: FAILED TO DOWNLOAD EMPLOYESS"));
}

TEST_F(KronosProcessTest, SetTimeAndDownloadsLeaveTheClocksTables) {
    StartSimulator("kronos-sim", "[clock 1]\n");
    AddClockLocation(1, "Plant", 2);
    // Clock 1 gets relay schedule 1, the "Shifts" schedule posted at 493.
    AddClock(1, 1, "1", 1, 1);
    AddEmployee("100", "000123", "Smith");
    AddEmployee("200", "000456", "Jones", 1);  // inactive
    for (const char* empNo : {"100", "200"})
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", 1).Text("EMPNO", empNo).Post();
    Table("DEPARTMENT").Text("DeptNo", "10").Post();
    Table("DEPARTMENT").Text("DeptNo", "20").Post();
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "Shifts").Post();
    // Duration 3 and start 08:00 come back in the clock's state as "bell 08:00#3#".
    Table("BIO_RELAY_DET").Integer("SCHED_ID", 1).Integer("DUR", 3).Text("MON", "08:00").Text("TUE", "08:00").Post();

    EXPECT_EQ(RunDialog(4), ui::mrOk);
    // This log line has no space after the colon; Logged matches it exactly as written.
    EXPECT_TRUE(Logged("TERMINAL 01:SUCCESSFULLY DOWNLOADED DAYLIGHT SAVINGS DATA"));
    EXPECT_TRUE(Logged("TERMINAL 01: TIME SYNC SUCCESSFUL"));

    memo.clear();
    host.boxes.RelaySchedule = true;
    host.boxes.Employees = true;
    host.boxes.Departments = true;
    EXPECT_EQ(RunDialog(5), ui::mrOk);
    StopSimulator();
    // 1 April 2001 is day 5934 since 1 January 1985; the end of daylight saving is never sent.
    EXPECT_NE(state.find("clock 01 dst 1#5934#02:00#"), std::string::npos) << state;
    EXPECT_NE(state.find("clock 01 time "), std::string::npos);
    // Only the start of daylight saving is sent, so no 113# command with "0#" appears.
    EXPECT_EQ(transcript.find("113#0#"), std::string::npos);
    EXPECT_NE(state.find("clock 01 bell 08:00#3#"), std::string::npos) << state;
    EXPECT_NE(state.find("clock 01 employee 123#Smith, First100#00#0#00:00#"), std::string::npos) << state;
    // The inactive employee's badge 000456 never reaches the clock; 515 and 516 show it was
    // skipped while still counted as requested.
    EXPECT_EQ(state.find("employee 456"), std::string::npos);
    EXPECT_NE(state.find("clock 01 department 10#"), std::string::npos);
    EXPECT_NE(state.find("clock 01 department 20#"), std::string::npos);
    EXPECT_TRUE(Logged("TERMINAL 01: SKIPPING INACTIVE USER RECORD (000456)")) << memo.toPlainText().toStdString();
    EXPECT_TRUE(Logged("TERMINAL 01: USER RECORDS DOWNLOADED 1, USER RECORDS REQUESTED 2"));
    EXPECT_TRUE(Logged("TERMINAL 01: 2 DEPARTMENTS DOWNLOADED"));
    EXPECT_TRUE(Logged("TERMINAL 01: SUCCESSFULLY DOWNLOADED BELL SCHEDULE"));
}

TEST_F(KronosProcessTest, AModemLocationPollsThroughTheHayesSimulator) {
    // The Hayes simulator's attach line loads this clock scenario from root beside its own
    // scenario file.
    root.WriteFile("clocks.scn", "[clock 1]\nline Z 5907\nline A 847 000123\n");
    StartSimulator("hayes-sim", "[number 5551234]\nanswer CONNECT 9600\nattach kronos clocks.scn\n");
    comm::TModemData modem;
    modem.Name = "Hayes Compatible";
    modem.InitCmd = "ATZ^M";
    modem.DialCmd = "ATDT";
    comm::TModemDatabase().WriteModem(modem);
    // ConnectType 1 dials the phone number 5551234. It matches the scenario's [number] section, so
    // the simulator answers "CONNECT 9600" and passes the line on to the attached clock.
    AddClockLocation(1, "Remote", 2, 1, "5551234");
    AddClock(1, 1, "1");
    EXPECT_EQ(RunDialog(1), ui::mrOk);
    StopSimulator();
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).substr(0, 26),
              "06"
              "0000000123"
              "200103051407"
              "00");
    // The transcript shows both the dialled connection and the clear command that reached the
    // clock behind it.
    EXPECT_NE(transcript.find("connected 5551234"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("command 0 110#"), std::string::npos) << transcript;
}

}  // namespace
}  // namespace poller::testing
