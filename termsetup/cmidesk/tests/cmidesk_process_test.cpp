// CmiDesk as the poller starts it: the built program run as a child process on a small installation, with
// "L" and a golden application file or a missing one, found through the window directory and closed with
// WM_CLOSE; a second instance ends at once and leaves the first running; without a display it does not start.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>

#include "platform/testing/CommandLineDocs.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/TopLevelWindows.h"
#include "shared/cmi/tests/CmiGoldenFiles.h"
#include "termsetup/cmidesk/CmiDeskDefaults.h"
#include "termsetup/cmidesk/tests/CmiDeskFixture.h"

namespace termsetup::testing {
namespace {

using testsupport::Ended;

class CmiDeskProcessTest : public testsupport::RootTest {
protected:
    void SetUp() override { InstallCmiDesk({}); }

    // Started with the offscreen platform standing for a display.
    std::unique_ptr<QProcess> Start(const QStringList& arguments) const {
        return testsupport::StartProgram(root, "CmiDesk", arguments, testsupport::Display::Offscreen);
    }
    static Ended Wait(QProcess& process) { return testsupport::WaitForEnd(process, 60000); }
    // The editor's window once the child shows it; 0 when it ended or never showed one.
    static win::HWND WaitForWindow(QProcess& process) {
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
            if (const win::HWND window = win::FindWindow("TfrmCmiDesk", "CMI Desk")) return window;
            if (process.state() == QProcess::NotRunning) break;
            process.waitForFinished(50);
        }
        return 0;
    }
};

TEST_F(CmiDeskProcessTest, StartsWithAFileIsFoundAndEndsOnClose) {
    auto editor = Start({"L", QString::fromStdString(cmi::testing::GoldenPath("case_r.cmi"))});
    const win::HWND window = WaitForWindow(*editor);
    ASSERT_NE(window, 0u) << editor->readAllStandardError().toStdString();
    EXPECT_NE(win::FindWindow("TApplication", "CMI Desk"), 0u);

    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    const Ended ended = Wait(*editor);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    // Nothing of Qt's own comments on the offscreen platform (no run-time folder, window operations).
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(win::FindWindow("TfrmCmiDesk", "CMI Desk"), 0u);
}

// An editor nobody can see would run until killed: without a display the start ends with one line.
TEST_F(CmiDeskProcessTest, WithoutADisplayTheStartEndsWithOneLine) {
    const QString file = QString::fromStdString(cmi::testing::GoldenPath("case_r.cmi"));
    const std::string noDisplay =
        "CmiDesk: no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); an "
        "interactive start needs one\n";
    const struct {
        QStringList arguments;
        std::string errors;
    } cases[] = {
        {{}, noDisplay},
        {{"L", file}, noDisplay},
        {{"l", file}, "CmiDesk: keyword \"l\" not recognised (keywords are case-sensitive: P, L); nothing was run\n"},
        {{"L", file, "extra"},
         "CmiDesk: parameter \"extra\" not recognised (the command line is empty, P or L <file>); nothing was "
         "run\n"},
        {{"X"},
         "CmiDesk: parameter \"X\" not recognised (the command line is empty, P or L <file>); nothing was run\n"},
        {{"L"},
         "CmiDesk: parameter <file> missing after \"L\" (the command line is empty, P or L <file>); nothing was "
         "run\n"},
    };
    for (const auto& c : cases) {
        auto editor = testsupport::StartProgram(root, "CmiDesk", c.arguments, testsupport::Display::None);
        const Ended ended = Wait(*editor);
        EXPECT_EQ(ended.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(ended.errors, c.errors);
    }
    EXPECT_EQ(win::FindWindow("TApplication", "CMI Desk"), 0u);
}

TEST_F(CmiDeskProcessTest, AMissingFileIsReportedOnStandardErrorAndTheEditorStays) {
    const std::string missing = root.File("drive_c/APPS/HORALIS/PROGRAMS/gone.cmi");
    auto editor = Start({"L", QString::fromStdString(missing)});
    const win::HWND window = WaitForWindow(*editor);
    ASSERT_NE(window, 0u) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    const Ended ended = Wait(*editor);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    EXPECT_NE(ended.errors.find("Cannot open file \"" + missing + "\". The system cannot find the file specified."),
              std::string::npos)
        << ended.errors;
}

TEST_F(CmiDeskProcessTest, ASecondInstanceEndsAndLeavesTheFirstRunning) {
    auto first = Start({});
    const win::HWND window = WaitForWindow(*first);
    ASSERT_NE(window, 0u) << first->readAllStandardError().toStdString();

    auto second = Start({"L", QString::fromStdString(cmi::testing::GoldenPath("defaults.cmi"))});
    const Ended secondEnded = Wait(*second);
    EXPECT_EQ(secondEnded.exitCode, 0) << secondEnded.errors;
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(win::FindWindow("TfrmCmiDesk", "CMI Desk"), window);

    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    EXPECT_EQ(Wait(*first).exitCode, 0);
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(CmiDeskCommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    testsupport::ExpectCommandLinesDocumented("CmiDesk", termsetup::CmiDeskCommandLines().Forms(), "cmidesk.md");
}

}  // namespace
}  // namespace termsetup::testing
