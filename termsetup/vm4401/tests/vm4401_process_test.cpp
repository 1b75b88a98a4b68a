// VM4401 as the suite menu and the poller start it: the built program as a child process on a small
// installation, under the offscreen platform. With "P" its window is found through the window directory
// and closed with WM_CLOSE; without "P" it is refused, and a command line it does not take is refused with one
// line; a second start leaves the first running.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>

#include "platform/testing/ProgramProcess.h"
#include "platform/win/TopLevelWindows.h"
#include "termsetup/vm4401/tests/Vm4401Fixture.h"

namespace termsetup::testing {
namespace {

constexpr const char* kTitle = "Employee Terminal Info";

using testsupport::Ended;

class Vm4401ProcessTest : public Vm4401Test {
protected:
    void SetUp() override {
        Vm4401Test::SetUp();
        AddTemplate("E1", 1, 0, 0);
        Commit();
    }

    // Started as the suite menu starts it, with the offscreen platform standing for a display.
    std::unique_ptr<QProcess> Start(const QStringList& arguments) const {
        return testsupport::StartProgram(root, "VM4401", arguments, testsupport::Display::Offscreen);
    }
    static Ended Wait(QProcess& process) { return testsupport::WaitForEnd(process); }
    // The window once the child shows it; 0 when it ended or never showed one.
    static win::HWND WaitForWindow(QProcess& process) {
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
            if (const win::HWND window = win::FindWindow("TfrmHandTemp", kTitle)) return window;
            if (process.state() == QProcess::NotRunning) break;
            process.waitForFinished(50);
        }
        return 0;
    }
};

TEST_F(Vm4401ProcessTest, StartedWithPShowsTheWindowAndEndsOnClose) {
    auto editor = Start({"P"});
    const win::HWND window = WaitForWindow(*editor);
    ASSERT_NE(window, 0u) << editor->readAllStandardError().toStdString();
    EXPECT_NE(win::FindWindow("TApplication", kTitle), 0u);
    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    const Ended ended = Wait(*editor);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    // Nothing of Qt's own comments on the offscreen platform (no run-time folder, window operations).
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(win::FindWindow("TfrmHandTemp", kTitle), 0u);
}

TEST_F(Vm4401ProcessTest, WithoutPTheStartIsRefused) {
    for (const QStringList& arguments : {QStringList{}, QStringList{"X"}, QStringList{"X", "P"}}) {
        auto editor = Start(arguments);
        const Ended ended = Wait(*editor);
        EXPECT_EQ(ended.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_NE(ended.errors.find("Access Denied.\nYou must execute this program\nunder the Horalis Menu."),
                  std::string::npos)
            << ended.errors;
    }
}

// A keyword in the wrong letter case, wherever it stands, or a word after "P": one line, status 1, no window,
// with a display or without one.
TEST_F(Vm4401ProcessTest, ACommandLineItDoesNotTakeIsRefusedWithItsLine) {
    const struct {
        QStringList arguments;
        std::string errors;
    } cases[] = {
        {{"p"}, "VM4401: keyword \"p\" not recognised (keywords are case-sensitive: P); nothing was run\n"},
        {{"X", "p"}, "VM4401: keyword \"p\" not recognised (keywords are case-sensitive: P); nothing was run\n"},
        {{"P", "extra"}, "VM4401: parameter \"extra\" not recognised (the command line is P); nothing was run\n"},
    };
    for (const auto& c : cases)
        for (const testsupport::Display display : {testsupport::Display::None, testsupport::Display::Offscreen}) {
            auto editor = testsupport::StartProgram(root, "VM4401", c.arguments, display);
            const Ended ended = Wait(*editor);
            EXPECT_EQ(ended.exitCode, 1) << c.arguments.join(' ').toStdString();
            EXPECT_EQ(ended.errors, c.errors);
        }
    // Without "P" first and without a display nobody would see the launch guard's box: one line instead.
    const std::string denied = ", not P (you must execute this program under the Horalis Menu); nothing was run\n";
    const struct {
        QStringList arguments;
        std::string errors;
    } headless[] = {
        {{"X"}, "VM4401: Access Denied: the first parameter is \"X\"" + denied},
        {{}, "VM4401: Access Denied: no parameter" + denied},
    };
    for (const auto& c : headless) {
        auto editor = testsupport::StartProgram(root, "VM4401", c.arguments, testsupport::Display::None);
        const Ended ended = Wait(*editor);
        EXPECT_EQ(ended.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(ended.errors, c.errors);
    }
    EXPECT_EQ(win::FindWindow("TfrmHandTemp", kTitle), 0u);
}

TEST_F(Vm4401ProcessTest, WithoutADisplayTheStartEndsWithOneLine) {
    auto editor = testsupport::StartProgram(root, "VM4401", {"P"}, testsupport::Display::None);
    const Ended ended = Wait(*editor);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_NE(ended.errors.find("VM4401"), std::string::npos) << ended.errors;
    EXPECT_EQ(win::FindWindow("TfrmHandTemp", kTitle), 0u);
}

TEST_F(Vm4401ProcessTest, ASecondStartEndsAndLeavesTheFirstRunning) {
    auto first = Start({"P"});
    const win::HWND window = WaitForWindow(*first);
    ASSERT_NE(window, 0u) << first->readAllStandardError().toStdString();
    for (const QStringList& arguments : {QStringList{"P"}, QStringList{}}) {
        auto second = Start(arguments);
        const Ended ended = Wait(*second);
        EXPECT_EQ(ended.exitCode, 0) << ended.errors;
        EXPECT_EQ(ended.errors.find("Access Denied"), std::string::npos) << ended.errors;
        EXPECT_EQ(first->state(), QProcess::Running);
        EXPECT_EQ(win::FindWindow("TfrmHandTemp", kTitle), window);
    }
    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    EXPECT_EQ(Wait(*first).exitCode, 0);
}

}  // namespace
}  // namespace termsetup::testing
