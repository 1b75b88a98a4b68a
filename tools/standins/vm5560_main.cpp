// VM5560: stand-in of the suite's outside recalculation program, installed at "D:\apps\horalis\VM5560.EXE".
// It takes the calculation points the schedule editor left in DLY_CALCPOINT and removes them, records its
// run in the run log and ends: status 0, or 1 with the error on standard error (and in the log).
#include <cstdio>
#include <exception>
#include <string>

#include "tools/standins/CalculationPoints.h"
#include "tools/standins/RunLog.h"
#include "platform/win/Paths.h"

int main(int argc, char** argv) {
    if (win::ReportMissingInstallation("VM5560")) return 1;
    const auto arguments = standins::Arguments(argc, argv);
    std::string note;
    int status = 0;
    try {
        const int removed = standins::RemoveCalculationPoints();
        note = std::to_string(removed) + " calculation points removed";
    } catch (const std::exception& e) {
        note = std::string("failed: ") + e.what();
        std::fprintf(stderr, "VM5560: %s\n", e.what());
        status = 1;
    }
    try {
        standins::AppendRunLine(arguments, note);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VM5560: %s\n", e.what());
        status = 1;
    }
    return status;
}
