// Stands for one running report program over the installation root and work folder it inherits: creates
// the data module, says "ready" on standard output, and waits for a line on standard input: "end" ends
// normally (the data module's end runs), anything else leaves at once as a crashed program would.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "reports/core/DataModule.h"

int main() {
    int failures = 0;
    auto dm = std::make_unique<reports::TDM>([&](const std::exception& error) {
        std::cerr << error.what() << std::endl;
        ++failures;
    });
    std::cout << (failures ? "failed" : "ready") << std::endl;
    std::string line;
    std::getline(std::cin, line);
    if (line != "end") _exit(3);
    dm.reset();
    return failures ? 1 : 0;
}
