// The CMI 1600 terminals of one line (docs/terminal-simulators.md, "CMI 1600 terminal"): select, poll, host
// data frames with their acknowledgement, queued messages offered until acknowledged, the command set kept as
// state, and the faults a scenario can switch on.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/termsim/Engine.h"
#include "tools/termsim/Scenario.h"

namespace termsim {

struct CmiFaults {
    int ignoredSelects = 0;                     // selects that get no answer
    int nakData = 0;                            // data frames answered NAK although right
    int badMessageChecks = 0;                   // messages sent with a wrong check
    std::vector<std::string> statusFailsAfter;  // commands (by prefix) after which "S05" reports a failure
    std::vector<std::string> silentOn;          // commands (by prefix) whose data frames get no answer
    int tableLimit = -1;                        // entries a validation table takes (-1: no limit)
    int badChecksFrom = 0;                      // from this message on (1 the first) every one has a wrong check
    int silentFrom = 0;                         // from this message on (1 the first) polls get no answer
    bool ignoreAck = false;                     // an ACK never drops the message: it is offered again
    int loseAck = 0;                            // this ACK after a message (1 the first) is lost on the line
    bool endlessMessages = false;               // a new punch is queued whenever the queue runs dry
};

struct CmiTerminal {
    int address = 0;
    std::deque<std::string> messages;  // queued, the first one offered at the next poll
    int taken = 0;                     // messages the host acknowledged
    int acks = 0;                      // ACKs the host sent after a message
    int made = 0;                      // punches made for endless-messages
    CmiFaults faults;
    bool failNextStatus = false;
    bool tableFull = false;
    // What the host sent and what it left.
    std::vector<std::string> commands;
    bool locked = false;
    std::string display;
    std::string time;
    std::string bells;
    std::vector<std::string> schedule;                       // the schedule block: "0B…" then "0C…" entries
    std::map<std::string, std::vector<std::string>> tables;  // "01" … "32": entries
    std::vector<std::string> application;                    // other application-file lines
};

class TCmiEngine : public TEngine {
public:
    TCmiEngine() = default;
    explicit TCmiEngine(const Scenario& scenario);

    CmiTerminal& AddTerminal(int address);
    CmiTerminal* FindTerminal(int address);

    // A punch message: "1P", the type in three digits, "00", the badge, RS "SD" US yyMMddhhmm, then each
    // value as RS, a tag "F1", "F2"… and the value.
    static std::string PunchMessage(int type, const std::string& badge, const std::string& when,
                                    const std::vector<std::string>& values);
    // The terminal's message frame: SOH "0" A STX "\" "J" A GS message check ETX.
    static std::string MessageFrame(int address, std::string_view message, bool badCheck = false);
    // The XOR of the bytes with bit 0x40 set.
    static char Check(std::string_view bytes);

    std::string Receive(std::string_view bytes) override;
    std::string State() const override;

private:
    std::string Handle(const std::string& frame);
    std::string HandleData(const std::string& frame);
    void RunCommand(CmiTerminal& terminal, const std::string& command);

    std::map<int, CmiTerminal> terminals_;
    CmiTerminal* polled_ = nullptr;  // the terminal whose message was offered last
    bool offered_ = false;
    std::string pending_;
};

}  // namespace termsim
