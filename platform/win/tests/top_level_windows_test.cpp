/*
 * Tests the cross-process top-level window emulation. A window published by one process is found
 * by class or title, listed, renamed and sent messages from this process or another, and its
 * record under the root's run/windows folder goes when its process ends or dies. The other process
 * is the helper program, started through ChildCommand in its "window" or "front" mode. Results
 * that arrive asynchronously are awaited with WaitUntil. PublishedWindow gives this process
 * windows of its own that record each message their handler receives.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <filesystem>
#include <vector>

#include "platform/testing/TempRoot.h"
#include "platform/win/Processes.h"
#include "platform/win/TopLevelWindows.h"
#include "platform/win/WindowDirectory.h"
#include "platform/win/tests/ChildProgram.h"

namespace {

using testsupport::RootTest;
using wintest::ChildCommand;
using wintest::WaitUntil;

// A window of this process that records what it receives.
class PublishedWindow {
public:
    // The handler captures this and appends to received, so the object must stay where it is while
    // the window is published. A zero hwnd means publishing failed, which the tests assert
    // against.
    PublishedWindow(const char* className, const char* title) {
        hwnd = win::PublishWindow(className, title, [this](const win::Message& m) { received.push_back(m); });
    }
    // Withdrawing on destruction keeps messages from reaching the handler of a destroyed object;
    // posts to a withdrawn handle fail.
    ~PublishedWindow() { win::WithdrawWindow(hwnd); }

    win::HWND hwnd = 0;
    std::vector<win::Message> received;
};

class WindowsTest : public RootTest {
protected:
    // Starts the helper with a published window and waits until the window can be found.
    std::unique_ptr<win::Process> StartWindow(const std::string& className, const std::string& title) {
        // The title is quoted so that a title with spaces reaches the helper as one argument, as
        // in window TApplication "Auto Process".
        auto child = win::Process::Create(ChildCommand("window " + className + " \"" + title + "\""));
        // A helper whose window never becomes findable yields null, so the caller's ASSERT_TRUE
        // fails instead of the test running on without a window.
        if (child && !WaitUntil([&] { return win::FindWindow(nullptr, title.c_str()) != 0; })) child.reset();
        return child;
    }

    // The socket of the local server behind the window titled `title`, "" when none is published.
    static std::string SocketOf(const std::string& title) {
        for (const win::WindowEntry& entry : win::windowdirectory::List())
            if (entry.title == title) return entry.socket;
        return {};
    }

    // Counts the *.win files in run/windows: 1 while only the helper's window is published, and 0
    // once the helper has ended or been killed.
    int WindowFiles() {
        return static_cast<int>(
            QDir(QString::fromStdString(root.File("run/windows"))).entryList({"*.win"}, QDir::Files).size());
    }
};

// A null class or title matches any window, and titles compare case-sensitively. EnumWindows lists
// only the helper's window because this test publishes none of its own.
TEST_F(WindowsTest, AnotherProcessFindsAWindowByTitleAndClosesIt) {
    auto child = StartWindow("TApplication", "Auto Process");
    ASSERT_TRUE(child);
    const win::HWND hwnd = win::FindWindow(nullptr, "Auto Process");
    EXPECT_EQ(win::FindWindow("TApplication", "Auto Process"), hwnd);
    EXPECT_EQ(win::FindWindow("TApplication", nullptr), hwnd);
    EXPECT_EQ(win::FindWindow("AfxFrameorView", "Auto Process"), 0u);
    EXPECT_EQ(win::FindWindow(nullptr, "auto process"), 0u) << "titles match exactly";
    EXPECT_EQ(win::GetWindowText(hwnd), "Auto Process");
    EXPECT_EQ(win::GetClassName(hwnd), "TApplication");
    std::vector<win::HWND> all;
    win::EnumWindows([&](win::HWND h) {
        all.push_back(h);
        return true;
    });
    EXPECT_EQ(all, std::vector<win::HWND>{hwnd});

    // The helper withdraws its window and exits with 0 on WM_CLOSE, so that exit code shows the
    // message arrived; afterwards the handle, the title and the window file are gone.
    ASSERT_TRUE(win::PostMessage(hwnd, win::WM_CLOSE, 0, 0));
    EXPECT_EQ(child->WaitServingMessages(wintest::ProcessMessages), 0);
    EXPECT_EQ(win::FindWindow(nullptr, "Auto Process"), 0u);
    EXPECT_FALSE(win::IsWindow(hwnd));
    EXPECT_EQ(WindowFiles(), 0);
}

TEST_F(WindowsTest, AnotherProcessBringsAWindowToTheFront) {
    PublishedWindow horalis("AfxFrameorView", "Horalis");
    ASSERT_NE(horalis.hwnd, 0u);
    EXPECT_EQ(
        win::CreateProcess(ChildCommand("front Horalis"), win::ProcessWait::ServingMessages, wintest::ProcessMessages),
        0);
    // The helper's SetForegroundWindow reaches this process as kBringToFrontMessage and is handed
    // to the handler asynchronously, so the test polls before checking that exactly one message
    // came.
    ASSERT_TRUE(WaitUntil([&] { return !horalis.received.empty(); }));
    ASSERT_EQ(horalis.received.size(), 1u);
    EXPECT_EQ(horalis.received[0].hwnd, horalis.hwnd);
    EXPECT_EQ(horalis.received[0].message, win::kBringToFrontMessage);
    // No such window: the helper finds nothing.
    EXPECT_EQ(win::CreateProcess(ChildCommand("front \"Horalis Accruals\""), win::ProcessWait::Blocking), 1);
}

TEST_F(WindowsTest, MessagesToThisProcessGoThroughTheEventLoop) {
    PublishedWindow a("TfrmVM4400", "Non-VBK Terminals");
    PublishedWindow b("TApplication", "Horalis Accruals");
    // WM_USER + 50 arrives as 1074, so WM_USER is 1024 here; the negative lParam checks that its
    // sign survives delivery.
    ASSERT_TRUE(win::PostMessage(a.hwnd, win::WM_USER + 50, 7, -3));
    EXPECT_TRUE(a.received.empty()) << "posting must not call the handler directly";
    ASSERT_TRUE(WaitUntil([&] { return !a.received.empty(); }));
    EXPECT_EQ(a.received[0].message, 1074u);
    EXPECT_EQ(a.received[0].wParam, 7u);
    EXPECT_EQ(a.received[0].lParam, -3);
    EXPECT_TRUE(b.received.empty());

    // Bringing a window of this same process to the front also arrives as kBringToFrontMessage
    // through the event loop.
    ASSERT_TRUE(win::SetForegroundWindow(b.hwnd));
    ASSERT_TRUE(WaitUntil([&] { return !b.received.empty(); }));
    EXPECT_EQ(b.received[0].message, win::kBringToFrontMessage);

    // A window withdrawn before its message is handled drops the message.
    PublishedWindow gone("TForm", "Gone");
    ASSERT_TRUE(win::PostMessage(gone.hwnd, win::WM_CLOSE, 0, 0));
    // The post above is still queued when the window goes, so ProcessMessages must drop it. The
    // second post fails at once because the handle is no longer published.
    win::WithdrawWindow(gone.hwnd);
    EXPECT_FALSE(win::PostMessage(gone.hwnd, win::WM_CLOSE, 0, 0));
    wintest::ProcessMessages();
    EXPECT_TRUE(gone.received.empty());
}

TEST_F(WindowsTest, BroadcastReachesEveryTopLevelWindow) {
    auto child = StartWindow("TApplication", "Employee Terminal Info");
    ASSERT_TRUE(child);
    PublishedWindow a("TfrmVM4400", "Non-VBK Terminals");
    PublishedWindow b("TApplication", "Horalis Accruals");
    // HWND_BROADCAST delivers to both windows of this process and to the helper's, and each
    // message carries its own window's hwnd.
    ASSERT_TRUE(win::PostMessage(win::HWND_BROADCAST, win::WM_USER + 50, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return !a.received.empty() && !b.received.empty(); }));
    EXPECT_EQ(a.received[0].hwnd, a.hwnd);
    EXPECT_EQ(b.received[0].hwnd, b.hwnd);
    EXPECT_EQ(b.received[0].message, 1074u);
    // The helper renames its window after the message it got, and the new title is found at once.
    ASSERT_TRUE(WaitUntil([] { return win::FindWindow(nullptr, "Employee Terminal Info 1074") != 0; }));
    EXPECT_EQ(win::FindWindow(nullptr, "Employee Terminal Info"), 0u);
    ::kill(child->Pid(), SIGKILL);
    // The broadcast message was not WM_CLOSE, so the helper is still running and has to be killed;
    // Wait reaps it.
    child->Wait();
}

TEST_F(WindowsTest, TitleChangesAreSeenAtOnce) {
    PublishedWindow w("TfrmMain", "Schedule");
    ASSERT_TRUE(win::SetWindowText(w.hwnd, "VrGtmu"));
    EXPECT_EQ(win::FindWindow(nullptr, "Schedule"), 0u);
    EXPECT_EQ(win::FindWindow(nullptr, "VrGtmu"), w.hwnd);
    EXPECT_EQ(win::GetWindowText(w.hwnd), "VrGtmu");
    // A handle this process never published is refused even though it is nonzero.
    EXPECT_FALSE(win::SetWindowText(win::HWND(12345) << 32, "x")) << "only this process's windows";
}

TEST_F(WindowsTest, WindowsOfDeadProcessesAreIgnoredAndCleaned) {
    auto child = StartWindow("TApplication", "CMI Desk");
    ASSERT_TRUE(child);
    const win::HWND hwnd = win::FindWindow(nullptr, "CMI Desk");
    EXPECT_EQ(WindowFiles(), 1);
    ::kill(child->Pid(), SIGKILL);
    child->Wait();
    // After SIGKILL the helper never withdraws its window, yet lookups ignore it and posts to its
    // handle fail; by then its .win and .alive files are gone as well.
    EXPECT_EQ(win::FindWindow(nullptr, "CMI Desk"), 0u);
    EXPECT_FALSE(win::PostMessage(hwnd, win::WM_CLOSE, 0, 0));
    EXPECT_EQ(WindowFiles(), 0);
    EXPECT_TRUE(QDir(QString::fromStdString(root.File("run/windows"))).entryList({"*.alive"}, QDir::Files).isEmpty());
}

// A killed process's server socket, in the temporary folder outside every installation, goes when its dead
// processes are cleared (a test does so before its root goes); one that ends normally takes its own along.
TEST_F(WindowsTest, AServerSocketGoesWithItsProcess) {
    auto killed = StartWindow("TApplication", "CMI Desk");
    ASSERT_TRUE(killed);
    const std::string socket = SocketOf("CMI Desk");
    ASSERT_FALSE(socket.empty());
    EXPECT_TRUE(std::filesystem::exists(socket)) << socket;
    ::kill(killed->Pid(), SIGKILL);
    killed->Wait();
    EXPECT_TRUE(std::filesystem::exists(socket)) << "nobody has looked yet";
    win::windowdirectory::ClearDeadProcesses();
    EXPECT_FALSE(std::filesystem::exists(socket)) << socket;

    auto ended = StartWindow("TApplication", "Auto Process");
    ASSERT_TRUE(ended);
    const std::string own = SocketOf("Auto Process");
    ASSERT_TRUE(win::PostMessage(win::FindWindow(nullptr, "Auto Process"), win::WM_CLOSE, 0, 0));
    EXPECT_EQ(ended->WaitServingMessages(wintest::ProcessMessages), 0);
    // After a normal exit on WM_CLOSE, the helper's own socket is gone without any clearing call.
    EXPECT_FALSE(std::filesystem::exists(own)) << own;
}

// Programs started and ended one after the other leave nothing in the folder: a normal end removes the
// process's alive file, and one that a killed process left goes at the next start.
TEST_F(WindowsTest, EndedProcessesLeaveNoFileBehind) {
    const std::string folder = root.File("run/windows");
    // Lists every file, hidden ones included, joined by spaces, so any leftover appears in the
    // failure message.
    const auto files = [&] {
        return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString();
    };
    for (int i = 0; i < 10; ++i) {
        auto child = StartWindow("TApplication", "Auto Process");
        ASSERT_TRUE(child);
        ASSERT_TRUE(win::PostMessage(win::FindWindow(nullptr, "Auto Process"), win::WM_CLOSE, 0, 0));
        EXPECT_EQ(child->WaitServingMessages(wintest::ProcessMessages), 0);
        EXPECT_EQ(files(), "") << "after start " << i + 1;
    }
    // A killed process whose window had been withdrawn: only its alive file stays, unlocked.
    root.WriteFile("run/windows/4242-00000000deadbeef.alive", "");
    auto child = StartWindow("TApplication", "Auto Process");
    ASSERT_TRUE(child);
    const std::string shown = files();
    EXPECT_EQ(shown.find("4242-00000000deadbeef"), std::string::npos) << shown;
    ASSERT_TRUE(win::PostMessage(win::FindWindow(nullptr, "Auto Process"), win::WM_CLOSE, 0, 0));
    EXPECT_EQ(child->WaitServingMessages(wintest::ProcessMessages), 0);
    EXPECT_EQ(files(), "");
}

}  // namespace
