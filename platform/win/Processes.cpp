#include "platform/win/Processes.h"

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/win/CommandLine.h"
#include "platform/win/Paths.h"
#include "platform/win/SystemErrors.h"

extern char** environ;

namespace win {
namespace {

// Children whose Process object went away before they ended; reaped whenever another program starts.
std::vector<pid_t>& Orphans() {
    static std::vector<pid_t> orphans;
    return orphans;
}

void ReapOrphans() {
    auto& orphans = Orphans();
    std::erase_if(orphans, [](pid_t pid) {
        int status;
        const pid_t rc = ::waitpid(pid, &status, WNOHANG);
        return rc == pid || (rc < 0 && errno == ECHILD);
    });
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kStillActive;
}

bool FolderOfExists(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    struct stat st;
    return ::stat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Starts the split command line; the child's pid, or -1 with errno.
pid_t Spawn(std::string_view commandLine, std::string* programPath) {
    const SplitCommand split = SplitCommandLine(commandLine);
    *programPath = MapProgramPath(split.program);
    if (split.program.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::vector<std::string> args;
    args.push_back(*programPath);
    args.insert(args.end(), split.arguments.begin(), split.arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child starts with no blocked signals and default handlers, whatever this process set up.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    ReapOrphans();
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, programPath->c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

}  // namespace

std::unique_ptr<Process> Process::Create(std::string_view commandLine, ProcessError* error) {
    if (error) *error = ProcessError{};
    std::string programPath;
    const pid_t pid = Spawn(commandLine, &programPath);
    if (pid < 0) {
        if (error) {
            error->error = errno;
            error->text = std::strerror(errno);
        }
        return nullptr;
    }
    return std::unique_ptr<Process>(new Process(pid));
}

Process::~Process() {
    if (!finished_ && !Reap(false)) Orphans().push_back(pid_);
}

bool Process::Reap(bool block) {
    if (finished_) return true;
    int status = 0;
    pid_t rc;
    do rc = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (rc < 0 && errno == EINTR);
    if (rc == pid_) {
        finished_ = true;
        exitCode_ = ExitCodeOf(status);
    } else if (rc < 0) {
        finished_ = true;  // reaped elsewhere: the exit code is lost
        exitCode_ = -1;
    }
    return finished_;
}

bool Process::Finished() { return Reap(false); }

int Process::Wait() {
    Reap(true);
    return exitCode_;
}

int Process::WaitServingMessages(const std::function<void()>& processMessages) {
    // A pidfd becomes readable when the child ends, so the poll returns at once then; without one (older
    // kernels) the poll just paces the loop.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    while (!Reap(false)) {
        if (processMessages) processMessages();
        if (Reap(false)) break;
        pollfd pfd{pidfd, POLLIN, 0};
        ::poll(pidfd >= 0 ? &pfd : nullptr, pidfd >= 0 ? 1 : 0, 10);
    }
    if (pidfd >= 0) ::close(pidfd);
    return exitCode_;
}

int CreateProcess(std::string_view commandLine, ProcessWait wait, const std::function<void()>& processMessages,
                  ProcessError* error) {
    auto process = Process::Create(commandLine, error);
    if (!process) return -1;
    switch (wait) {
        case ProcessWait::None:
            return 0;
        case ProcessWait::Blocking:
            return process->Wait();
        case ProcessWait::ServingMessages:
            return process->WaitServingMessages(processMessages);
    }
    return 0;
}

unsigned WinExec(std::string_view commandLine, int /*showWindow*/) {
    std::string programPath;
    const pid_t pid = Spawn(commandLine, &programPath);
    if (pid >= 0) {
        Orphans().push_back(pid);
        return 33;
    }
    switch (errno) {
        case ENOENT:
            return FolderOfExists(programPath) ? kErrorFileNotFound : kErrorPathNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case ENOEXEC:
            return kErrorBadFormat;
        default:
            return 0;
    }
}

}  // namespace win
