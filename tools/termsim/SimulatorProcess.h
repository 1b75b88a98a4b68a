// The process form of a simulator: a pseudo-terminal whose slave a symbolic link names, served from a blocking
// poll(2) loop until SIGTERM or SIGINT. Command line:
//   <program> --link PATH [--scenario FILE] [--transcript FILE] [--state FILE]
// Once the link is in place the program prints "ready <slave path>" on standard output. While nobody holds the
// slave open the master reports a hang-up on every poll; the loop then looks again every 20 ms only, and tells
// the engine the line closed. At the end the link is removed and the state written to the --state file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tools/termsim/Engine.h"
#include "tools/termsim/Scenario.h"

namespace termsim {

// Makes the engine from the scenario (an empty one without --scenario) and the scenario's folder.
using EngineFactory = std::function<std::unique_ptr<TEngine>(const Scenario& scenario, const std::string& folder)>;

// Runs the simulator; the exit status: 0 after a signal, 2 for a bad command line or scenario, 1 for a system error.
int RunSimulator(int argc, char** argv, const EngineFactory& factory);

}  // namespace termsim
