// The recalculation's group commit over one small table: when a group commits (its employee count, the time
// since it opened, the time the next employee would likely take it past, the run's end), an employee whose calculation
// fails is undone alone while the employees before it in the group are kept, and a group's log lines reach the file
// only once its rows are committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "accruals/engine/AcrlCommitGroup.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "platform/db/TField.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

namespace fs = std::filesystem;

class AcrlCommitGroupTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = {fixture::Catalogue::Instance().Table("ACCRUAL_PREVIOUS")};
        { fixture::Installation installation(options); }
        fs::create_directories(win::MapPath("C:\\ACRDATA\\LOGS"));
        log.SetLogPrefix("ACRL");
        // The run's client; the reader below is another one and sees committed rows only.
        rows.SetSessionName("Run");
        for (db::TtbTable* table : {&rows, &reader}) {
            table->SetDatabaseName("Time & Attendance");
            table->SetTableName("ACCRUAL_PREVIOUS");
            table->Open();
        }
    }

    // One employee's calculation: its row, then the line that says it is done.
    void Calculate(int employee) {
        rows.Append();
        rows.FieldByName("EmpNo")->SetAsString(std::to_string(employee));
        rows.Post();
        log.AddEntry('I', 12200, "#" + std::to_string(employee) + " Finished accrual calculations.");
    }

    int CommittedRows() {
        reader.Refresh();
        int n = 0;
        for (reader.First(); !reader.Eof(); reader.Next()) ++n;
        return n;
    }
    // The log's lines that hold `what`.
    int LoggedLines(const std::string& what = "Finished") {
        const fs::path file = root.File("drive_c/ACRDATA/LOGS/" +
                                        fs::path(win::MapPath(log.LogFileName(rtl::Now()))).filename().string());
        if (!fs::exists(file)) return 0;
        const std::string text = root.ReadFile("drive_c/ACRDATA/LOGS/" + file.filename().string());
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    db::TtbTable rows, reader;
    AcrlLogWriter log{"C:\\ACRDATA"};
    int64_t now = 0;  // the group's clock, in milliseconds
    AcrlCommitGroup::Clock clock = [this] { return now; };
};

struct BoundCase {
    const char* name;
    int employees;
    int64_t millisecondsEach;  // one employee's calculation
    // From the end of the first employee of a pair on, the group has committed the rows of the second many.
    std::vector<std::pair<int, int>> committed;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

class AcrlCommitGroupBoundTest : public AcrlCommitGroupTest, public ::testing::WithParamInterface<BoundCase> {};

// After each employee, the rows and the log lines stand where the last commit left them; the run's end
// commits the rest.
TEST_P(AcrlCommitGroupBoundTest, TheGroupCommitsAtItsBoundAndTheLogFollowsTheCommits) {
    const BoundCase& c = GetParam();
    AcrlCommitGroup group(*rows.Database(), &log, clock);
    int committed = 0;
    for (int e = 1; e <= c.employees; ++e) {
        group.BeginEmployee(std::to_string(e));
        Calculate(e);
        now += c.millisecondsEach;
        group.EndEmployee();
        for (const auto& [employee, rowsCommitted] : c.committed)
            if (employee == e) committed = rowsCommitted;
        ASSERT_EQ(CommittedRows(), committed) << "after employee " << e;
        ASSERT_EQ(LoggedLines(), committed) << "after employee " << e;
    }
    group.Commit();
    EXPECT_FALSE(group.Open());
    EXPECT_EQ(CommittedRows(), c.employees);
    EXPECT_EQ(LoggedLines(), c.employees);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, AcrlCommitGroupBoundTest,
    ::testing::Values(BoundCase{"EmployeeCount", 120, 0, {{50, 50}, {100, 100}}},
                      // The third employee would end the group past its time: the group
                      // commits before it starts.
                      BoundCase{"TimeTheNextEmployeeWouldTake", 10, 200, {{3, 2}, {5, 4}, {7, 6}, {9, 8}}},
                      BoundCase{"OneSlowEmployee", 3, 700, {{1, 1}, {2, 2}, {3, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A check before the commit that raises (the writer's lock was lost) rolls the whole group back: no row and no
// line of it is kept, and the error goes on.
TEST_F(AcrlCommitGroupTest, AGroupWhoseCheckRaisesCommitsNothing) {
    AcrlCommitGroup group(*rows.Database(), &log, clock);
    int checks = 0;
    group.CheckBeforeCommit([&checks] {
        if (++checks == 2) throw std::runtime_error("the lock was lost");
    });
    group.BeginEmployee("1");
    Calculate(1);
    group.EndEmployee();
    group.Commit();
    EXPECT_EQ(CommittedRows(), 1);
    group.BeginEmployee("2");
    Calculate(2);
    group.EndEmployee();
    EXPECT_THROW(group.Commit(), std::runtime_error);
    EXPECT_FALSE(group.Open());
    EXPECT_EQ(CommittedRows(), 1);
    EXPECT_EQ(LoggedLines(), 1);
    EXPECT_EQ(LoggedLines("E12203 #2 was not saved: the lock was lost. The employee is left as before the run."), 1);
}

// The undo of a failed employee fails (the transaction was lost under it): nothing of the group is kept, and
// the log says so of each of its employees instead of the finished lines of those before it; the failed
// employee's own error line stays. The next employee opens a new group.
TEST_F(AcrlCommitGroupTest, AnUndoThatFailsLogsEachEmployeeOfTheGroupAsNotSaved) {
    AcrlCommitGroup group(*rows.Database(), &log, clock);
    for (int e = 1; e <= 2; ++e) {
        group.BeginEmployee(std::to_string(e));
        Calculate(e);
        group.EndEmployee();
    }
    group.BeginEmployee("3");
    rows.Append();
    rows.FieldByName("EmpNo")->SetAsString("3");
    rows.Post();
    log.AddEntry('E', 12001, "#3 the write failed");
    rows.Database()->Rollback();
    EXPECT_EQ(group.FailEmployee(), 2);
    EXPECT_FALSE(group.Open());
    EXPECT_EQ(CommittedRows(), 0);
    EXPECT_EQ(LoggedLines(), 0);
    EXPECT_EQ(LoggedLines("E12001 #3 the write failed"), 1);
    for (const char* empNo : {"1", "2", "3"})
        EXPECT_EQ(LoggedLines("E12203 #" + std::string(empNo) +
                              " was not saved: the undo of employee #3 failed (Btrieve Status "),
                  1)
            << empNo;
    EXPECT_EQ(LoggedLines("rows of its group of 3 employee(s) were rolled back. The employee is left as before"), 3);

    group.BeginEmployee("4");
    Calculate(4);
    group.EndEmployee();
    group.Commit();
    EXPECT_EQ(CommittedRows(), 1);
    EXPECT_EQ(LoggedLines(), 1);
}

// An employee whose calculation fails leaves no row; the employees before it in its group are committed with
// their lines, and the next employee opens a new group. A group never closed (a run that dies) keeps nothing.
TEST_F(AcrlCommitGroupTest, AFailedEmployeeIsUndoneAloneAndAGroupNeverClosedKeepsNothing) {
    {
        AcrlCommitGroup group(*rows.Database(), &log, clock);
        try {
            for (int e = 1; e <= 3; ++e) {
                group.BeginEmployee(std::to_string(e));
                try {
                    if (e == 3) {
                        rows.Append();
                        rows.FieldByName("EmpNo")->SetAsString("3");
                        rows.Post();
                        throw std::runtime_error("a table error");
                    }
                    Calculate(e);
                } catch (...) {
                    group.FailEmployee();
                    throw;
                }
                group.EndEmployee();
            }
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(group.Open());
        EXPECT_EQ(CommittedRows(), 2);
        EXPECT_EQ(LoggedLines(), 2);
        reader.First();
        EXPECT_EQ(reader.FieldByName("EmpNo")->AsString(), "1");

        group.BeginEmployee("4");
        Calculate(4);
        group.EndEmployee();
        group.Commit();
        EXPECT_EQ(CommittedRows(), 3);
    }
    {
        AcrlCommitGroup group(*rows.Database(), &log, clock);
        group.BeginEmployee("5");
        Calculate(5);
        group.EndEmployee();
        EXPECT_TRUE(group.Open());
    }
    EXPECT_EQ(CommittedRows(), 3);
    EXPECT_EQ(LoggedLines(), 3);
    EXPECT_FALSE(rows.Database()->InTransaction());
}

}  // namespace
}  // namespace accruals
