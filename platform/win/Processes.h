// Starting programs from Windows command lines, waiting for them and taking their exit codes.
//
// A command line ("D:\apps\horalis\VM5560.EXE", a path + " vm4401.exe P") is split by the Windows rules
// (CommandLine.h), its program path is mapped like any other path (".EXE" dropped) and the program is
// started with posix_spawn and an argument vector, never through a shell. The child inherits the current
// folder and the environment; it inherits no lock, since every lock descriptor of the layer is close-on-exec.
//
// Beside each command-line start stands a start by program path and argument vector (ProgramStart): the
// program is mapped the same way, each argument reaches the child as it is (no splitting, quoting or shell),
// and an optional working folder becomes the child's current folder. Its standard input can be fed from a
// file or from a buffer (held in an anonymous memory file, so that the start never blocks on a child that
// does not read); otherwise the child shares the caller's.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// GetExitCodeProcess's answer while the process runs.
inline constexpr int kStillActive = 259;

struct ProcessError {
    int error = 0;     // errno of the failed start
    std::string text;  // its text
};

// A program started by path and argument vector.
struct ProgramStart {
    std::string program;                    // Windows or Linux path, mapped as a command line's program
    std::vector<std::string> arguments;     // passed as they are, after the program
    std::string workingFolder;              // Windows or Linux path, mapped; empty: the caller's current folder
    std::string inputFile = {};             // Windows or Linux path, mapped: the child's standard input
    std::optional<std::string> input = {};  // else these bytes are its standard input
    // A process group of its own: a terminal's Ctrl+C, sent to the caller's group, does not end the child
    // (a program started from a menu runs on until it is closed).
    bool ownProcessGroup = false;
};

// A started child process.
class Process {
public:
    // Starts the command line; nullptr and *error when the program could not be started.
    static std::unique_ptr<Process> Create(std::string_view commandLine, ProcessError* error = nullptr);
    // Starts the program with its arguments; nullptr and *error when it could not be started (a missing
    // working folder or input file is ENOENT).
    static std::unique_ptr<Process> Create(const ProgramStart& start, ProcessError* error = nullptr);
    // A child that was not waited for is left running and reaped later, so it never lingers as a zombie.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits for the end without serving messages (waitpid); the exit code.
    int Wait();
    // Waits for the end, calling processMessages (e.g. QCoreApplication::processEvents) between short
    // polls, so that the caller's windows stay alive; the exit code.
    int WaitServingMessages(const std::function<void()>& processMessages);
    // True once the process has ended (does not wait).
    bool Finished();
    // The exit code once ended (128 + the signal number for a process ended by a signal), else kStillActive.
    int ExitCode() const { return exitCode_; }

private:
    explicit Process(pid_t pid) : pid_(pid) {}
    bool Reap(bool block);

    pid_t pid_;
    bool finished_ = false;
    int exitCode_ = kStillActive;
};

enum class ProcessWait {
    None,             // started and left to run
    Blocking,         // waited for without serving messages
    ServingMessages,  // waited for while calling processMessages
};

// CreateProcess with its wait in one: -1 (and *error) when the program could not be started; otherwise the
// exit code when waited for, 0 when not.
int CreateProcess(std::string_view commandLine, ProcessWait wait, const std::function<void()>& processMessages = {},
                  ProcessError* error = nullptr);
int CreateProcess(const ProgramStart& start, ProcessWait wait, const std::function<void()>& processMessages = {},
                  ProcessError* error = nullptr);

// WinExec: starts the command line and does not wait. Above 31 on success; on failure 2 (file not found),
// 3 (path not found), 11 (not an executable format) or 0 (anything else). The window state is not used.
unsigned WinExec(std::string_view commandLine, int showWindow);
// The same by argument vector; a missing working folder gives 3 (path not found).
unsigned WinExec(const ProgramStart& start, int showWindow);

}  // namespace win
