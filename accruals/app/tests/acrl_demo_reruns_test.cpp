// Recalculations of the demo installation (40 employees, a year of hours, the three demo policies), as
// "&Update Accruals To Today" runs them: any number of runs on the same day, and a run cut short after some
// employees followed by a run the same day, leave exactly the balances and history rows of one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

// Every row of a table, its fields joined, in a stable order.
std::vector<std::string> Dump(const std::string& table) {
    db::TtbTable t;
    t.SetDatabaseName("Time & Attendance");
    t.SetTableName(table);
    t.Open();
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string row;
        for (int i = 0; i < t.FieldCount(); ++i) row += t.Fields(i)->AsString() + "|";
        rows.push_back(row);
    }
    t.Close();
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct Snapshot {
    std::vector<std::string> balances, history;
};

Snapshot Take() { return {Dump("ACCRUAL_DETAIL"), Dump("ACCRUAL_HISTORY")}; }

// One "&Update Accruals To Today" run of a fresh program. lastEmployee: the run ends after that employee, as a
// run stopped or killed there leaves the tables (each employee's rows commit together).
void Run(const std::string& lastEmployee = "") {
    AccrualProgram program;
    TfrmAccruals frame(program);
    frame.SetUnattendedRun(true);
    frame.SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().Writer().SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().SetLogPrefix("ACRL");
    program.Lib().EnsureAccrualEmpTable();
    program.Lib().BuildEmployeeWorkingSet(frame.RestrictionList());
    if (!lastEmployee.empty()) {
        program.dm.tblEmpMaster.SetFilter("EmpNo <= '" + lastEmployee + "'");
        program.dm.tblEmpMaster.SetFiltered(true);
    }
    TfrmAcrlCalc::UpdateAccrualsToToday(program.CalcRun());
}

// A fresh demo installation in a root of its own, the runs made on it, and what each run left.
std::vector<Snapshot> OnDemo(const std::vector<std::string>& runs) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    std::vector<Snapshot> snapshots;
    for (const std::string& lastEmployee : runs) {
        Run(lastEmployee);
        snapshots.push_back(Take());
    }
    return snapshots;
}

class DemoRerunTest : public ::testing::Test {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 14) + 0.4};
    rtl::ClockOverride clockOverride{clock};
};

// Among the demo's employees, 0000001001 (salaried, years past hire) shows the shape that went wrong: a rule
// that awards three times a year, maximum carry-over cuts and hours taken after the last award of the year.
TEST_F(DemoRerunTest, SameDayRunsAndARunAfterOneCutShortLeaveWhatOneRunLeaves) {
    const std::vector<Snapshot> runs = OnDemo({"", "", ""});
    ASSERT_FALSE(runs[0].balances.empty());
    for (std::size_t run = 1; run < runs.size(); ++run) {
        EXPECT_EQ(runs[run].balances, runs[0].balances) << "run " << run + 1;
        EXPECT_EQ(runs[run].history, runs[0].history) << "run " << run + 1;
    }
    const Snapshot resumed = OnDemo({"0000001005", ""}).back();
    EXPECT_EQ(resumed.balances, runs[0].balances);
    EXPECT_EQ(resumed.history, runs[0].history);
}

}  // namespace
}  // namespace accruals::testing
