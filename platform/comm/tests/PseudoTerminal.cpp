/*
 * Gives the tests a non-blocking pseudo-terminal master whose reads and writes wait a bounded real
 * time, so a stuck device side fails the test instead of hanging it. MapComPort points a COM
 * number at any device value in HORALIS.INI.
 */
#include "platform/comm/tests/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/win/IniFile.h"

namespace commtest {

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    // The reentrant form fills the local buffer, which is then copied into slavePath_.
    if (::ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("no pseudo-terminal name");
    slavePath_ = name;
}

PseudoTerminal::~PseudoTerminal() { ::close(master_); }

void PseudoTerminal::Write(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            pollfd out{master_, POLLOUT, 0};
            if (::poll(&out, 1, 2000) <= 0) throw std::runtime_error("pseudo-terminal blocked");
        }
    }
}

std::string PseudoTerminal::Read(size_t count, int milliseconds) const {
    std::string bytes;
    while (bytes.size() < count) {
        pollfd in{master_, POLLIN, 0};
        // Stops after `milliseconds` without new bytes or on an error, and returns what has
        // arrived; each chunk starts a new wait.
        if (::poll(&in, 1, milliseconds) <= 0 || !(in.revents & POLLIN)) break;
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

void MapComPort(int comNumber, const std::string& value) {
    win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com" + std::to_string(comNumber), value);
}

}  // namespace commtest
