/*
 * Turns text into a printable double-quoted form and appends lines to calls.log under a root
 * directory, holding an exclusive lock while writing so separate writers do not mix their lines.
 */
#include "platform/handreader/CallLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace handreader {

std::string QuotedText(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void AppendCallLine(const std::string& root, const std::string& line) {
    const std::string path = root + "/calls.log";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // A log that cannot be opened is silently skipped.
    if (fd < 0) return;
    ::flock(fd, LOCK_EX);
    const std::string text = line + "\n";
    // The lock is released when the descriptor is closed.
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

}  // namespace handreader
