// The unattended recalculation of the demo installation killed part-way and run again, as a scheduler runs it
// (no display; the second run takes over the writer flag the killed one left set): the balances and history
// rows equal those of one clean run.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDeadlineTimer>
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

// Waits, on the log folder's changes, until a line of the day's log holds `text`; false after the deadline.
bool WaitForLogLine(const testsupport::TempRoot& root, const std::string& text) {
    const std::string folder = root.File("drive_c/APPS/HORALIS/LOGS");
    std::filesystem::create_directories(folder);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return false;
    inotify_add_watch(watch, folder.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE);
    const QDeadlineTimer deadline(120000);
    bool found = false;
    while (!found && !deadline.hasExpired()) {
        found = CountContaining(LogLines(root), text) > 0;
        if (found) break;
        pollfd descriptor{watch, POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
        char events[4096];
        while (read(watch, events, sizeof events) > 0) {
        }
    }
    close(watch);
    return found;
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
