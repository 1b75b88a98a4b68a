// A child program for the start-and-wait tests: "exit <code>" ends with that code, "signal" ends by
// SIGKILL, "touch <file>" creates the file and ends with 0.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "exit" && argc > 2) return std::atoi(argv[2]);
    if (verb == "signal") std::raise(SIGKILL);
    if (verb == "touch" && argc > 2) {
        std::ofstream(argv[2]) << "ran\n";
        return 0;
    }
    return 99;
}
