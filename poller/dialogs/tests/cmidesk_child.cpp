// Stands for the CMI application editor in tests: writes its arguments, one a line, to the file named by
// CMIDESK_RECORD, and creates the file named by CMIDESK_WRITE when that is set (a file the user saved).
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (const char* record = std::getenv("CMIDESK_RECORD")) {
        std::ofstream out(record, std::ios::binary);
        out << "ran\n";
        for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
    }
    if (const char* write = std::getenv("CMIDESK_WRITE")) std::ofstream(write, std::ios::binary) << "8C050\r\n";
    return 0;
}
