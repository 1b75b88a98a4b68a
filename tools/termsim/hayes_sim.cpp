// hayes-sim: a Hayes modem on a pseudo-terminal, with Kronos or CMI engines behind its numbers
// (docs/terminal-simulators.md).
#include "tools/termsim/HayesEngine.h"
#include "tools/termsim/SimulatorProcess.h"

int main(int argc, char** argv) {
    return termsim::RunSimulator(argc, argv, [](const termsim::Scenario& scenario, const std::string& folder) {
        return std::make_unique<termsim::THayesEngine>(scenario, folder);
    });
}
