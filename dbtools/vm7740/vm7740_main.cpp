// VM7740, the database maintenance program. "RUNBACKUP" as the only parameter runs one unattended backup
// into HORALIS.INI [Scheduled Backup] BackupLocation and ends; the exit status says how (TExitStatus). Without
// parameters, or with the suite menu's "P", it shows its window; any other command line is refused.
#include <QApplication>
#include <string>
#include <vector>

#include "dbtools/vm7740/MaintenanceProgram.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "platform/ui/Application.h"
#include "platform/ui/PlatformStart.h"

int main(int argc, char** argv) {
    // A command line the program does not take is refused before anything runs; saying so needs no display.
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    const std::string refusal = vm7740::CommandLines().LineRefusal(parameters);
    const bool unattended = vm7740::CommandLines().Unattended(parameters);
    // A scheduled run needs no display; an interactive start without one says so and ends.
    if (!ui::PreparePlatform("VM7740", unattended || !refusal.empty())) return vm7740::kExitRefused;
    if (!refusal.empty()) {
        vm7740::ReportRefusal(refusal);
        return vm7740::kExitRefused;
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
