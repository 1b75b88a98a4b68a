// What the three simulators have in common: each is the far end of one serial line, fed the host's bytes and
// answering with its own (comm::TLinePeer, so a port can also open on it in-process), writing one transcript
// line per frame received and sent, and describing its state for a test to read back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/comm/LinePeer.h"

namespace termsim {

class TEngine : public comm::TLinePeer {
public:
    // Receives every transcript line (without its line end).
    virtual void SetTranscript(std::function<void(const std::string&)> sink) { transcript_ = std::move(sink); }
    // The state a test reads back: "key: value" lines (docs/terminal-simulators.md).
    virtual std::string State() const = 0;

protected:
    // One transcript line: direction ("in" from the host, "out" to it, "--" an event), the terminal's address
    // (two digits, "--" when none), what the frame is, and its bytes in the trace notation.
    void Note(const char* direction, const std::string& address, const std::string& what,
              std::string_view bytes = {}) const;
    static std::string Address(int address);

private:
    std::function<void(const std::string&)> transcript_;
};

}  // namespace termsim
