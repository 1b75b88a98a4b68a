// VM7740, the database maintenance program. "RUNBACKUP" as the first parameter runs one unattended backup
// into HORALIS.INI [Scheduled Backup] BackupLocation and ends; the exit status says how (TExitStatus).
#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "dbtools/vm7740/MaintenanceProgram.h"
#include "platform/ui/Application.h"

namespace {
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

int main(int argc, char** argv) {
    const bool unattended = argc > 1 && std::strcmp(argv[1], "RUNBACKUP") == 0;
    // A scheduled run has no display: it needs none.
    if (unattended && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    // Before any window exists, so that no box of the run waits for an answer.
    app.SetUnattended(unattended);
    app.Initialize();
    app.SetTitle("Database Maintenance");
    app.HelpFile = "Horgloss.hlp";
    return vm7740::RunMaintenanceProgram(unattended);
}
