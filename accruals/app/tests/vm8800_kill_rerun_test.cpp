// The unattended recalculation of the demo installation killed part-way and run again, as a scheduler runs it
// (no display; the second run takes over the writer flag the killed one left set): the balances and history
// rows equal those of one clean run.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "accruals/app/tests/AcrlDriverFixture.h"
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
    ASSERT_TRUE(process.waitForFinished(300000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void InstallDemo() {
    fixture::Installation installation;
    fixture::WriteDemoData(installation, {12, 365});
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
    // Killed while it calculates: the employees before are committed, the one under way is rolled back.
    ASSERT_TRUE(WaitForLogLine(root, "#0000001004 Finished accrual calculations."));
    ASSERT_EQ(process->state(), QProcess::Running) << "the run ended before it could be killed";
    process->kill();
    ASSERT_TRUE(process->waitForFinished(30000));
    EXPECT_EQ(CountContaining(LogLines(root), "I12300"), 0) << "the killed run did not finish";
    // The killed run's flag is still set; its lock died with it, so the rerun takes the flag over.
    auto rerun = StartRecalc(root);
    RunToTheEnd(*rerun);
    EXPECT_EQ(CountContaining(LogLines(root), "W12404"), 1);
    EXPECT_EQ(SortedRows("ACCRUAL_DETAIL"), balances);
    EXPECT_EQ(SortedRows("ACCRUAL_HISTORY"), history);
}

}  // namespace
}  // namespace accruals::testing
