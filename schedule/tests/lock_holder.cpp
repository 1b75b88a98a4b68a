// Holds a file open exclusively, as another workstation's program holds "Lock.INI": opens the file given as
// its argument, prints "held", and releases it when its standard input ends. Exit status 1 when the file
// cannot be opened.
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/win/ExclusiveFile.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto file = win::ExclusiveFile::Open(argv[1], win::ShareOpenMode::Read);
    if (!file) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
