// The maintenance program from its forms' creation to its end: the main window with its start check, the
// progress dialog and the data modules, the check for the suite's main program, then one unattended backup
// ("RUNBACKUP") or the message loop. Answers the exit status (TExitStatus).
#pragma once

#include <string>
#include <vector>

namespace vm7740 {

int RunMaintenanceProgram(bool unattended);

// The refusal of a command line the program does not take ("" when it takes it): nothing, "P" (the suite
// menu's start) or "RUNBACKUP", alone; a keyword in the wrong letter case is named as not recognised.
std::string CommandLineRefusal(const std::vector<std::string>& parameters);
// Writes "VM7740: <text>" on standard error and appends the separator and the text to the backup log.
void ReportRefusal(const std::string& text);

}  // namespace vm7740
