// The recalculation request after a save: Lock.INI of the programs' home taken exclusively (waiting while
// another process holds it), the recalculation program run once when the marker file is there, the lock
// released; a missing or vanishing lock file and a program that cannot start are reported.
#include "schedule/grid/Recalculation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <sstream>

#include "platform/db/TtbTable.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/IniFile.h"
#include "schedule/Schedule.h"
#include "schedule/grid/DaySet.h"
#include "schedule/grid/ScheduleLoader.h"
#include "schedule/grid/ScheduleSaver.h"
#include "schedule/tests/ScheduleFixture.h"

namespace schedule {
namespace {

namespace fs = std::filesystem;

// FolderFile adds a backslash only when the folder has none at its end. A bare drive such as "C:"
// gets none, and an empty folder yields just the name.
TEST(FolderFileTest, OneBackslashBetweenFolderAndName) {
    EXPECT_EQ("C:\\APPS\\HORALIS\\Lock.INI", FolderFile("C:\\APPS\\HORALIS", "Lock.INI"));
    EXPECT_EQ("C:\\APPS\\HORALIS\\Lock.INI", FolderFile("C:\\APPS\\HORALIS\\", "Lock.INI"));
    EXPECT_EQ("C:Lock.INI", FolderFile("C:", "Lock.INI"));
    EXPECT_EQ("Lock.INI", FolderFile("", "Lock.INI"));
}

class RecalculationTest : public scheduletest::ScheduleTest {
protected:
    void SetUp() override { OpenData(); }
    // If a test left the helper running, closing its input lets it release the lock. Waiting up to
    // 10 seconds keeps it from outliving the test.
    void TearDown() override {
        if (holder_ && holder_->state() != QProcess::NotRunning) {
            holder_->closeWriteChannel();
            holder_->waitForFinished(10000);
        }
    }

    // Paths inside the programs' home under the temporary root.
    std::string Home(const std::string& name) const { return root.File("drive_c/APPS/HORALIS/PROGRAMS/" + name); }
    std::string LockPath() const { return Home("Lock.INI"); }
    // The lock counts as free when it can be opened exclusively for reading.
    bool LockFree() const { return win::ExclusiveFile::Open(LockPath(), win::ShareOpenMode::Read) != nullptr; }

    // Another process takes the lock and keeps it until Release.
    void HoldLock() {
        // Starts the helper process on the lock path and waits up to 30 seconds for it to report
        // "held". On a timeout the helper's error output is shown. Then the test confirms the lock
        // is taken.
        holder_ = std::make_unique<QProcess>();
        holder_->start(QCoreApplication::applicationDirPath() + "/schedule_lock_holder",
                       {QString::fromStdString(LockPath())});
        ASSERT_TRUE(holder_->waitForReadyRead(30000)) << holder_->readAllStandardError().toStdString();
        ASSERT_EQ("held", holder_->readLine().trimmed().toStdString());
        ASSERT_FALSE(LockFree());
    }
    // Closing the helper's input is the signal it waits for before letting go of the lock.
    void Release() { holder_->closeWriteChannel(); }

    std::vector<std::string> RunLog() const {
        std::vector<std::string> lines;
        std::istringstream in(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/standins.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // One changed day saved, as the save does before it asks for the recalculation.
    void SaveOneChangedDay() {
        // Loads employee E1's schedule for 2026-12-07 alone and gives it a REG shift from minute
        // 420 to minute 900 (07:00 to 15:00). Exactly one changed day must be written.
        TDaySet days;
        const int date = Day(2026, 12, 7);
        LoadScheduleDays({"E1"}, date, date, days);
        TShiftRecord shift = TShiftRecord::Empty();
        shift.EmpNo = "E1";
        shift.SchDate = date;
        shift.PayCode = "REG";
        shift.StdStartTime = 420;
        shift.StdEndTime = 900;
        days.Find("E1", date)->SetShift(shift, 0);
        ASSERT_EQ(1, WriteChangedDays(days));
    }

    std::unique_ptr<QProcess> holder_;
};

TEST_F(RecalculationTest, WaitsWhileAnotherProcessHoldsTheLockThenRunsTheRecalculationOnce) {
    // Both the VM7740 marker file in the home and the VM5560 program on drive D must exist for a
    // run to happen.
    ASSERT_TRUE(fs::exists(Home("VM7740")));
    ASSERT_TRUE(fs::exists(root.File("drive_d/apps/horalis/VM5560")));
    SaveOneChangedDay();
    HoldLock();
    int busyProbes = 0;
    bool heldDuringRun = false;
    TRecalculationHooks hooks;
    // The first busy probe releases the helper's lock. The request therefore waits at least one
    // probe and then takes the lock itself.
    hooks.OnBusyProbe = [&] {
        if (busyProbes++ == 0) Release();
    };
    // Checked from outside while the request holds the lock, so a lock that was never taken would
    // be caught here.
    hooks.OnLockHeld = [&] { heldDuringRun = !LockFree(); };

    const TRecalculationResult result = RequestRecalculation(hooks);
    EXPECT_EQ(TRecalculationOutcome::Ran, result.Outcome);
    EXPECT_EQ("", result.Message);
    EXPECT_GE(busyProbes, 1);
    EXPECT_TRUE(heldDuringRun);
    EXPECT_TRUE(LockFree());
    // The stand-in ran once and took the employee-day's two calculation points.
    const std::vector<std::string> log = RunLog();
    ASSERT_EQ(1u, log.size());
    // The log line starts with the program name followed by a tab.
    EXPECT_EQ(0u, log[0].find("VM5560\t"));
    EXPECT_NE(std::string::npos, log[0].find("2 calculation points removed")) << log[0];
}

// With the marker file gone the outcome is NotRun. The lock is still taken and released, and
// nothing is logged.
TEST_F(RecalculationTest, WithoutTheMarkerFileTheLockIsTakenAndReleasedAndNothingRuns) {
    fs::remove(Home("VM7740"));
    SaveOneChangedDay();
    bool held = false;
    TRecalculationHooks hooks;
    hooks.OnLockHeld = [&] { held = !LockFree(); };
    EXPECT_EQ(TRecalculationOutcome::NotRun, RequestRecalculation(hooks).Outcome);
    EXPECT_TRUE(held);
    EXPECT_TRUE(LockFree());
    EXPECT_TRUE(RunLog().empty());
}

TEST_F(RecalculationTest, AMissingOrVanishingLockFileIsReportedAndNothingRuns) {
    HoldLock();
    TRecalculationHooks hooks;
    // The lock file vanishes while the request waits for it.
    hooks.OnBusyProbe = [&] { fs::remove(LockPath()); };
    TRecalculationResult result = RequestRecalculation(hooks);
    EXPECT_EQ(TRecalculationOutcome::LockMissing, result.Outcome);
    EXPECT_EQ("LOCK.INI could not be found, please contact your Horalis dealer for \r\nsupport.", result.Message);

    // The second request runs with no hooks after the file is already gone, and gets the same
    // outcome and the kLockFileMissingText message.
    result = RequestRecalculation();
    EXPECT_EQ(TRecalculationOutcome::LockMissing, result.Outcome);
    EXPECT_EQ(kLockFileMissingText, result.Message);
    EXPECT_TRUE(RunLog().empty());
}

TEST_F(RecalculationTest, TheProgramComesFromTheSettingAndAFailedStartIsReportedWithTheLockReleased) {
    // The [Recalculation] Program setting in VM3370.INI chooses the program to start. A missing
    // program gives StartFailed, with a message that begins with its path, and the lock is
    // released.
    win::TIniFile("VM3370.INI").WriteString("Recalculation", "Program", "D:\\apps\\missing\\VM5560.EXE");
    const TRecalculationResult result = RequestRecalculation();
    EXPECT_EQ(TRecalculationOutcome::StartFailed, result.Outcome);
    EXPECT_EQ(0u, result.Message.find("The recalculation program D:\\apps\\missing\\VM5560.EXE could not be started."))
        << result.Message;
    EXPECT_TRUE(LockFree());
    EXPECT_TRUE(RunLog().empty());

    // A trailing backslash in the home folder names the same lock file.
    win::TIniFile("ODBC.INI").WriteString("Time & Attendance", "DataDirectory2", "C:\\APPS\\HORALIS\\PROGRAMS\\");
    win::TIniFile("VM3370.INI").WriteString("Recalculation", "Program", "D:\\apps\\horalis\\VM5560.EXE");
    EXPECT_EQ(TRecalculationOutcome::Ran, RequestRecalculation().Outcome);
    EXPECT_EQ(1u, RunLog().size());
}

}  // namespace
}  // namespace schedule
