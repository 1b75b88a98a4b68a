// The poller's command line: "P" (the main window), or "A" and the name of a polling/download schedule (the
// unattended run). A keyword in the wrong letter case, a word after them, "A" without a name, or a wrong first
// word where nobody would see the launch guard's box refuses the start before anything runs: one line on
// standard error and the same line in the communication log commmsg.log.
#pragma once

#include <string>

#include "platform/ui/CommandLine.h"

namespace poller {

// The command lines the program takes; a first parameter other than "P" or "A" meets the launch guard.
const ui::CommandLineForms& CommandLines();

// Writes "VM4400: <text>" on standard error and appends the text as a line to commmsg.log in the program
// folder, under a run header of the date and time, as an unattended run's failures are.
void ReportRefusal(const std::string& text);

}  // namespace poller
