// sendmail: stand-in of the system's mail program for the report engine's mail exports. It reads the
// message from standard input, saves it beside the run log as "sendmail-<process id>.eml", records its
// run (its arguments, and the saved file's name as the note) and ends with 0; 1 when the message cannot
// be saved or the log not written.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/win/AtomicFile.h"
#include "tools/standins/RunLog.h"
#include "platform/win/Paths.h"

int main(int argc, char** argv) {
    if (win::ReportMissingInstallation("sendmail")) return 1;
    const auto arguments = standins::Arguments(argc, argv);
    const std::string message((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const std::string name = "sendmail-" + std::to_string(::getpid()) + ".eml";
    try {
        const auto folder = std::filesystem::path(standins::RunLogPath()).parent_path();
        win::WriteFileAtomic((folder / name).string(), message);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sendmail: %s\n", error.what());
        return standins::FinishRun(arguments, error.what(), 1, 1);
    }
    return standins::FinishRun(arguments, name, 0, 1);
}
