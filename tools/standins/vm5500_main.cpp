// vm5500: stand-in of the suite's punch storage program, started by the poller after a poll that wrote punch
// records, with no parameter, in the poller's current folder. It stores the records of "vmpoll.dat" there
// (PunchStorage.h), records its run in the run log with the folder and the number of records, and ends:
// 0 stored (also nothing to store), 2 the file is not whole punch records, 3 another program holds the file,
// 1 any other failure; each failure also goes to standard error.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/standins/PunchStorage.h"
#include "tools/standins/RunLog.h"
#include "platform/win/Paths.h"

int main(int argc, char** argv) {
    if (win::ReportMissingInstallation("vm5500")) return 1;
    const auto arguments = standins::Arguments(argc, argv);
    standins::PunchStorageResult result;
    try {
        result = standins::StorePunches(std::filesystem::current_path().string());
    } catch (const std::exception& e) {
        result.status = 1;
        result.note = std::string("failed: ") + e.what();
    }
    if (result.status != 0) std::fprintf(stderr, "vm5500: %s\n", result.note.c_str());
    return standins::FinishRun(arguments, result.note, result.status, 1);
}
