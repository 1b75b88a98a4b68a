// A built program started as a process: its boxes answered from a responder file and read back, and an
// unattended run writing its box to standard error.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <map>

#include "platform/rtl/Exception.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/DisplayProbe.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/Responder.h"
#include "platform/win/TopLevelWindows.h"

using namespace ui;

namespace {

QString ProbePath() { return QCoreApplication::applicationDirPath() + "/ui_probe"; }

struct ProbeRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// onOwnXServer: the probe runs on an X server of the test's own (xvfb-run), which goes when the probe ends.
ProbeRun RunProbe(const QStringList& args, const QProcessEnvironment& env, bool onOwnXServer = false) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (onOwnXServer)
        process.start("xvfb-run", QStringList{"-a", ProbePath()} + args);
    else
        process.start(ProbePath(), args);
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

// The probe runs offscreen in the test's own installation root (its windows are published there).
QProcessEnvironment ProbeEnvironment(const testsupport::TempRoot& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
    env.remove("HORALIS_RESPONDER");
    return env;
}

TEST(ProcessTest, ProgramAnswersItsBoxesFromAResponderFileAndRecordsThem) {
    testsupport::TempRoot root;
    const QString script = QString::fromStdString(root.File("responder.txt"));
    root.WriteFile("responder.txt",
                   "# the probe's box, then its open dialog\n"
                   "box\tmrYes\tDelete the selected profile?\\r\\nThis cannot be undone.\n"
                   "modal\tTOpenDialog\tmrOk\t/data/import file.txt\n");
    QProcessEnvironment env = ProbeEnvironment(root);
    env.insert("HORALIS_RESPONDER", script);
    const ProbeRun run = RunProbe({"box"}, env);
    EXPECT_EQ(mrYes, run.exitCode) << run.err;
    EXPECT_EQ("/data/import file.txt\n", run.out);
    EXPECT_EQ(
        "box\tmtConfirmation\tConfirm\tDelete the selected profile?\\r\\nThis cannot be undone.\tmrYes\n"
        "modal\tTOpenDialog\tImport\tmrOk\n",
        root.ReadFile("responder.txt.out"));
}

TEST(ProcessTest, ResponderFileFailuresAreRecordedInTheProgram) {
    testsupport::TempRoot root;
    const QString script = QString::fromStdString(root.File("responder.txt"));
    root.WriteFile("responder.txt", "box\tmrYes\tSomething else\n");
    QProcessEnvironment env = ProbeEnvironment(root);
    env.insert("HORALIS_RESPONDER", script);
    const ProbeRun run = RunProbe({"box"}, env);
    EXPECT_EQ(mrYes, run.exitCode);
    const std::string record = root.ReadFile("responder.txt.out");
    EXPECT_NE(std::string::npos, record.find("fail\tmessage box [Confirm] Delete the selected profile?"));
    EXPECT_NE(std::string::npos, record.find("fail\tunexpected modal TOpenDialog [Import]"));
}

TEST(ProcessTest, UnattendedProgramWritesItsBoxToStandardError) {
    testsupport::TempRoot root;
    const ProbeRun run = RunProbe({"unattended"}, ProbeEnvironment(root));
    EXPECT_EQ(mrNo, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("Confirm: Delete the selected profile?\nThis cannot be undone.\n"));
    EXPECT_NE(std::string::npos, run.err.find("Import: TOpenDialog not shown"));
}

// As under cron: no display variable at all. An unattended run starts on the offscreen platform and its
// standard error holds its own lines only, none of Qt's; an interactive start says it has no display and
// ends non-zero instead of aborting.
TEST(ProcessTest, WithoutADisplayAnUnattendedRunStartsAndAnInteractiveOneSaysWhy) {
    testsupport::TempRoot root;
    QProcessEnvironment env = ProbeEnvironment(root);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(variable);

    const ProbeRun unattended = RunProbe({"unattended"}, env);
    EXPECT_EQ(mrNo, unattended.exitCode) << unattended.err;
    EXPECT_EQ(unattended.err,
              "Confirm: Delete the selected profile?\nThis cannot be undone.\n"
              "Import: TOpenDialog not shown, nobody can answer it\n");

    const ProbeRun interactive = RunProbe({"box"}, env);
    EXPECT_EQ(99, interactive.exitCode) << interactive.err;
    EXPECT_EQ(interactive.err,
              "ui_probe: no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); "
              "an interactive start needs one\n");
}

// A display inherited from a desktop that is gone (a job queued with at, a user timer): an unattended run
// never depends on it and does its job on the offscreen platform; an interactive start says in one line which
// display cannot be opened and ends non-zero, where Qt would abort with its own lines.
TEST(ProcessTest, ADisplayThatCannotBeOpenedStopsOnlyAnInteractiveStart) {
    testsupport::TempRoot root;
    const std::string runtime = root.File("runtime");  // no compositor listens there
    std::filesystem::create_directories(runtime);
    struct Case {
        QStringList environment;
        std::string line;
    };
    const Case cases[] = {
        {{"DISPLAY=:4711"}, "the X display \":4711\" (DISPLAY) cannot be opened"},
        {{"WAYLAND_DISPLAY=wayland-4711", "XDG_RUNTIME_DIR=" + QString::fromStdString(runtime)},
         "the Wayland display \"wayland-4711\" (WAYLAND_DISPLAY) cannot be opened; no X display is named "
         "(DISPLAY is not set)"},
        {{"QT_QPA_PLATFORM=xcb"}, "no X display is named (DISPLAY is not set)"},
        {{"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711"}, "the X display \":4711\" (DISPLAY) cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.join(' ').toStdString());
        QProcessEnvironment env = ProbeEnvironment(root);
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                                     "XDG_SESSION_TYPE", "HORALIS_SCREENSHOTS"})
            env.remove(variable);
        for (const QString& variable : c.environment)
            env.insert(variable.section('=', 0, 0), variable.section('=', 1));

        const ProbeRun unattended = RunProbe({"unattended"}, env);
        EXPECT_EQ(mrNo, unattended.exitCode) << unattended.err;
        EXPECT_EQ(unattended.err,
                  "Confirm: Delete the selected profile?\nThis cannot be undone.\n"
                  "Import: TOpenDialog not shown, nobody can answer it\n");
        EXPECT_EQ(
            RunProbe({"unattended-platform"}, env).out,
            "offscreen\n" + (c.environment[0].startsWith("QT_QPA_PLATFORM=") ? "QT_QPA_PLATFORM=xcb\n"
                                                                             : std::string("QT_QPA_PLATFORM unset\n")));

        const ProbeRun interactive = RunProbe({"box"}, env);
        EXPECT_EQ(99, interactive.exitCode) << interactive.err;
        EXPECT_EQ(interactive.err, "ui_probe: " + c.line + "; an interactive start needs a display\n");
    }
}

// The platforms Qt tries, in its order, as the probe reads them from the environment.
TEST(DisplayProbeTest, CandidatesFollowQtsOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {{}, {"xcb"}},
        {{{"DISPLAY", ":0"}}, {"xcb"}},
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, {"wayland", "xcb"}},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {"wayland", "xcb"}},
        {{{"XDG_SESSION_TYPE", "x11"}}, {"xcb"}},
        {{{"QT_QPA_PLATFORM", "wayland-egl;xcb:nograb;"}, {"WAYLAND_DISPLAY", "w"}}, {"wayland-egl", "xcb:nograb"}},
        {{{"QT_QPA_PLATFORM", "vnc"}}, {"vnc"}},
    };
    for (const Case& c : cases) {
        const auto read = [&c](const char* name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::string() : it->second;
        };
        EXPECT_EQ(PlatformCandidates(read), c.candidates);
    }
    // A platform other than X11 and Wayland is not probed: Qt reports on it itself.
    EXPECT_EQ(UnopenableDisplay([](const char* name) { return std::string(name) == "QT_QPA_PLATFORM" ? "vnc" : ""; }),
              "");
}

// The offscreen platform shows no window: an interactive start there goes on only for a responder script or
// for screenshots, and otherwise says why it ends instead of running unseen until it is killed.
TEST(ProcessTest, AnInteractiveStartOnTheOffscreenPlatformNeedsAResponderOrScreenshots) {
    testsupport::TempRoot root;
    QProcessEnvironment env = ProbeEnvironment(root);
    env.remove("HORALIS_SCREENSHOTS");
    env.remove("XDG_RUNTIME_DIR");
    const ProbeRun unseen = RunProbe({"printers"}, env);
    EXPECT_EQ(99, unseen.exitCode) << unseen.err;
    EXPECT_EQ(unseen.err,
              "ui_probe: QT_QPA_PLATFORM names the offscreen platform, which shows no window; an interactive start "
              "needs a display\n");

    env.insert("HORALIS_SCREENSHOTS", QString::fromStdString(root.File("screenshots")));
    const ProbeRun screenshots = RunProbe({"printers"}, env);
    EXPECT_EQ(0, screenshots.exitCode) << screenshots.err;
    EXPECT_EQ(screenshots.err, "");

    const ProbeRun unattended = RunProbe({"unattended"}, env);
    EXPECT_EQ(mrNo, unattended.exitCode) << unattended.err;
    EXPECT_EQ(unattended.err.find("XDG_RUNTIME_DIR"), std::string::npos) << unattended.err;
}

// On a real display (an X server of the test's own) without XDG_RUNTIME_DIR, as for root or a service session,
// the program's standard error holds none of Qt's notes about it.
TEST(ProcessTest, OnADisplayWithoutARuntimeFolderQtSaysNothingAboutIt) {
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "needs xvfb-run (package xvfb)";
    testsupport::TempRoot root;
    QProcessEnvironment env = ProbeEnvironment(root);
    for (const char* variable : {"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(variable);
    const ProbeRun run = RunProbe({"printers"}, env, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

// An unattended run shows no window: on a display that opens (an X server of the test's own) it runs on the
// offscreen platform all the same, and the programs it starts get the display as the run inherited it.
TEST(ProcessTest, AnUnattendedRunIsOffscreenAlsoOnADisplayThatOpens) {
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "needs xvfb-run (package xvfb)";
    testsupport::TempRoot root;
    QProcessEnvironment env = ProbeEnvironment(root);
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        env.remove(variable);
    const ProbeRun run = RunProbe({"unattended-platform"}, env, true);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "offscreen\nQT_QPA_PLATFORM unset\n");
}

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

TEST(ProcessTest, SecondProcessFindsTheApplicationByTitleAndBringsItToTheFront) {
    testsupport::TempRoot root;  // the window directory of this test alone
    const QProcessEnvironment env = ProbeEnvironment(root);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(ProbePath(), {"serve", "Horalis Accruals"});
    std::string seen;
    ASSERT_TRUE(WaitForLine(first, seen, "ready")) << seen << first.readAllStandardError().toStdString();
    EXPECT_EQ(0u, win::FindWindow("TfrmProbe", "Probe Main"));  // hidden: withdrawn
    EXPECT_NE(0u, win::FindWindow("TApplication", "Horalis Accruals"));

    // A second start looks for the first one's application window and brings it to the front.
    EXPECT_EQ(0, RunProbe({"front", "Horalis Accruals"}, env).exitCode);
    ASSERT_TRUE(WaitForLine(first, seen, "shown")) << seen;
    const win::HWND mainWindow = win::FindWindow("TfrmProbe", "Probe Main");
    ASSERT_NE(0u, mainWindow);
    EXPECT_EQ(1, RunProbe({"front", "Horalis Payroll"}, env).exitCode);

    // Messages from another process reach the form's handler; WM_CLOSE closes the main form and ends it.
    ASSERT_TRUE(win::PostMessage(mainWindow, win::WM_USER + 50, 0, 0));
    ASSERT_TRUE(WaitForLine(first, seen, "message 1074")) << seen;
    ASSERT_TRUE(win::PostMessage(mainWindow, win::WM_CLOSE, 0, 0));
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(0, first.exitCode());
    EXPECT_EQ(0u, win::FindWindow("TApplication", "Horalis Accruals"));
}

// The printers named in the environment replace the print system's (set and empty: none); without the
// variable a program without a display sees the print system's queues, as an unattended run needs.
TEST(ProcessTest, ProgramSeesThePrintersNamedInItsEnvironmentElseThePrintSystems) {
    testsupport::TempRoot root;
    std::string queues;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) queues += name.toStdString() + "\n";
    const struct {
        const char* variable;  // null: unset
        std::string out;
    } cases[] = {
        {"Front desk;;HP LaserJet 4 (Payroll)", "Front desk\nHP LaserJet 4 (Payroll)\n"},
        {"", ""},
        {nullptr, queues},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = ProbeEnvironment(root);
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) env.remove(variable);
        if (c.variable)
            env.insert("HORALIS_PRINTERS", c.variable);
        else
            env.remove("HORALIS_PRINTERS");
        const ProbeRun run = RunProbe({"printers"}, env);
        EXPECT_EQ(0, run.exitCode) << run.err;
        EXPECT_EQ(c.out, run.out) << (c.variable ? c.variable : "(unset)");
    }
}

TEST(ResponderFileTest, BadLinesAreRejectedWithTheirNumber) {
    testsupport::TempRoot dir;
    const std::string script = dir.File("responder.txt");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"box\tmrMaybe\n", "line 1"},
        {"# fine\nbox\tmrOk\nmodal\tTfrmX\n", "line 3"},
        {"\nbogus\n", "line 2"},
        {"modal\t\tmrOk\n", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        dir.WriteFile("responder.txt", text);
        try {
            TScriptedResponder::LoadFile(script);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(where)) << e.what();
        }
    }
    EXPECT_THROW(TScriptedResponder::LoadFile(dir.File("missing.txt")), rtl::Exception);
}

TEST(ResponderFileTest, FieldEscapesRoundTrip) {
    const std::string text = "a\\b\r\nc\td";
    EXPECT_EQ("a\\\\b\\r\\nc\\td", EscapeField(text));
    EXPECT_EQ(text, UnescapeField(EscapeField(text)));
}

}  // namespace
