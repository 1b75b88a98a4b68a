/*
 * Appends time-stamped lines to the backup log and reads the log back for the viewer. Each Add
 * opens, writes and closes the file on its own, so no handle is held between lines.
 */
#include "dbtools/vm7740/BackupLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/Paths.h"

namespace vm7740 {

void TBackupLog::Add(const std::string& text) {
    const std::string line = rtl::FormatDateTime("dd/mmm/yyyy hh:nn:ss ", rtl::Now()) + text + "\r\n";
    const std::string path = win::MapPath(fileName_);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    // A short write counts as a failure. errno is taken here, before close can change it.
    bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const int error = written ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0) written = false;
    // failed_ limits the message to the first failure of this object; later failures stay silent.
    if (!written && !failed_) {
        failed_ = true;
        std::fprintf(stderr, "Cannot write the backup log %s: %s\n", fileName_.c_str(), std::strerror(error));
        std::fflush(stderr);
    }
}

std::string BackupLogViewText(const std::string& fileName) {
    std::ifstream in(win::MapPath(fileName), std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    std::string content = text.str();
    // Dropping every CR turns CR LF line ends into LF. A file holding only CRs shows the
    // placeholder.
    std::erase(content, '\r');
    return content.empty() ? kNoBackupLogged : content;
}

void LogBackupNotRun() {
    // A fresh object, so a failure to write is reported here even if another log object has
    // already reported one.
    TBackupLog log;
    log.Add(kBackupLogSeparator);
    log.Add(kBackupNotCompleted);
}

}  // namespace vm7740
