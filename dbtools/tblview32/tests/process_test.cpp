// The viewer as a process on small installations: the splash, then "TblView 32" found through the window
// directory and closed with WM_CLOSE; without aliases the error goes to standard error and the status is 1.
// And the command that sets a program's password.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "dbtools/tblview32/ViewerRules.h"
#include "dbtools/tblview32/tests/ViewerFixture.h"
#include "platform/testing/CommandLineDocs.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/win/DataAliases.h"
#include "platform/win/Registry.h"
#include "platform/win/TopLevelWindows.h"
#include "shared/password/PasswordSetting.h"

namespace tblview32::testing {
namespace {

// Every window lookup below pairs this title with a class name: TfrmMain for the main form and
// TApplication for the application window.
constexpr const char* kTitle = "TblView 32";

using ProcessTest = ViewerTest;

win::HWND WaitForWindow(QProcess& process) {
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
        if (const win::HWND window = win::FindWindow("TfrmMain", kTitle)) return window;
        if (process.state() == QProcess::NotRunning) break;
        process.waitForFinished(50);
    }
    return 0;
}

// Running AddHours and Commit first gives the viewer a committed installation to open, so it gets
// past start-up to its main form.
TEST_F(ProcessTest, ShowsTheSplashThenTheWindowAndEndsOnClose) {
    AddHours("E1", 2);
    Commit();
    auto viewer = testsupport::StartProgram(root, "tblview32", {}, testsupport::Display::Offscreen);
    bool splashSeen = false;
    win::HWND window = 0;
    // The loop polls every 20 ms for up to 60 s and stops early if the process ends. That way a
    // start-up failure reaches the assertion with its standard error instead of waiting out the
    // deadline.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired() && !window;) {
        // The || keeps splashSeen true once set, because the splash may already be gone when the
        // main window is found.
        splashSeen = splashSeen || win::FindWindow("TfrmSplash", "") != 0;
        window = win::FindWindow("TfrmMain", kTitle);
        if (viewer->state() == QProcess::NotRunning) break;
        viewer->waitForFinished(20);
    }
    // Standard error is streamed into the message, so a failed start shows why the window never
    // appeared.
    ASSERT_NE(window, 0u) << viewer->readAllStandardError().toStdString();
    EXPECT_TRUE(splashSeen);
    EXPECT_NE(win::FindWindow("TApplication", kTitle), 0u);
    // Posting WM_CLOSE lets the viewer close itself, so exit code 0 and the absent form afterwards
    // show an orderly shutdown rather than a killed process.
    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    const testsupport::Ended ended = testsupport::WaitForEnd(*viewer);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    EXPECT_EQ(win::FindWindow("TfrmMain", kTitle), 0u);
}

// The viewer takes no parameter (the suite menu's "P" aside): any other command line is refused with one line
// and status 1, a keyword in the wrong letter case named as such; no window opens, with a display or without.
TEST_F(ProcessTest, ACommandLineItDoesNotTakeIsRefusedWithItsLine) {
    Commit();
    // The cases cover three refusals. "p" is the accepted keyword in the wrong case and is named
    // as such. "P extra" has a second parameter after the accepted one. A table file name is a
    // parameter of no kind. The standard-error text of each is compared in full.
    const struct {
        QStringList arguments;
        std::string errors;
    } cases[] = {
        {{"p"}, "tblview32: keyword \"p\" not recognised (keywords are case-sensitive: P); nothing was run\n"},
        {{"P", "extra"},
         "tblview32: parameter \"extra\" not recognised (the command line is empty or P); nothing was run\n"},
        {{"f_empmst.btr"},
         "tblview32: parameter \"f_empmst.btr\" not recognised (the command line is empty or P); nothing was "
         "run\n"},
    };
    // Each case runs twice, with no display and offscreen, so the refusal must come before any
    // window is made either way. That makes six runs in all.
    for (const auto& c : cases)
        for (const testsupport::Display display : {testsupport::Display::None, testsupport::Display::Offscreen}) {
            auto viewer = testsupport::StartProgram(root, "tblview32", c.arguments, display);
            const testsupport::Ended ended = testsupport::WaitForEnd(*viewer);
            EXPECT_EQ(ended.exitCode, 1) << c.arguments.join(' ').toStdString();
            EXPECT_EQ(ended.errors, c.errors);
        }
    // This is checked once, after all six runs: none of them left a main form behind.
    EXPECT_EQ(win::FindWindow("TfrmMain", kTitle), 0u);
}

TEST_F(ProcessTest, WithoutAliasesTheErrorGoesToStandardErrorAndTheStatusIsOne) {
    Commit();
    // Deleting the aliases key leaves no database defined. The expected text shows the error is
    // raised from TfrmMain.FormShow and still ends the process with status 1.
    win::TRegistry(win::HKEY_LOCAL_MACHINE).DeleteKey(win::kAliasesKey);
    auto viewer = testsupport::StartProgram(root, "tblview32", {}, testsupport::Display::Offscreen);
    const testsupport::Ended ended = testsupport::WaitForEnd(*viewer);
    EXPECT_EQ(ended.exitCode, 1);
    // find rather than equality: the procedure line and the message must appear together,
    // separated by one newline, while other text may surround them.
    EXPECT_NE(ended.errors.find("procedure TfrmMain.FormShow(Sender: TObject);\nNo databases defined in registry"),
              std::string::npos)
        << ended.errors;
}

TEST_F(ProcessTest, SetPasswordStoresANewPasswordForEitherProgram) {
    Commit();
    // The lambda points the set-password tool at the fixture's root through HORALIS_ROOT. It
    // writes the input and closes standard input, so the tool sees the end of its input instead of
    // waiting for more.
    auto run = [&](const QStringList& arguments, const QByteArray& input) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
        tool.setProcessEnvironment(env);
        tool.start(HORALIS_SET_PASSWORD, arguments);
        tool.write(input);
        tool.closeWriteChannel();
        return testsupport::WaitForEnd(tool);
    };
    // Setting tblview32's password replaces the old one (PELORAX no longer matches) and leaves
    // VM8800's stored 2831 untouched.
    EXPECT_EQ(run({"tblview32"}, "Wide Open 7\n").exitCode, 0);
    EXPECT_TRUE(shared::IsStoredPassword(shared::kTableViewerPassword, "Wide Open 7"));
    EXPECT_FALSE(shared::IsStoredPassword(shared::kTableViewerPassword, "PELORAX"));
    EXPECT_TRUE(shared::IsStoredPassword(shared::kAccrualAdminPassword, "2831"));
    // The stored password is "adm1n", so a CRLF line ending is dropped whole, not just its line
    // feed.
    EXPECT_EQ(run({"VM8800"}, "adm1n\r\n").exitCode, 0);
    EXPECT_TRUE(shared::IsStoredPassword(shared::kAccrualAdminPassword, "adm1n"));

    // Three refused forms: no program, a program with no password setting (VM7740), and an extra
    // argument. Each exits 1 and prints the usage line.
    for (const QStringList& arguments : {QStringList{}, QStringList{"VM7740"}, QStringList{"tblview32", "x"}}) {
        const testsupport::Ended ended = run(arguments, "x\n");
        EXPECT_EQ(ended.exitCode, 1);
        EXPECT_NE(ended.errors.find("usage: set-password"), std::string::npos) << ended.errors;
    }
    // An empty line is refused with status 1, and the earlier password stays stored.
    const testsupport::Ended empty = run({"tblview32"}, "\n");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(shared::IsStoredPassword(shared::kTableViewerPassword, "Wide Open 7")) << "nothing changed";
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Tblview32CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    testsupport::ExpectCommandLinesDocumented("tblview32", tblview32::CommandLines().Forms(), "tblview32.md");
}

}  // namespace
}  // namespace tblview32::testing
