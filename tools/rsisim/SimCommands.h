// The commands of rsisim, the tool that builds simulated hand readers for the stand-in library: lines,
// readers, queued data-log events, users, and a print of a reader's state. docs/handreader-standin.md
// describes the folder and the event encodings.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rsisim {

// Runs one command line (without the program name) on the simulation folder (SimulationRoot, or the folder
// after --folder). Answers the exit status: 0 done, 2 a usage error, 1 any other failure; messages go to err.
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text.
std::string Usage();

}  // namespace rsisim
