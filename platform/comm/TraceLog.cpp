/*
 * Manages the port's trace and log files as raw descriptors opened for appending. The setters
 * record what is wanted, and Reopen brings the descriptors in line: a file is open only while the
 * port is started and that file is switched on. Every line goes straight out through write(2),
 * prefixed with the clock time and the port name.
 */
#include "platform/comm/TraceLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"

namespace comm {

namespace {

// Indexed by byte value; the code looks entries up only for bytes below 32.
const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

int OpenForAppend(const std::string& name) {
    // With an empty name the file stays switched on but silent; any later Reopen tries to open it
    // again.
    if (name.empty()) return -1;
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void CloseFile(int& fd) {
    // fsync pushes the written lines to disk before the descriptor is released.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    fd = -1;
}

std::string Stamp() { return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", rtl::Now()); }

}  // namespace

TTraceLog::~TTraceLog() { Stop(); }

void TTraceLog::SetTracing(bool on) {
    tracing_ = on;
    Reopen();
}

void TTraceLog::SetLogging(bool on) {
    logging_ = on;
    Reopen();
}

void TTraceLog::SetTraceName(const std::string& name) {
    // The same name keeps the open file; a new name closes the old file before Reopen opens the
    // new one.
    if (name == traceName_) return;
    CloseFile(traceFd_);
    traceName_ = name;
    Reopen();
}

void TTraceLog::SetLogName(const std::string& name) {
    if (name == logName_) return;
    CloseFile(logFd_);
    logName_ = name;
    Reopen();
}

void TTraceLog::Reopen() {
    // Closing comes before opening, so a stopped or switched-off file never stays open, and an
    // already open descriptor is kept rather than reopened.
    if (!started_ || !tracing_) CloseFile(traceFd_);
    if (!started_ || !logging_) CloseFile(logFd_);
    if (started_ && tracing_ && traceFd_ < 0) traceFd_ = OpenForAppend(traceName_);
    if (started_ && logging_ && logFd_ < 0) logFd_ = OpenForAppend(logName_);
}

void TTraceLog::Start(const std::string& port) {
    port_ = port;
    started_ = true;
    Reopen();
}

void TTraceLog::Stop() {
    started_ = false;
    Reopen();
}

void TTraceLog::Write(int fd, const std::string& line) {
    if (fd < 0) return;
    const std::string text = Stamp() + " " + port_ + " " + line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried, and a short write continues from where it
        // stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk loses trace lines, never the line's traffic
        done += static_cast<size_t>(n);
    }
}

void TTraceLog::Trace(TDirection direction, std::string_view bytes) {
    if (traceFd_ < 0 || bytes.empty()) return;
    Write(traceFd_, std::string(direction == TDirection::dIn ? "in  " : "out ") + Printable(bytes));
}

void TTraceLog::Log(const std::string& text) { Write(logFd_, text); }

const char* TTraceLog::ControlName(unsigned char byte) { return byte < 32 ? kControlNames[byte] : ""; }

std::string TTraceLog::Printable(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) {
            text += '<';
            text += kControlNames[byte];
            text += '>';
        } else if (byte >= 127 || byte == '<') {
            text += '<';
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
            text += '>';
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace comm
