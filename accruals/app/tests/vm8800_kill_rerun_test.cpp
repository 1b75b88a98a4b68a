// The unattended recalculation of the demo installation killed part-way and run again, as a scheduler runs it
// (no display; the second run takes over the writer flag the killed one left set): what the killed run's log
// reports done was committed, and the balances and history rows equal those of one clean run. A run with
// non-used hours paid, killed at each of its commits: every employee is left wholly as before or wholly as
// after the run, its payment rows included. And a writer elsewhere during a run: the run's groups of employees
// keep it waiting for one group at most.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/engine/AcrlCommitGroup.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

// "VM8800 P RECALC" on the installation of `root`, as the outside scheduler starts it.
std::unique_ptr<QProcess> StartRecalc(const testsupport::TempRoot& root) {
    auto process = testsupport::StartProgram(root, "VM8800", {"P", "RECALC"}, testsupport::Display::None);
    process->waitForStarted(30000);
    return process;
}

void RunToTheEnd(QProcess& process) {
    if (process.state() != QProcess::NotRunning) ASSERT_TRUE(process.waitForFinished(300000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The previous-calculation date of each employee, as the log writes it.
std::map<std::string, std::string> CalculationDates() {
    std::map<std::string, std::string> dates;
    db::TtbTable previous;
    previous.SetDatabaseName("Time & Attendance");
    previous.SetTableName("ACCRUAL_PREVIOUS");
    previous.Open();
    for (previous.First(); !previous.Eof(); previous.Next())
        dates[rtl::Trim(previous.FieldByName("EmpNo")->AsString())] =
            rtl::FormatDateTime("mm/dd/yyyy", previous.FieldByName("PREVCalcDate")->AsDateTime());
    return dates;
}

// More employees than one group takes (AcrlCommitGroup::kMaxEmployees): a run commits at least twice however
// fast the machine calculates.
void InstallDemo() {
    fixture::Installation installation;
    fixture::WriteDemoData(installation, {60, 365});
}

TEST(Vm8800KillTest, ARunKilledPartWayAndARunAfterItLeaveWhatOneRunLeaves) {
    std::vector<std::string> balances, history;
    {
        testsupport::TempRoot root;
        InstallDemo();
        auto process = StartRecalc(root);
        RunToTheEnd(*process);
        balances = SortedRows("ACCRUAL_DETAIL");
        history = SortedRows("ACCRUAL_HISTORY");
    }
    testsupport::TempRoot root;
    InstallDemo();
    auto process = StartRecalc(root);
    // Killed while it calculates, just after its first group committed: the employees of that group are
    // committed, the open group's are rolled back.
    ASSERT_TRUE(WaitForLogLine(root, " Finished accrual calculations."));
    ASSERT_EQ(process->state(), QProcess::Running) << "the run ended before it could be killed";
    process->kill();
    ASSERT_TRUE(process->waitForFinished(30000));
    EXPECT_EQ(CountContaining(LogLines(root), "I12300"), 0) << "the killed run did not finish";
    // What the killed run's log reports done per employee was committed: each new calculation date.
    const std::map<std::string, std::string> dates = CalculationDates();
    int reported = 0;
    for (const std::string& line : LogLines(root)) {
        const size_t at = line.find(" calcdate updated to ");
        if (at == std::string::npos) continue;
        ++reported;
        const std::string empNo = line.substr(line.find('#') + 1, at - line.find('#') - 1);
        EXPECT_EQ(dates.count(empNo) ? dates.at(empNo) : "none", line.substr(at + 21)) << empNo;
    }
    EXPECT_GT(reported, 0);
    // The killed run's flag is still set; its lock died with it, so the rerun takes the flag over.
    auto rerun = StartRecalc(root);
    RunToTheEnd(*rerun);
    EXPECT_EQ(CountContaining(LogLines(root), "W12404"), 1);
    EXPECT_EQ(SortedRows("ACCRUAL_DETAIL"), balances);
    EXPECT_EQ(SortedRows("ACCRUAL_HISTORY"), history);
}

// Every row the recalculation writes, by employee: the tables of balances, history, previous calculations,
// hours without interval, daily additions (the non-used hours paid) and the employee master (benefit pay codes).
std::map<std::string, std::vector<std::string>> RowsByEmployee() {
    std::map<std::string, std::vector<std::string>> rows;
    for (const char* table :
         {"ACCRUAL_DETAIL", "ACCRUAL_HISTORY", "ACCRUAL_PREVIOUS", "ACCRUAL_NO_INTERVAL", "DLY_ADD", "EMP_MASTER"}) {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            std::string row = std::string(table) + ":";
            for (int i = 0; i < t.FieldCount(); ++i) row += t.Fields(i)->AsString() + "|";
            rows[rtl::Trim(t.FieldByName("EmpNo")->AsString())].push_back(row);
        }
        t.Close();
    }
    for (auto& [empNo, list] : rows) std::sort(list.begin(), list.end());
    return rows;
}

// More employees than one group takes, each paid the hours above VAC's carry-over on the last 1 January.
void InstallPaidHours() {
    const int today = static_cast<int>(rtl::Date());
    std::vector<DriverEmployee> employees;
    for (int e = 1; e <= AcrlCommitGroup::kMaxEmployees + 5; ++e)
        employees.push_back({"P" + std::to_string(100 + e), today - 800});
    DriverSetup setup;
    setup.today = today;
    setup.payNonUsedHours = true;
    InstallDriverFixture(employees, setup);
}

// The recalculation child under `root`, killed at its commit `killAt` (0: never); its exit.
testsupport::Ended RunChild(const testsupport::TempRoot& root, int killAt) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    child.setProcessEnvironment(environment);
    child.start(ACRL_RECALC_CHILD, {QString::fromStdString(root.Path()), QString::number(killAt)});
    return testsupport::WaitForEnd(child, 300000);
}

TEST(Vm8800KillTest, ARunWithPaidHoursKilledAtEachCommitLeavesEveryEmployeeWhollyBeforeOrAfterIt) {
    std::map<std::string, std::vector<std::string>> before, after;
    {
        testsupport::TempRoot root;
        InstallPaidHours();
        before = RowsByEmployee();
        const testsupport::Ended ended = RunChild(root, 0);
        ASSERT_EQ(ended.exitCode, 0) << ended.errors;
        after = RowsByEmployee();
    }
    int paidEmployees = 0;
    for (const auto& [empNo, rows] : after) paidEmployees += CountContaining(rows, "ACCRUAL: Pay non-used VAC.") > 0;
    ASSERT_EQ(paidEmployees, AcrlCommitGroup::kMaxEmployees + 5) << "every employee has hours paid";

    int killed = 0;
    for (int commit = 1;; ++commit) {
        SCOPED_TRACE("killed at commit " + std::to_string(commit));
        testsupport::TempRoot root;
        InstallPaidHours();
        const testsupport::Ended ended = RunChild(root, commit);
        if (ended.exitCode == 0) break;  // the run made fewer commits
        ASSERT_EQ(ended.exitCode, -1) << ended.errors;
        ++killed;
        const auto left = RowsByEmployee();
        int whollyAfter = 0;
        for (const auto& [empNo, rows] : after) {
            const auto found = left.find(empNo);
            const std::vector<std::string> now = found == left.end() ? std::vector<std::string>{} : found->second;
            const auto was = before.find(empNo);
            const bool asBefore = now == (was == before.end() ? std::vector<std::string>{} : was->second);
            const bool asAfter = now == rows;
            EXPECT_TRUE(asBefore || asAfter) << empNo << " is partly written";
            whollyAfter += asAfter;
        }
        // The groups before the killed one are committed, the killed one's employees are not.
        EXPECT_LT(whollyAfter, AcrlCommitGroup::kMaxEmployees + 5);
        if (commit > 1) {
            EXPECT_GT(whollyAfter, 0);
        }
    }
    EXPECT_GE(killed, 2) << "more employees than one group takes make at least two commits";
}

// A run of some seconds on few employees with long histories (about 16 years of weekday hours each).
constexpr int kLongRunEmployees = 40;
constexpr int kLongRunDays = 6000;

// Another workstation (this test's process) writes rows into the run's history file, one every 100 ms from
// the run's start to its end. The run's groups keep the file locked for half a second and a commit at most,
// and the engine's wait tries again every millisecond, so each write gets in at the end of the group it met:
// no write waits anywhere near the engine's busy time-out (5 s, after which it would fail with status 85),
// and the run ends as usual.
TEST(Vm8800WriterWaitTest, AWriterElsewhereWaitsForOneGroupAtMostDuringARun) {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    constexpr auto kGenerous = milliseconds(2500);  // half the busy time-out
    testsupport::TempRoot root;
    // The run lasts longer than the wait allowed below: a run that kept the file locked throughout fails.
    const int today = static_cast<int>(rtl::Date());
    std::vector<DriverEmployee> employees;
    for (int e = 1; e <= kLongRunEmployees; ++e)
        employees.push_back({"W" + std::to_string(100 + e), today - kLongRunDays});
    DriverSetup setup;
    setup.today = today;
    setup.hourDays = kLongRunDays;
    InstallDriverFixture(employees, setup);
    auto process = StartRecalc(root);
    ASSERT_TRUE(WaitForLogLine(root, "I11000 Starting accrual calculations."));
    db::TtbTable history;
    history.SetDatabaseName("Time & Attendance");
    history.SetTableName("ACCRUAL_HISTORY");
    history.Open();
    steady_clock::duration longest{};
    int written = 0;
    while (process->state() == QProcess::Running) {
        const auto start = steady_clock::now();
        history.Append();
        history.FieldByName("EmpNo")->SetAsString("ELSEWHERE");
        history.FieldByName("HISTComments")->SetAsString("write " + std::to_string(written));
        ASSERT_NO_THROW(history.Post()) << "write " << written;
        longest = std::max(longest, steady_clock::now() - start);
        ++written;
        if (process->waitForFinished(100)) break;
    }
    history.Close();
    RunToTheEnd(*process);
    const auto waited = std::chrono::duration_cast<milliseconds>(longest).count();
    RecordProperty("longest_wait_ms", static_cast<int>(waited));
    std::printf("%d writes during the run, the longest waited %lld ms\n", written, static_cast<long long>(waited));
    EXPECT_GE(written, 3) << "the run ended before the writes were done";
    EXPECT_LT(longest, kGenerous) << waited << " ms";
    EXPECT_EQ(CountContaining(SortedRows("ACCRUAL_HISTORY"), "ELSEWHERE"), written);
}

}  // namespace
}  // namespace accruals::testing
