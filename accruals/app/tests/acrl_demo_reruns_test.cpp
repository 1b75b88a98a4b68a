// Recalculations of the demo installation (40 employees, a year of hours, the three demo policies), as
// "&Update Accruals To Today" runs them: any number of runs on the same day leave exactly the balances and
// history rows of one run (a run killed part-way and run again: vm8800_kill_rerun_test.cpp).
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
#include "accruals/app/tests/AcrlDriverFixture.h"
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

struct Snapshot {
    std::vector<std::string> balances, history;
};

Snapshot Take() { return {SortedRows("ACCRUAL_DETAIL"), SortedRows("ACCRUAL_HISTORY")}; }

// One "&Update Accruals To Today" run of a fresh program.
void Run() {
    AccrualProgram program;
    TfrmAccruals frame(program);
    frame.SetUnattendedRun(true);
    frame.SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().Writer().SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().SetLogPrefix("ACRL");
    program.Lib().EnsureAccrualEmpTable();
    program.Lib().BuildEmployeeWorkingSet(frame.RestrictionList());
    TfrmAcrlCalc::UpdateAccrualsToToday(program.CalcRun());
}

// A fresh demo installation in a root of its own, `runs` runs made on it, and what each run left.
std::vector<Snapshot> OnDemo(int runs) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    std::vector<Snapshot> snapshots;
    for (int run = 0; run < runs; ++run) {
        Run();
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
TEST_F(DemoRerunTest, RunsOnTheSameDayLeaveWhatOneRunLeaves) {
    const std::vector<Snapshot> runs = OnDemo(3);
    ASSERT_FALSE(runs[0].balances.empty());
    for (std::size_t run = 1; run < runs.size(); ++run) {
        EXPECT_EQ(runs[run].balances, runs[0].balances) << "run " << run + 1;
        EXPECT_EQ(runs[run].history, runs[0].history) << "run " << run + 1;
    }
}

}  // namespace
}  // namespace accruals::testing
