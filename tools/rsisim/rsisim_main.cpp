// rsisim: builds and inspects the simulated hand readers of the stand-in library (see SimCommands.h).
#include <iostream>

#include "tools/rsisim/SimCommands.h"

int main(int argc, char** argv) { return rsisim::RunSimCommand({argv + 1, argv + argc}, std::cout, std::cerr); }
