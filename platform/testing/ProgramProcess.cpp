/*
 * Starts one of the suite's programs from the programs folder of a test's temporary root with a
 * controlled environment, and waits for it to end within a time limit, collecting its exit code
 * and output.
 */
#include "platform/testing/ProgramProcess.h"

#include <QProcessEnvironment>

#include "platform/testing/TempRoot.h"

namespace testsupport {

std::unique_ptr<QProcess> StartProgram(const TempRoot& root, const std::string& program, const QStringList& arguments,
                                       Display display, const QStringList& environment,
                                       const std::string& workingFolder) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Display variables inherited from the test's own session are removed, so a program sees only
    // what `display` and `environment` give it.
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "HORALIS_RESPONDER"})
        env.remove(variable);
    if (display == Display::Offscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
    // Each entry is split at its first "=", so "DISPLAY=:12" gives name DISPLAY and value ":12".
    // Entries are inserted last, so they override HORALIS_ROOT and the offscreen platform too.
    for (const QString& variable : environment) env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process->setProcessEnvironment(env);
    const std::string home = root.File("drive_c/APPS/HORALIS/PROGRAMS");
    // Without a working folder given, the program runs in its own folder.
    process->setWorkingDirectory(QString::fromStdString(workingFolder.empty() ? home : workingFolder));
    process->start(QString::fromStdString(home + "/" + program), arguments);
    return process;
}

Ended WaitForEnd(QProcess& process, int timeoutMs) {
    Ended ended;
    // A program that never started answers a default-built Ended.
    if (process.error() == QProcess::FailedToStart) return ended;
    // A child seen ending already (waitForFinished answers false for it) has ended normally or crashed.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return ended;
    }
    // A crash reports exit code -1 in place of a code.
    ended.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ended.errors = process.readAllStandardError().toStdString();
    ended.output = process.readAllStandardOutput().toStdString();
    return ended;
}

}  // namespace testsupport
