// The poller's command line: "P" (the main window), or "A" and the name of a polling/download schedule (the
// unattended run). A keyword in the wrong letter case, or a word after them, refuses the start before anything
// runs: one line on standard error and the same line in the communication log commmsg.log.
#pragma once

#include <string>
#include <vector>

namespace poller {

// The refusal of `parameters` (without the program path), "" when the program takes them. A first parameter
// other than "P" or "A" is the launch guard's to refuse ("Access Denied").
std::string CommandLineRefusal(const std::vector<std::string>& parameters);

// Writes "VM4400: <text>" on standard error and appends the text as a line to commmsg.log in the program
// folder, as an unattended run's failures are.
void ReportRefusal(const std::string& text);

}  // namespace poller
