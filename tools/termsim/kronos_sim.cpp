// kronos-sim: Kronos clocks on a pseudo-terminal (docs/terminal-simulators.md).
#include "tools/termsim/KronosEngine.h"
#include "tools/termsim/SimulatorProcess.h"

int main(int argc, char** argv) {
    return termsim::RunSimulator(argc, argv, [](const termsim::Scenario& scenario, const std::string&) {
        return std::make_unique<termsim::TKronosEngine>(scenario);
    });
}
