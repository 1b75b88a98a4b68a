#include "platform/testing/ServerProxy.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/testing/UnixSocket.h"

namespace testsupport {
namespace {

constexpr const char* kService = "horalis_test";

int Dial(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

bool WriteAll(int fd, const char* data, ssize_t n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(n));
        if (written <= 0) return false;
        data += written;
        n -= written;
    }
    return true;
}

// The child's loop: system calls and fixed arrays only (it is a fork of a process that may run threads).
[[noreturn]] void Pass(int listener, const sockaddr_un& target) {
    constexpr int kMost = 120;
    static int client[kMost], server[kMost];
    static pollfd fds[2 * kMost + 1];
    static char buffer[65536];
    int pairs = 0;
    ::signal(SIGPIPE, SIG_IGN);
    for (;;) {
        fds[0] = {listener, POLLIN, 0};
        for (int i = 0; i < pairs; ++i) {
            fds[1 + 2 * i] = {client[i], POLLIN, 0};
            fds[2 + 2 * i] = {server[i], POLLIN, 0};
        }
        if (::poll(fds, static_cast<nfds_t>(1 + 2 * pairs), -1) < 0) continue;
        for (int i = 0; i < pairs; ++i) {
            bool open = true;
            for (int side = 0; side < 2 && open; ++side) {
                if (!fds[1 + 2 * i + side].revents) continue;
                const int from = side == 0 ? client[i] : server[i];
                const int to = side == 0 ? server[i] : client[i];
                const ssize_t n = ::read(from, buffer, sizeof buffer);
                open = n > 0 && WriteAll(to, buffer, n);
            }
            if (open) continue;
            ::close(client[i]);
            ::close(server[i]);
            // The last pair takes this place; its events of this round are seen at the next poll.
            --pairs;
            client[i] = client[pairs];
            server[i] = server[pairs];
            fds[1 + 2 * i] = fds[1 + 2 * pairs];
            fds[2 + 2 * i] = fds[2 + 2 * pairs];
            --i;
        }
        if (fds[0].revents & POLLIN) {
            const int accepted = ::accept(listener, nullptr, nullptr);
            if (accepted < 0) continue;
            const int dialed = pairs < kMost ? Dial(target) : -1;
            if (dialed < 0) {
                ::close(accepted);
                continue;
            }
            client[pairs] = accepted;
            server[pairs] = dialed;
            ++pairs;
        }
    }
}

}  // namespace

ServerProxy::ServerProxy(const std::string& folder) {
    const char* services = std::getenv("PGSERVICEFILE");
    if (!services) return;
    previousServiceFile_ = services;
    std::ifstream in(previousServiceFile_);
    std::ostringstream out;
    std::string line, host, passfile, port = "5432";
    bool inService = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') inService = line == std::string("[") + kService + "]";
        if (inService && line.rfind("host=", 0) == 0) {
            host = line.substr(5);
            continue;
        }
        if (inService && line.rfind("port=", 0) == 0) {
            port = line.substr(5);
            continue;
        }
        if (inService && line.rfind("passfile=", 0) == 0) {
            passfile = line.substr(9);
            continue;
        }
        out << line << "\n";
        if (inService && !line.empty() && line[0] == '[')
            out << "@HOST@\n";  // the service's own host in place of the server's
    }
    if (host.empty()) return;
    target_ = host + "/.s.PGSQL." + port;
    // A short folder of its own: a socket's path is limited to about 100 characters.
    char made[] = "/tmp/hpxXXXXXX";
    if (!::mkdtemp(made)) return;
    socketFolder_ = made;
    socket_ = socketFolder_ + "/.s.PGSQL.5432";
    std::string text = out.str();
    std::string at = "host=" + socketFolder_ + "\nport=5432";
    if (!passfile.empty()) {
        // The password file names the server's socket folder as the host: the proxy's stands in its place.
        const std::string proxyPasses = folder + "/proxy.pgpass";
        std::ifstream passes(passfile);
        std::ofstream copy(proxyPasses);
        for (std::string entry; std::getline(passes, entry);) {
            const size_t colon = entry.find(':');
            copy << socketFolder_ << (colon == std::string::npos ? "" : entry.substr(colon)) << "\n";
        }
        copy.close();
        ::chmod(proxyPasses.c_str(), 0600);
        at += "\npassfile=" + proxyPasses;
    }
    text.replace(text.find("@HOST@"), 6, at);
    serviceFile_ = folder + "/proxy_service.conf";
    std::ofstream(serviceFile_) << text;
    ::setenv("PGSERVICEFILE", serviceFile_.c_str(), 1);
    Start();
}

ServerProxy::~ServerProxy() {
    Stop();
    if (!socketFolder_.empty()) ::rmdir(socketFolder_.c_str());
    if (!previousServiceFile_.empty()) ::setenv("PGSERVICEFILE", previousServiceFile_.c_str(), 1);
}

void ServerProxy::Start() {
    if (child_ > 0 || socket_.empty()) return;
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    if (target_.size() >= sizeof target.sun_path) return;
    std::strcpy(target.sun_path, target_.c_str());
    ::unlink(socket_.c_str());  // left by the proxy's previous start
    const int listener = ListenAt(socket_, 64);
    if (listener < 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing of the parent's stays open here: its connections end when the parent ends them.
        for (int fd = 3; fd < 4096; ++fd)
            if (fd != listener) ::close(fd);
        Pass(listener, target);
    }
    ::close(listener);
    child_ = pid;
    frozen_ = false;
}

void ServerProxy::Stop() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    frozen_ = false;
    ::unlink(socket_.c_str());
}

void ServerProxy::Freeze() {
    if (child_ > 0 && !frozen_) frozen_ = ::kill(child_, SIGSTOP) == 0;
}

void ServerProxy::Thaw() {
    if (child_ > 0 && frozen_) frozen_ = ::kill(child_, SIGCONT) != 0;
}

}  // namespace testsupport
