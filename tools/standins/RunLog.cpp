#include "tools/standins/RunLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"

namespace standins {

std::string RunLogPath() {
    // An empty DataDirectory2 is treated as not set and raises an exception.
    const std::string home = win::GetPrivateProfileString("Time & Attendance", "DataDirectory2", "", 260, "ODBC.INI");
    if (home.empty()) throw rtl::Exception("ODBC.INI [Time & Attendance] names no DataDirectory2");
    return (std::filesystem::path(win::MapPath(home)) / kRunLogName).string();
}

std::string RunLine(const std::vector<std::string>& arguments, const std::string& note) {
    // Only the file name of arguments[0] is kept; with no arguments the program field is empty.
    std::string line = arguments.empty() ? std::string() : std::filesystem::path(arguments[0]).filename().string();
    line += '\t';
    // Parameters start at index 1 and are joined by single blanks.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) line += ' ';
        line += arguments[i];
    }
    line += '\t';
    line += rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now());
    if (!note.empty()) line += '\t' + note;
    // A parameter with a line break must not split the run's line.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line + '\n';
}

void AppendRunLine(const std::vector<std::string>& arguments, const std::string& note) {
    const std::string path = RunLogPath();
    const std::string line = RunLine(arguments, note);
    // O_APPEND places each write at the current end of the file; the log is created with mode 0644
    // when missing.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw rtl::Exception("Cannot open " + path + ": " + std::strerror(errno));
    // The lock keeps concurrent writers' lines whole also where one write could be split.
    ::flock(fd, LOCK_EX);
    const ssize_t written = ::write(fd, line.data(), line.size());
    // errno is saved before close, which could change it.
    const int error = errno;
    ::close(fd);
    // A short write counts as a failure, the same as an error.
    if (written != static_cast<ssize_t>(line.size()))
        throw rtl::Exception("Cannot write " + path + ": " + std::strerror(error));
}

// Only a status of 0 is replaced when the log cannot be written: status 2 stays 2, while 0 becomes
// failedStatus.
int FinishRun(const std::vector<std::string>& arguments, const std::string& note, int status, int failedStatus) {
    try {
        AppendRunLine(arguments, note);
    } catch (const std::exception& e) {
        const std::string program =
            arguments.empty() ? std::string() : std::filesystem::path(arguments[0]).filename().string();
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
        if (status == 0) status = failedStatus;
    }
    return status;
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace standins
