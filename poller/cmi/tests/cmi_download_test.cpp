// The CMI reference download against the CMI simulator run as a process on a pseudo-terminal, on the real
// clock: the commands of each download box in their order, the lock-in block and the employees' schedule
// numbers, the validation tables the terminal holds afterwards, bells, and the failures that leave the
// terminal locked with the error on its display.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "poller/cmi/tests/CmiProcessFixture.h"

namespace poller::testing {
namespace {

// Runs the CMI download through the process simulator. The fixture writes a DEMO.cmi that every
// terminal uses unless it names another file, adds the one location, and provides helpers for
// lock-in rows, scheduled employees and the terminal's command list. Each test starts the
// simulator on a scenario, posts its rows, ticks boxes in host.boxes, and calls Run(5). It then
// compares the memo's terminal lines with what the simulator recorded. State and StateValue stop
// the simulator first, so every read after the run sees the same saved state.
class CmiDownloadTest : public CmiProcessTest {
protected:
    // The base constructor has already moved into the data folder and registered the driver, so
    // the program file and location row exist before any test adds a terminal.
    CmiDownloadTest() {
        // Jobs 9, departments 10, cost centers 6, pay codes 3, supervisors 9, employees 9.
        WriteProgramFile("DEMO.cmi", Application({"L", "9B01000720900050 ", "9B02000701000050 ", "9B03000540600050 ",
                                                  "9B04000270300050 ", "9B31000180900050 ", "9B32001560900050 "}));
        AddCmiLocation();
    }

    // Pair n is written as Start{n+1} and End{n+1}, so the first window fills Start1/End1; an
    // empty vector posts a row with only the name.
    void AddLockIn(const std::string& name, std::vector<std::pair<int, int>> windows) {
        // The writer is held by reference so the loop can add columns before the single Post.
        fixture::TableWriter& row = Table("LOCK IN SCHEDULE").Text("ScheduleName", name);
        for (size_t n = 0; n < windows.size(); ++n)
            row.Integer("Start" + std::to_string(n + 1), windows[n].first)
                .Integer("End" + std::to_string(n + 1), windows[n].second);
        row.Post();
    }
    // An employee with a default template and, when autoSchedule is above 0, that automatic schedule on
    // every weekday.
    void AddScheduledEmployee(const std::string& empNo, int defaultTemplate, int autoSchedule) {
        fixture::TableWriter& row = Table("EMP_MASTER")
                                        .Text("EmpNo", empNo)
                                        .Text("BagId", "000000" + empNo)
                                        .Text("LstName", "Last" + empNo)
                                        .Integer("ActInact", 0)
                                        .Integer("DefaultTemplate", defaultTemplate);
        // With autoSchedule 0 the loop never runs and no AutoUse or AutoSchdlNo field is set; with
        // 5, days 1 to 7 each get AutoUse 1 and AutoSchdlNo 5.
        for (int n = 1; n <= 7 && autoSchedule > 0; ++n)
            row.Integer("AutoUse" + std::to_string(n), 1).Integer("AutoSchdlNo" + std::to_string(n), autoSchedule);
        row.Post();
    }
    // State stops the simulator, so calling this ends the run's far end; later State calls read
    // the same captured text.
    std::vector<std::string> Commands(const std::string& address) { return State("terminal " + address + " command "); }
    // Gives "T00" plus yymmddhh, 11 characters; a test compares only this prefix of the
    // 15-character set-time command, since minutes and seconds vary.
    static std::string Now() { return "T00" + rtl::FormatDateTime("yymmddhh", rtl::Now()); }
};

// No download box is ticked, so the only commands are the lock, the display text, the time and the
// unlock.
TEST_F(CmiDownloadTest, WithNoOptionLockDisplayTimeAndUnlock) {
    ASSERT_TRUE(StartSimulator("[terminal 0]\n"));
    AddCmiTerminal(1, "00");
    // Taken before Run so the hour matches the one the driver reads while sending.
    const std::string hour = Now();
    Run(5);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"TERMINAL 00: Door 00"}));
    const std::vector<std::string> commands = Commands("00");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0], "L");
    EXPECT_EQ(commands[1], "D00Downloading Data");
    EXPECT_EQ(commands[2].substr(0, 11), hour) << commands[2];
    EXPECT_EQ(commands[2].size(), 15u);
    EXPECT_EQ(commands[3], "O050");
    EXPECT_EQ(StateValue("terminal 00 locked "), "no");
}

TEST_F(CmiDownloadTest, LockInScheduleBlockAndTheEmployeesScheduleNumbers) {
    ASSERT_TRUE(StartSimulator("[terminal 0]\n"));
    // Three distinct windows in all, four with the whole day.
    AddLockIn("A", {{480, 720}, {780, 1020}});
    AddLockIn("B", {{480, 720}, {1020, 1200}});
    AddScheduledEmployee("101", 0, 0);  // a schedule of today naming B: 2
    AddScheduledEmployee("102", 0, 5);  // the automatic schedule names one not listed: the whole day, 3
    AddScheduledEmployee("103", 1, 0);  // no schedule, a default template: 3
    AddScheduledEmployee("104", 0, 0);  // nothing: 0
    // The individual schedule below is dated with this day number, making B today's lock-in
    // schedule for employee 101.
    const int today = static_cast<int>(rtl::Date());
    Table("SCH_INDIVIDUAL")
        .Text("EmpNo", "101")
        .Day("SchDate", today)
        .Text("PayCode", "REG")
        .Text("LockInSchedule", "B")
        .Post();
    // No LOCK IN SCHEDULE row is named ZZZ, so automatic schedule 5 names an unlisted schedule.
    Table("SCH_AUTO").Integer("AutoSchNo", 5).Text("LockInSchedule", "ZZZ").Post();
    AddCmiTerminal(1, "00");
    for (const char* empNo : {"101", "102", "103", "104"}) Assign(1, empNo);
    host.boxes.LockinSchedule = true;
    host.boxes.Employees = true;
    // Computed before Run; the block header command carries yesterday's date in this form.
    const std::string yesterday = rtl::FormatDateTime("yymmdd", rtl::Date() - 1);
    Run(5);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{
                                   "TERMINAL 00: Door 00",
                                   "TERMINAL 00: DOWNLOADING LOCKIN SCHEDULES",
                                   "TERMINAL 00: SUCCESSFULLY DOWNLOADED LOCKIN SCHEDULES",
                                   "TERMINAL 00: DOWNLOADING EMPLOYEES",
                                   "TERMINAL 00: SUCCESSFULLY DOWNLOADED 4 EMPLOYEES",
                               }));
    std::vector<std::string> commands = Commands("00");
    // Only the first 14 commands are compared exactly, plus the last; the one between them is left
    // unchecked.
    ASSERT_EQ(commands.size(), 16u);
    // Adjacent string literals join into one command, split here so each field of the window
    // records reads apart. The 9C lines follow the assignment order 101 to 104, and their numbers
    // 002, 003, 003 and 000 are the schedule numbers given in the comments above.
    const std::vector<std::string> expected = {
        "L",
        "D00Downloading Data",
        "0E",
        "0B00027" + yesterday + "02   ",
        "0C001"
        "00"
        "01920"
        "02160"
        "00"
        "02220"
        "02460",
        "0C002"
        "00"
        "01920"
        "02160"
        "00"
        "02460"
        "02640",
        "0C003000144002879",
        "S05",
        "9D32",
        "9C320000001010021000",
        "9C320000001020031000",
        "9C320000001030031000",
        "9C320000001040001000",
        "S05",
    };
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 14), expected);
    EXPECT_EQ(commands.back(), "O050");
    // One table-32 entry for each of the four assigned employees.
    EXPECT_EQ(State("terminal 00 entry 32 ").size(), 4u);
}

// Only the employees box is ticked, yet the block is still cleared ("0E") before the employee
// table is cleared and filled. Employee 101 has a default template but no lock-in schedules, so
// its schedule number is 000.
TEST_F(CmiDownloadTest, EmployeesWithoutLockInSchedulesDeleteTheBlockFirst) {
    ASSERT_TRUE(StartSimulator("[terminal 0]\n"));
    AddScheduledEmployee("101", 1, 0);
    AddCmiTerminal(1, "00");
    Assign(1, "101");
    host.boxes.Employees = true;
    Run(5);
    const std::vector<std::string> commands = Commands("00");
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(commands.begin() + 2, commands.begin() + 6),
              (std::vector<std::string>{"0E", "9D32", "9C320000001010001000", "S05"}));
    EXPECT_EQ(TerminalLines().back(), "TERMINAL 00: SUCCESSFULLY DOWNLOADED 1 EMPLOYEES");
}

TEST_F(CmiDownloadTest, BellsAndTheValidationTablesTheTerminalHoldsAfterwards) {
    // Two terminals, but only terminal 00 gets relay schedule 1; terminal 01 has none and reports
    // no bells.
    ASSERT_TRUE(StartSimulator("[terminal 0]\n[terminal 1]\n"));
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "Shifts").Post();
    // The rows are posted 12:30 first, yet the terminal's bell state lists 08:00 before 12:30.
    for (const char* time : {"12:30", "08:00"}) {
        fixture::TableWriter& row = Table("BIO_RELAY_DET").Integer("SCHED_ID", 1).Integer("DUR", 3);
        for (const char* day : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}) row.Text(day, time);
        row.Post();
    }
    for (const char* code : {"12", "7"}) Table("CST_CENTER").Text("CostCenter", code).Post();
    Table("DEPARTMENT").Text("DeptNo", "D1").Post();
    Table("JOB_CLASS").Text("JobClass", "J1").Post();
    Table("PAY_CODE").Text("PayCode", "REG").Integer("KeyPayCode", 5).Post();
    AddEmployee("201", "000000201", "Boss", 0, 1);
    AddEmployee("202", "000000202", "Gone", 1, 1);  // inactive: no supervisor
    AddCmiTerminal(1, "00", 1, true, "DEMO.cmi", 1);
    AddCmiTerminal(2, "01");
    host.boxes.RelaySchedule = true;
    host.boxes.CostCenters = true;
    host.boxes.Departments = true;
    host.boxes.JobClass = true;
    host.boxes.PayCodes = true;
    host.boxes.Supervisors = true;
    Run(5);
    const std::vector<std::string> lines = TerminalLines();
    // Only terminal 00's lines and terminal 01's header are compared here; terminal 01's bells
    // line is checked on its own at index 15.
    const std::vector<std::string> first(lines.begin(), lines.begin() + 14);
    EXPECT_EQ(first, (std::vector<std::string>{
                         "TERMINAL 00: Door 00",
                         "TERMINAL 00: DOWNLOADING BELL SCHEDULE",
                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED TODAY'S BELL SCHEDULE",
                         "TERMINAL 00: DOWNLOADING COSTCENTERS",
                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED 2 COST CENTERS",
                         "TERMINAL 00: DOWNLOADING DEPARTMENTS",
                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED 1 DEPARTMENTS",
                         "TERMINAL 00: DOWNLOADING JOBS",
                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED 1 JOBS",
                         "TERMINAL 00: DOWNLOADING PAYCODES",
                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED 1 PAYCODES",
                         "TERMINAL 00: DOWNLOADING SUPERVISORS",
                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED 1 SUPERVISORS",
                         "TERMINAL 01: Door 01",
                     }));
    EXPECT_EQ(lines[15], "TERMINAL 01: NO BELLS DEFINED");
    EXPECT_EQ(StateValue("terminal 00 bells "), "030008001230");
    EXPECT_EQ(State("terminal 00 entry 03 "), (std::vector<std::string>{"000012", "000007"}));
    EXPECT_EQ(State("terminal 00 entry 02 "), (std::vector<std::string>{"00000000D1"}));
    EXPECT_EQ(State("terminal 00 entry 01 "), (std::vector<std::string>{"0000000J1"}));
    EXPECT_EQ(State("terminal 00 entry 04 "), (std::vector<std::string>{"005"}));
    EXPECT_EQ(State("terminal 00 entry 31 "), (std::vector<std::string>{"000000201"}));
    EXPECT_EQ(StateValue("terminal 00 locked "), "no");
    EXPECT_EQ(StateValue("terminal 01 locked "), "no");
    // Each code goes with its own status request.
    const std::vector<std::string> commands = Commands("00");
    // Cost center 12 is sent first; the command right after it is a status request, and cost
    // center 7 follows that.
    const auto at = std::find(commands.begin(), commands.end(), "9C03000012");
    ASSERT_NE(at, commands.end());
    EXPECT_EQ(at[1], "S05");
    EXPECT_EQ(at[2], "9C03000007");
}

// The scenario's table-full fault on terminal 0 makes a cost-center command fail. Terminal 01 uses
// NODEPT.cmi, which holds a single width record, so its department step is refused by name.
TEST_F(CmiDownloadTest, AFullTableAndAMissingWidthLeaveTheTerminalLocked) {
    ASSERT_TRUE(StartSimulator("[terminal 0]\nfault table-full 1\n[terminal 1]\n"));
    WriteProgramFile("NODEPT.cmi", Application({"L", "9B03000540600050 "}));
    for (const char* code : {"12", "7"}) Table("CST_CENTER").Text("CostCenter", code).Post();
    AddCmiTerminal(1, "00");
    AddCmiTerminal(2, "01", 1, true, "NODEPT.cmi");
    host.boxes.CostCenters = true;
    host.boxes.Departments = true;
    Run(5);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{
                                   "TERMINAL 00: Door 00",
                                   "TERMINAL 00: DOWNLOADING COSTCENTERS",
                                   "TERMINAL 00: COMMAND FAILED WITH STATUS=AS05F",
                                   "TERMINAL 00: VALIDATION TABLE MAY BE FULL",
                                   "TERMINAL 01: Door 01",
                                   "TERMINAL 01: DOWNLOADING COSTCENTERS",
                                   "TERMINAL 01: SUCCESSFULLY DOWNLOADED 2 COST CENTERS",
                                   "TERMINAL 01: DOWNLOADING DEPARTMENTS",
                                   "TERMINAL 01: DEPARTMENT VALIDATION NOT SUPPORTED BY NODEPT.cmi",
                               }));
    // SCOPED_TRACE puts the address into any failure message. Both terminals stay locked, and
    // their last command sets the error display instead of the "O050" that ends a successful
    // download.
    for (const char* address : {"00", "01"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(StateValue(std::string("terminal ") + address + " locked "), "yes");
        EXPECT_EQ(StateValue(std::string("terminal ") + address + " display "), "DOWNLOAD ERROR");
        EXPECT_EQ(Commands(address).back(), "D00DOWNLOAD ERROR");
    }
    // Only cost center 12 was stored on terminal 00; the failure came before 7 was held.
    EXPECT_EQ(State("terminal 00 entry 03 "), (std::vector<std::string>{"000012"}));
}

}  // namespace
}  // namespace poller::testing
