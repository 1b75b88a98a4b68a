// The port's trace file and log file (format in docs/serial-trace-format.md).
//
// The trace holds every byte in and out with its direction and the clock time; the log holds the port's
// events (open with its settings, close, triggers set, fired and cancelled, errors). Each is switched on and
// off on its own and is appended to line by line as things happen, with no buffer of ours in between, so a
// reader sees every event that has happened. Relative names lie in the process's current folder.
#pragma once

#include <string>
#include <string_view>

namespace comm {

enum class TDirection { dIn, dOut };

class TTraceLog {
public:
    TTraceLog() = default;
    ~TTraceLog();
    TTraceLog(const TTraceLog&) = delete;
    TTraceLog& operator=(const TTraceLog&) = delete;

    bool Tracing() const { return tracing_; }
    bool Logging() const { return logging_; }
    const std::string& TraceName() const { return traceName_; }
    const std::string& LogName() const { return logName_; }
    // While the port is open a file switched on starts at once; one switched off is closed.
    void SetTracing(bool on);
    void SetLogging(bool on);
    void SetTraceName(const std::string& name);
    void SetLogName(const std::string& name);

    // The port opened (`port` is its name, "Com 1") or closed; Stop closes both files.
    void Start(const std::string& port);
    void Stop();

    void Trace(TDirection direction, std::string_view bytes);
    void Log(const std::string& text);

    // One byte run in the trace's notation: printable characters as they are, "<" as <3C>, control
    // characters by name (<STX>, <CR>), every other byte as <xx> in hexadecimal.
    static std::string Printable(std::string_view bytes);
    // The name of a control character (0 to 31) in that notation, without brackets: "STX", "RS".
    static const char* ControlName(unsigned char byte);

private:
    void Reopen();
    void Write(int fd, const std::string& line);

    bool tracing_ = false;
    bool logging_ = false;
    std::string traceName_;
    std::string logName_;
    std::string port_;
    bool started_ = false;
    int traceFd_ = -1;
    int logFd_ = -1;
};

}  // namespace comm
