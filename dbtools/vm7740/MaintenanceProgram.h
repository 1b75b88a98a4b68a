// The maintenance program from its forms' creation to its end: the main window with its start check, the
// progress dialog and the data modules, the check for the suite's main program, then one unattended backup
// ("RUNBACKUP") or the message loop. Answers the exit status (TExitStatus).
#pragma once

#include <string>

#include "platform/ui/CommandLine.h"

namespace vm7740 {

int RunMaintenanceProgram(bool unattended);

// The command lines the program takes: nothing, "P" (the suite menu's start) or "RUNBACKUP", alone.
const ui::CommandLineForms& CommandLines();
// Writes "VM7740: <text>" on standard error and appends the separator and the text to the backup log.
void ReportRefusal(const std::string& text);

}  // namespace vm7740
