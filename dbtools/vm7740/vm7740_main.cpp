// VM7740, the database maintenance program. "RUNBACKUP" as the first parameter runs one unattended backup
// into HORALIS.INI [Scheduled Backup] BackupLocation and ends; the exit status says how (TExitStatus).
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dbtools/vm7740/MaintenanceProgram.h"
#include "platform/ui/Application.h"

namespace {
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt's own notes of a run without a display (no run-time folder, window operations the platform lacks) stay off
// standard error, which a scheduler mails as the run's report; critical messages still go there.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
}  // namespace

int main(int argc, char** argv) {
    const bool unattended = argc > 1 && std::strcmp(argv[1], "RUNBACKUP") == 0;
    // A scheduled run has no display: it needs none.
    if (unattended && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        qInstallMessageHandler(QuietHandler);
    }
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    // Before any window exists, so that no box of the run waits for an answer.
    app.SetUnattended(unattended);
    app.Initialize();
    app.SetTitle("Database Maintenance");
    app.HelpFile = "Horgloss.hlp";
    return vm7740::RunMaintenanceProgram(unattended);
}
