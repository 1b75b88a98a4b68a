// ReportViewer: stand-in of an application that a report profile starts with its exported file (the file's
// full path as its one argument). It records its run with its arguments and ends with 0; with a note
// "missing" when the file it was given does not exist.
#include <filesystem>

#include "tools/standins/RunLog.h"
#include "platform/win/Paths.h"

int main(int argc, char** argv) {
    if (win::ReportMissingInstallation("reportviewer")) return 1;
    const auto arguments = standins::Arguments(argc, argv);
    const bool exists = argc == 2 && std::filesystem::exists(argv[1]);
    return standins::FinishRun(arguments, exists ? "" : "missing", exists ? 0 : 1, 1);
}
