// The maintenance program from its forms' creation to its end: the main window with its start check, the
// progress dialog and the data modules, the check for the suite's main program, then one unattended backup
// ("RUNBACKUP") or the message loop. Answers the exit status (TExitStatus).
#pragma once

namespace vm7740 {

int RunMaintenanceProgram(bool unattended);

}  // namespace vm7740
