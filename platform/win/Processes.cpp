#include "platform/win/Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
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

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The program start of a Windows command line.
ProgramStart FromCommandLine(std::string_view commandLine) {
    SplitCommand split = SplitCommandLine(commandLine);
    return {std::move(split.program), std::move(split.arguments), {}};
}

// The descriptor that becomes the child's standard input: the input file opened for reading, or an
// anonymous memory file holding the input buffer, read from its start; -1 when the child shares the
// caller's. On failure *error is the errno and -1 is returned.
int OpenInput(const ProgramStart& start, int& error) {
    if (!start.inputFile.empty()) {
        const int fd = ::open(MapPath(start.inputFile).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) error = errno;
        return fd;
    }
    if (!start.input) return -1;
    const int fd = ::memfd_create("standard-input", MFD_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const std::string& bytes = *start.input;
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            ::close(fd);
            return -1;
        }
        written += static_cast<size_t>(n);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Spawned {
    pid_t pid = -1;              // -1: not started, see error
    int error = 0;               // errno of a failed start
    std::string programPath;     // the mapped program
    bool missingFolder = false;  // the working folder does not exist
};

// Starts the program.
Spawned Spawn(const ProgramStart& start) {
    Spawned result;
    result.programPath = MapProgramPath(start.program);
    if (start.program.empty()) {
        result.error = ENOENT;
        return result;
    }
    std::string folder;
    if (!start.workingFolder.empty()) {
        folder = MapPath(start.workingFolder);
        if (!IsFolder(folder)) {
            result.missingFolder = true;
            result.error = ENOENT;
            return result;
        }
    }
    std::vector<std::string> args;
    args.push_back(result.programPath);
    args.insert(args.end(), start.arguments.begin(), start.arguments.end());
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
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (start.ownProcessGroup) {
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);
    const int inputFd = OpenInput(start, result.error);
    if (result.error != 0) {
        posix_spawnattr_destroy(&attr);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The descriptor is close-on-exec; its copy as standard input is not.
    if (inputFd >= 0) posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);

    ReapOrphans();
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, result.programPath.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (inputFd >= 0) ::close(inputFd);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.pid = pid;
    return result;
}

}  // namespace

std::unique_ptr<Process> Process::Create(std::string_view commandLine, ProcessError* error) {
    return Create(FromCommandLine(commandLine), error);
}

std::unique_ptr<Process> Process::Create(const ProgramStart& start, ProcessError* error) {
    if (error) *error = ProcessError{};
    const Spawned spawned = Spawn(start);
    if (spawned.pid < 0) {
        if (error) {
            error->error = spawned.error;
            error->text = std::strerror(spawned.error);
        }
        return nullptr;
    }
    return std::unique_ptr<Process>(new Process(spawned.pid));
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
    // Messages are served at least once, also when the child ends before the first look at it.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    for (;;) {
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
    return CreateProcess(FromCommandLine(commandLine), wait, processMessages, error);
}

int CreateProcess(const ProgramStart& start, ProcessWait wait, const std::function<void()>& processMessages,
                  ProcessError* error) {
    auto process = Process::Create(start, error);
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

unsigned WinExec(std::string_view commandLine, int showWindow) {
    return WinExec(FromCommandLine(commandLine), showWindow);
}

unsigned WinExec(const ProgramStart& start, int /*showWindow*/) {
    const Spawned spawned = Spawn(start);
    if (spawned.pid >= 0) {
        Orphans().push_back(spawned.pid);
        return 33;
    }
    if (spawned.missingFolder) return kErrorPathNotFound;
    switch (spawned.error) {
        case ENOENT:
            return FolderOfExists(spawned.programPath) ? kErrorFileNotFound : kErrorPathNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case ENOEXEC:
            return kErrorBadFormat;
        default:
            return 0;
    }
}

}  // namespace win
