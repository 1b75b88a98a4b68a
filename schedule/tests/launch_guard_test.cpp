// The launch guard (the suite menu's window must be open), the logged-in user, and the single instance:
// in this process against published windows, and as two started processes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include "platform/testing/TempRoot.h"
#include "platform/ui/Responder.h"
#include "platform/win/IniFile.h"
#include "platform/win/TopLevelWindows.h"
#include "schedule/HoralisSecurity.h"
#include "schedule/LaunchGuard.h"
#include "schedule/ProgramEnd.h"
#include "shared/UserIdScramble.h"

namespace {

using schedule::THoralisSecurity;

// A published window of this process for the life of the object (as the suite menu's stand-in publishes
// its own).
class PublishedWindow {
public:
    explicit PublishedWindow(const std::string& title) : hwnd_(win::PublishWindow("TfrmMenu", title, {})) {}
    ~PublishedWindow() { win::WithdrawWindow(hwnd_); }
    PublishedWindow(const PublishedWindow&) = delete;
    PublishedWindow& operator=(const PublishedWindow&) = delete;

private:
    win::HWND hwnd_;
};

class LaunchGuardTest : public testsupport::RootTest {
protected:
    ui::TScriptedResponder responder{[](const std::string& message) { ADD_FAILURE() << message; }};

    // True when the guard let the program start; a refusal must show the box once.
    bool Starts() {
        try {
            THoralisSecurity security;
            return true;
        } catch (const schedule::EProgramEnd& end) {
            EXPECT_EQ(1, end.ExitCode());
            return false;
        }
    }
};

TEST_F(LaunchGuardTest, StartsOnlyBesideAWindowTitledAsTheMenu) {
    struct Case {
        const char* iniTitle;  // nullptr: VM1000.ini without the key
        std::vector<std::string> windows;
        bool starts;
    };
    const std::vector<Case> cases = {
        {nullptr, {"Horalis"}, true},
        {nullptr, {"Auto Process", "Horalis   "}, true},  // trailing blanks do not count
        {nullptr, {"horalis"}, false},                    // letter case does
        {nullptr, {"Horalis Menu", " Horalis"}, false},
        {nullptr, {}, false},
        {"Horalis Plus", {"Horalis"}, false},
        {"Horalis Plus  ", {"Horalis Plus"}, true},
    };
    for (const Case& c : cases) {
        if (c.iniTitle) win::TIniFile("VM1000.ini").WriteString("Menu", "title", c.iniTitle);
        std::vector<std::unique_ptr<PublishedWindow>> windows;
        for (const std::string& title : c.windows) windows.push_back(std::make_unique<PublishedWindow>(title));
        if (!c.starts)
            responder.ExpectBox(ui::mrOk)
                .WithText("Access Denied. You must run this application from the Horalis main \r\nmenu.")
                .WithType(ui::mtError)
                .WithButtons({ui::mrOk});
        EXPECT_EQ(c.starts, Starts()) << (c.iniTitle ? c.iniTitle : "default") << " / "
                                      << (c.windows.empty() ? "no window" : c.windows.back());
        EXPECT_EQ(0u, responder.PendingBoxes());
    }
}

TEST_F(LaunchGuardTest, ClosingTheBoxAnyWayEndsTheProgram) {
    responder.ExpectBox(ui::mrCancel);  // the window's close button
    EXPECT_FALSE(Starts());
}

TEST_F(LaunchGuardTest, UserIdIsReadAtEveryCall) {
    PublishedWindow menu("Horalis");
    THoralisSecurity security;
    EXPECT_EQ("Horalis", security.MenuTitle());
    EXPECT_EQ("", security.UserId());
    EXPECT_EQ("", security.EncryptedUserID());
    win::TIniFile("HORALIS.INI").WriteString("Log In", "User ID", "ANNA");
    EXPECT_EQ("ANNA", security.UserId());
    EXPECT_EQ(shared::ToAngou("ANNA"), security.EncryptedUserID());
    win::TIniFile("HORALIS.INI").WriteString("Log In", "User ID", "BOB");
    EXPECT_EQ("BOB", security.UserId());
}

// --- two processes ---

QProcessEnvironment ProbeEnvironment(const testsupport::TempRoot& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
    env.remove("HORALIS_RESPONDER");
    return env;
}

QString ProbePath() { return QCoreApplication::applicationDirPath() + "/schedule_start_probe"; }

// Reads the probe's standard output until it holds line, within a generous bound.
bool WaitForLine(QProcess& process, std::string& seen, const std::string& line) {
    const QDeadlineTimer deadline(30000);
    for (;;) {
        seen += process.readAllStandardOutput().toStdString();
        if (seen.find(line + "\n") != std::string::npos) return true;
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
        process.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
    }
}

struct ProbeRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProbeRun RunProbe(const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(ProbePath());
    ProbeRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

TEST(StartUpProcessTest, WithoutTheMenuTheProgramShowsAccessDeniedAndEnds) {
    testsupport::TempRoot root;
    const ProbeRun run = RunProbe(ProbeEnvironment(root));
    EXPECT_EQ(1, run.exitCode) << run.out << run.err;
    EXPECT_EQ("ended 1\n", run.out);
    // Nobody can answer under the offscreen platform: the box goes to standard error.
    EXPECT_NE(std::string::npos,
              run.err.find("Error: Access Denied. You must run this application from the Horalis main \nmenu."))
        << run.err;
}

TEST(StartUpProcessTest, SecondStartBringsTheFirstForwardAndEnds) {
    testsupport::TempRoot root;
    const QProcessEnvironment env = ProbeEnvironment(root);
    PublishedWindow menu("Horalis");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(ProbePath());
    std::string seen;
    ASSERT_TRUE(WaitForLine(first, seen, "ready")) << seen << first.readAllStandardError().toStdString();
    const win::HWND mainWindow = win::FindWindow("TfrmMain", "Horalis Schedule Editor");
    ASSERT_NE(0u, mainWindow);

    const ProbeRun second = RunProbe(env);
    EXPECT_EQ(0, second.exitCode) << second.err;
    EXPECT_EQ("ended 0\n", second.out);
    ASSERT_TRUE(WaitForLine(first, seen, "front")) << seen;
    // The first one runs on unchanged; the second one left no window behind.
    EXPECT_EQ(mainWindow, win::FindWindow("TfrmMain", "Horalis Schedule Editor"));
    EXPECT_EQ(0u, win::FindWindow(nullptr, "VrGtmu"));
    EXPECT_EQ(QProcess::Running, first.state());

    ASSERT_TRUE(win::PostMessage(mainWindow, win::WM_CLOSE, 0, 0));
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(0, first.exitCode());

    // With the first instance gone, the next start is a first instance again.
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(ProbePath());
    seen.clear();
    ASSERT_TRUE(WaitForLine(third, seen, "ready")) << seen;
    ASSERT_TRUE(win::PostMessage(win::FindWindow("TfrmMain", "Horalis Schedule Editor"), win::WM_CLOSE, 0, 0));
    ASSERT_TRUE(third.waitForFinished(30000));
}

}  // namespace
