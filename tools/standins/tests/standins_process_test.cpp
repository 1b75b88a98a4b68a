// The stand-ins started as processes on a fixture installation: each records its run; VM5560, started at
// the schedule editor's fixed path, removes the calculation points; the menu and "Auto Process" windows are
// found by other processes through the window directory and end on a close request.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/TtbTable.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/Processes.h"
#include "tools/standins/tests/StandinFixture.h"

namespace standins::testing {
namespace {

// Each call opens DLY_CALCPOINT of the "Time & Attendance" database anew, so the count reflects
// what the child process left.
int CalculationPoints() {
    db::TtbTable points;
    points.SetDatabaseName("Time & Attendance");
    points.SetTableName("DLY_CALCPOINT");
    points.Open();
    return points.RecordCount();
}

class RecalculationTest : public StandinTest {};

TEST_F(RecalculationTest, RunAtTheScheduleEditorsPathRemovesEveryCalculationPointAndLogsIt) {
    // Rows as the schedule editor leaves them: shifts of one day, a duplicate among them, and another employee.
    Install({"DLY_CALCPOINT", "DLY_HOUR"}, [](fixture::Installation& installation) {
        fixture::TableWriter& points = installation.Table("DLY_CALCPOINT");
        // Three rows for employee 1001 on day 46000, with shift 2 twice, plus one row for 1002,
        // make the 4 counted below.
        for (int shift : {1, 2, 2})
            points.Text("EmpNo", "0000001001").Day("CalcDate", 46000).Integer("ShiftMode", shift).Post();
        points.Text("EmpNo", "0000001002").Day("CalcDate", 46001).Integer("ShiftMode", 1).Post();
    });
    // The fixed schedule-editor path has to map to an existing file, or the run proves nothing.
    ASSERT_TRUE(std::filesystem::exists(win::MapProgramPath(fixture::kRecalculationProgram)));
    ASSERT_EQ(4, CalculationPoints());

    // Blocking returns the exit status; the duplicate row is removed with the others, leaving 0.
    EXPECT_EQ(0, win::CreateProcess(fixture::kRecalculationProgram, win::ProcessWait::Blocking));
    EXPECT_EQ(0, CalculationPoints());
    // A second run on the empty table is no error.
    EXPECT_EQ(0, win::CreateProcess(fixture::kRecalculationProgram, win::ProcessWait::Blocking));

    const std::vector<RunLine> log = RunLog();
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("VM5560", log[0].program);
    EXPECT_EQ("", log[0].arguments);
    // The time field matches IsTime's "YYYY-MM-DD hh:mm:ss" form.
    EXPECT_TRUE(IsTime(log[0].time)) << log[0].time;
    EXPECT_EQ("4 calculation points removed", log[0].note);
    EXPECT_EQ("0 calculation points removed", log[1].note);
}

TEST_F(RecalculationTest, InstallationWithoutTheTableFailsWithStatusOneAndSaysWhyInTheLog) {
    Install({"DLY_HOUR"});
    // The command line is split at the blank, so " extra" becomes the one logged argument.
    EXPECT_EQ(1,
              win::CreateProcess(std::string(fixture::kRecalculationProgram) + " extra", win::ProcessWait::Blocking));
    const std::vector<RunLine> log = RunLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("VM5560", log[0].program);
    EXPECT_EQ("extra", log[0].arguments);
    // Without DLY_CALCPOINT the run fails with status 1, and the note begins with "failed: ".
    EXPECT_EQ(0u, log[0].note.find("failed: ")) << log[0].note;
}

class WindowStandinTest : public StandinTest {};

TEST_F(WindowStandinTest, SuiteMenuIsFoundByItsTitleFromVm1000IniAndEndsOnClose) {
    Install({"SYS_ACCESS"});
    struct Case {
        const char* title;     // VM1000.ini [Menu] "title"; null removes the key
        const char* expected;  // the window's title
    };
    // With a title set, the window carries it; with the key removed, the title falls back to
    // "Horalis".
    for (const Case& c : {Case{"Horalis Demo Company", "Horalis Demo Company"}, Case{nullptr, "Horalis"}}) {
        SCOPED_TRACE(c.expected);
        ASSERT_TRUE(win::WritePrivateProfileString("Menu", "title", c.title, "VM1000.ini"));
        auto menu = Start("VM1000");
        // Waits up to 30 seconds for class AfxFrameorView with this title, and gives 0 if VM1000
        // ends first.
        const win::HWND hwnd = WaitForWindow(*menu, "AfxFrameorView", c.expected);
        ASSERT_NE(0u, hwnd) << menu->readAllStandardError().toStdString();
        EXPECT_EQ(c.expected, win::GetWindowText(hwnd));
        if (c.title) {
            // With a configured title, no second window is published under the default one.
            EXPECT_EQ(0u, win::FindWindow(nullptr, "Horalis"));
        }
        // A WM_CLOSE posted from outside ends the process with exit code 0, and the window is gone
        // afterwards.
        EXPECT_EQ(0, CloseAndWait(*menu, hwnd));
        EXPECT_FALSE(win::IsWindow(hwnd));
    }
    const std::vector<RunLine> log = RunLog();
    // The log has one line per start, two in all, each with no arguments.
    ASSERT_EQ(2u, log.size());
    for (const RunLine& line : log) {
        EXPECT_EQ("VM1000", line.program);
        EXPECT_EQ("", line.arguments);
        EXPECT_TRUE(IsTime(line.time)) << line.time;
    }
}

TEST_F(WindowStandinTest, AutoProcessWindowIsFoundByItsTitleAndEndsOnClose) {
    Install({"SYS_ACCESS"});
    // Two arguments are given, to show that the log joins them with a blank.
    auto autoProcess = Start("AutoProcess", {"A", "Nightly"});
    // A null class matches any class, so only the title identifies this window.
    const win::HWND hwnd = WaitForWindow(*autoProcess, nullptr, "Auto Process");
    ASSERT_NE(0u, hwnd) << autoProcess->readAllStandardError().toStdString();
    EXPECT_EQ(0, CloseAndWait(*autoProcess, hwnd));
    EXPECT_EQ(0u, win::FindWindow(nullptr, "Auto Process"));
    const std::vector<RunLine> log = RunLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("AutoProcess", log[0].program);
    EXPECT_EQ("A Nightly", log[0].arguments);
    EXPECT_TRUE(IsTime(log[0].time));
}

}  // namespace
}  // namespace standins::testing
