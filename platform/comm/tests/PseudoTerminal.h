// A pseudo-terminal pair for the serial tests: the test holds the master side and plays the device at the
// other end; the slave's path is what a port opens. Com1 of the temporary installation can be pointed at it.
#pragma once

#include <string>

#include "platform/testing/TempRoot.h"

namespace commtest {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int Master() const { return master_; }
    void Write(const std::string& bytes) const;
    // Reads what arrives until `count` bytes are in or `milliseconds` of real time pass without more.
    std::string Read(size_t count, int milliseconds = 2000) const;

private:
    int master_ = -1;
    std::string slavePath_;
};

// HORALIS.INI [Serial Ports] "Com<n>" := value.
void MapComPort(int comNumber, const std::string& value);

// A temporary installation with Com1 mapped to a fresh pseudo-terminal.
class PseudoTerminalTest : public testsupport::RootTest {
protected:
    PseudoTerminalTest() { MapComPort(1, pty.SlavePath()); }
    PseudoTerminal pty;
};

}  // namespace commtest
