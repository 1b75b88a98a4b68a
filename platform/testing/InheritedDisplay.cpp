#include "platform/testing/InheritedDisplay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/testing/UnixSocket.h"

namespace testsupport {
namespace {

// A socket listening at `path`, which must not exist yet, whose accept never waits; -1 when it cannot be made.
int Listen(const std::string& path) {
    const int fd = ListenAt(path, 16);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

QString Xvfb() { return QStandardPaths::findExecutable("Xvfb"); }

// Whether a program is connected to the X server of display `number`: the kernel lists the server's side of
// each connection under the socket's name (a file, or the same name in the abstract namespace).
bool XClientConnected(const std::string& number) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    std::ifstream sockets("/proc/net/unix");
    for (std::string line; std::getline(sockets, line);) {
        std::istringstream fields(line);
        std::string slot, references, protocol, flags, type, state, inode, name;
        if (fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> name && state == "03" &&
            (name == path || name == "@" + path))
            return true;
    }
    return false;
}

// Whether the process has loaded a Qt platform plugin: its QApplication is made, its run under way.
bool PlatformLoaded(qint64 pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/platforms/libq") != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<InheritedDisplay::Kind> InheritedDisplay::Kinds() {
    std::vector<Kind> kinds = {Kind::XWithoutServer, Kind::WaylandWithoutCompositor, Kind::X11PlatformWithoutDisplay};
    if (!Xvfb().isEmpty()) kinds.push_back(Kind::XServerGoneDuringRun);
    kinds.push_back(Kind::WaylandWithoutPlugin);
    kinds.push_back(Kind::XServerThatNeverAnswers);
    return kinds;
}

InheritedDisplay::InheritedDisplay(Kind kind) {
    switch (kind) {
        case Kind::XWithoutServer:
            environment_ = {"DISPLAY=:4711"};
            name_ = "an X display without a server";
            break;
        case Kind::WaylandWithoutCompositor:
            environment_ = {"WAYLAND_DISPLAY=wayland-4711"};
            name_ = "a Wayland display without a compositor";
            break;
        case Kind::X11PlatformWithoutDisplay:
            environment_ = {"QT_QPA_PLATFORM=xcb"};
            name_ = "the X11 platform named without a display";
            break;
        case Kind::XServerGoneDuringRun: {
            name_ = "a live X server that goes away during the run";
            // The server picks a free display itself and says its number once it accepts connections.
            server_ = std::make_unique<QProcess>();
            server_->setStandardErrorFile(QProcess::nullDevice());
            server_->start(Xvfb(), {"-displayfd", "1", "-nolisten", "tcp"});
            std::string said;
            for (QDeadlineTimer deadline(30000); said.find('\n') == std::string::npos && !deadline.hasExpired() &&
                                                 server_->state() != QProcess::NotRunning;) {
                server_->waitForReadyRead(1000);
                said += server_->readAllStandardOutput().toStdString();
            }
            if (said.find('\n') == std::string::npos) {
                ADD_FAILURE() << "Xvfb did not start";
                break;
            }
            serverDisplay_ = said.substr(0, said.find('\n'));
            environment_ = {QString::fromStdString("DISPLAY=:" + serverDisplay_)};
            break;
        }
        case Kind::WaylandWithoutPlugin:
            name_ = "a Wayland socket that accepts, without Qt's plugin";
            runtimeFolder_ = std::make_unique<QTemporaryDir>();
            socketPath_ = runtimeFolder_->path().toStdString() + "/wayland-test";
            socket_ = Listen(socketPath_);
            environment_ = {"WAYLAND_DISPLAY=wayland-test", "XDG_RUNTIME_DIR=" + runtimeFolder_->path()};
            break;
        case Kind::XServerThatNeverAnswers: {
            name_ = "an X socket that accepts and never answers";
            // A free display number is taken as an X server takes it: by its lock file, made exclusively.
            if (::mkdir("/tmp/.X11-unix", 01777) == 0) ::chmod("/tmp/.X11-unix", 01777);
            for (int number = 100; number < 1000 && socket_ < 0; ++number) {
                const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
                const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
                if (fd < 0) continue;
                char pid[16];
                const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
                const bool written = ::write(fd, pid, length) == length;
                ::close(fd);
                const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
                if (written) socket_ = Listen(path);
                if (socket_ < 0) {
                    ::unlink(lock.c_str());
                    continue;
                }
                lockPath_ = lock;
                socketPath_ = path;
                environment_ = {QString::fromStdString("DISPLAY=:" + std::to_string(number))};
            }
            break;
        }
    }
    if ((kind == Kind::WaylandWithoutPlugin || kind == Kind::XServerThatNeverAnswers) && socket_ < 0)
        ADD_FAILURE() << "no socket for " << name_;
}

InheritedDisplay::~InheritedDisplay() {
    if (server_ && server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(10000)) {
            server_->kill();
            server_->waitForFinished(10000);
        }
    }
    if (socket_ >= 0) {
        ::close(socket_);
        ::unlink(socketPath_.c_str());
    }
    if (!lockPath_.empty()) ::unlink(lockPath_.c_str());
}

void InheritedDisplay::JobRunning(qint64 pid, const std::function<bool()>& ended) {
    if (!server_ || server_->state() == QProcess::NotRunning) return;
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired() && !ended() && !PlatformLoaded(pid);) {
        if (XClientConnected(serverDisplay_)) {
            reached_ = true;
            break;
        }
        QThread::msleep(2);
    }
    // As at a logout: the server ends and drops every connection.
    server_->terminate();
    if (!server_->waitForFinished(10000)) ADD_FAILURE() << "Xvfb did not end";
}

void InheritedDisplay::JobRunning(QProcess& job) {
    job.waitForStarted();
    JobRunning(job.processId(), [&job] { return job.waitForFinished(1); });
}

bool InheritedDisplay::Reached() {
    if (socket_ < 0) return reached_;
    // A connection that was made stays in the queue, also once its side has closed it.
    for (int connection; (connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(connection);
        reached_ = true;
    }
    return reached_;
}

}  // namespace testsupport
