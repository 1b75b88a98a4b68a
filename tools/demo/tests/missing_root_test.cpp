// Every program, tool and stand-in started against an installation root that does not exist: one line that
// names the folder, a non-zero status, and nothing made there, with a display and without one (a scheduler).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/BuildPaths.h"
#include "platform/testing/TempRoot.h"

namespace {

// One launch: the name is passed to BuiltPath to find the built program, and the arguments are the
// command line it gets.
struct Start {
    const char* program;
    QStringList arguments;
};

TEST(MissingRootTest, EveryStartRefusesWithOneLineAndMakesNothing) {
    testsupport::TempRoot root;
    const std::string missing = root.File("nowhere");
    // Each program appears with a command line it takes, so that only the missing root can stop
    // it; the whole list runs twice, once without a display and once under the offscreen platform.
    const std::vector<Start> starts = {
        {"VM8800", {"P"}},          {"VM8800", {"P", "RECALC"}},         {"VM3370", {}},
        {"VM4400", {"P"}},          {"VM4400", {"A", "Nightly"}},         {"VM6600", {"P"}},
        {"VM6600", {"P", "A", "3", "600"}}, {"VM7740", {}},               {"VM7740", {"RUNBACKUP"}},
        {"tblview32", {}},          {"VM4401", {"P"}},                    {"CmiDesk", {}},
        {"installation-summary", {}}, {"VM1000", {}},                    {"AutoProcess", {}},
        {"vm5500", {}},             {"VM5560", {}},                       {"VM5590", {"MENU.TXT"}},
        {"sendmail", {"-t"}},       {"ReportViewer", {"report.pdf"}},     {"set-password", {"tblview32"}},
    };
    for (const bool display : {false, true}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables are removed so that the child gets no display, responder or screenshot
        // setting from the environment the test runs in; without QT_QPA_PLATFORM as well, the
        // first pass really has no display.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                                     "HORALIS_RESPONDER", "HORALIS_SCREENSHOTS"})
            env.remove(variable);
        // The offscreen platform stands for a display in the second pass.
        if (display) env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HORALIS_ROOT", QString::fromStdString(missing));
        for (const Start& start : starts) {
            const std::string what = std::string(start.program) + " " + start.arguments.join(' ').toStdString() +
                                     (display ? " (offscreen)" : " (no display)");
            QProcess process;
            process.setProcessEnvironment(env);
            // The working directory is the temporary root, which exists, while HORALIS_ROOT names
            // its child "nowhere", which does not.
            process.setWorkingDirectory(QString::fromStdString(root.Path()));
            process.start(QString::fromStdString(testsupport::BuiltPath(start.program)), start.arguments);
            // With standard input closed, a program that reads it finds its end at once instead of
            // waiting until the 60-second limit.
            process.closeWriteChannel();
            ASSERT_TRUE(process.waitForFinished(60000)) << what;
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
            EXPECT_NE(process.exitCode(), 0) << what;
            const std::string errors = process.readAllStandardError().toStdString();
            const std::string line = ": no installation at " + missing + " (HORALIS_ROOT); nothing was run\n";
            // Exactly one line: longer than the tail, so a program name comes before it, ending
            // with the tail, and with its only newline at the very end, e.g. "rsisim: no
            // installation at <root>/nowhere (HORALIS_ROOT); nothing was run\n".
            EXPECT_TRUE(errors.size() > line.size() && errors.ends_with(line) &&
                        errors.find('\n') == errors.size() - 1)
                << what << ": " << errors;
            // The missing folder must still be missing afterwards; remove_all clears it, so one
            // program that made it does not also fail every later start.
            EXPECT_FALSE(std::filesystem::exists(missing)) << what;
            std::filesystem::remove_all(missing);
        }
    }
}

}  // namespace
