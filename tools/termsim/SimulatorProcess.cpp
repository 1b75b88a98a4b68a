/*
 * Runs one simulator engine behind a pseudo-terminal. RunSimulator reads the options, loads the
 * scenario, builds the engine through the factory, makes the pseudo-terminal raw and links its
 * slave at the --link path. It then loops: bytes read from the master go to the engine's Receive,
 * and the answer is written back, while the slave's hang-up state drives LineClosed and
 * LineOpened. SIGTERM or SIGINT, taken through a signalfd, ends the loop, after which the link is
 * removed and the engine's State is written to the state file. Exit status 2 means a usage or
 * scenario error, and 1 means a pseudo-terminal or link failure.
 */
#include "tools/termsim/SimulatorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace termsim {

namespace {

struct Options {
    std::string link, scenario, transcript, state;
};

// Every option takes the next argument as its value, and a name with no value after it fails. A
// repeated option keeps its last value, and --link is required.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (name == "--link")
            options.link = value;
        else if (name == "--scenario")
            options.scenario = value;
        else if (name == "--transcript")
            options.transcript = value;
        else if (name == "--state")
            options.state = value;
        else
            return false;
    }
    return !options.link.empty();
}

// Writes all of `bytes` to the master; a slave that takes nothing for a second loses the rest.
void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // An interrupted write is retried. When the master is full the loop waits up to one second
        // for room, and any other error, or a zero-byte write, drops the rest.
        if (n < 0 && errno == EINTR) continue;
        pollfd out{fd, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && ::poll(&out, 1, 1000) > 0) continue;
        return;
    }
}

// Whole file written under a temporary name, then renamed.
void WriteState(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed write leaves the old state file in place. rename replaces it in one step, so a
        // reader sees either the old whole file or the new one.
        if (!out) return;
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int RunSimulator(int argc, char** argv, const EngineFactory& factory) {
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << program << ": usage: " << program
                  << " --link PATH [--scenario FILE] [--transcript FILE] [--state FILE]" << std::endl;
        return 2;
    }
    std::unique_ptr<TEngine> engine;
    try {
        // With no scenario, the empty text yields only the empty global section, and attached
        // files are resolved against "".
        const Scenario scenario =
            options.scenario.empty() ? Scenario::Parse("", "no scenario") : Scenario::Load(options.scenario);
        const std::string folder =
            options.scenario.empty() ? "" : std::filesystem::path(options.scenario).parent_path().string();
        engine = factory(scenario, folder);
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << std::endl;
        return 2;
    }
    std::ofstream transcript;
    if (!options.transcript.empty()) {
        // The transcript is opened for appending, so runs accumulate. The lambda refers to this
        // stream, which lives until RunSimulator returns.
        transcript.open(options.transcript, std::ios::app);
        if (!transcript) {
            std::cerr << program << ": unable to write " << options.transcript << std::endl;
            return 2;
        }
        engine->SetTranscript([&transcript](const std::string& line) { transcript << line << std::endl; });
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // The signals are blocked before signalfd is created, so they queue on the descriptor instead
    // of ending the process and skipping the cleanup after the loop.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char slave[128] = {};
    if (signalFd < 0 || master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, slave, sizeof slave) != 0) {
        std::cerr << program << ": no pseudo-terminal: " << std::strerror(errno) << std::endl;
        return 1;
    }
    // Raw from the start, so that nothing is echoed or translated before the host sets the line up.
    if (const int fd = ::open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC); fd >= 0) {
        termios tio{};
        if (::tcgetattr(fd, &tio) == 0) {
            cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        ::close(fd);
    }
    std::error_code ec;
    // Only an existing symlink is replaced. A regular file at that path makes create_symlink fail,
    // and the program exits with 1.
    if (std::filesystem::is_symlink(options.link, ec)) std::filesystem::remove(options.link, ec);
    std::filesystem::create_symlink(slave, options.link, ec);
    if (ec) {
        std::cerr << program << ": unable to link " << options.link << ": " << ec.message() << std::endl;
        return 1;
    }
    // The slave's path is printed only after the link exists.
    std::cout << "ready " << slave << std::endl;

    bool hungUp = false;
    for (;;) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {master, POLLIN, 0}};
        // With nobody on the slave the master reports a hang-up at once on every poll: look again every 20 ms.
        if (::poll(fds, hungUp ? 1 : 2, hungUp ? 20 : -1) < 0 && errno != EINTR) break;
        if (hungUp) {
            // The master was left out of the timed poll, so a zero-timeout poll refreshes its
            // events.
            fds[1].revents = 0;
            ::poll(&fds[1], 1, 0);
        }
        if (fds[1].revents & POLLIN) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) WriteAll(master, engine->Receive(std::string_view(buffer, static_cast<size_t>(n))));
        }
        // A hang-up that comes with data waits until the data has been read. LineClosed is called
        // once per hang-up, and LineOpened is called when the hang-up clears.
        const bool hangUpNow = (fds[1].revents & POLLHUP) && !(fds[1].revents & POLLIN);
        if (hangUpNow && !hungUp) {
            hungUp = true;
            engine->LineClosed();
        } else if (!(fds[1].revents & POLLHUP) && hungUp) {
            hungUp = false;
            engine->LineOpened();
        }
        // The line's events of this pass are served before a signal ends the loop.
        if (fds[0].revents & POLLIN) break;
    }

    // The state is written only after the loop, so it reflects every byte the engine received.
    std::filesystem::remove(options.link, ec);
    if (!options.state.empty()) WriteState(options.state, engine->State());
    ::close(master);
    return 0;
}

}  // namespace termsim
