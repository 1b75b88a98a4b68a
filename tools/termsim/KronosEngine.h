// The Kronos clocks of one line (docs/terminal-simulators.md, "Kronos clock"): select, status, command and
// block frames, the transaction report and its clear, the download commands kept as state, and the faults a
// scenario can switch on.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/termsim/Engine.h"
#include "tools/termsim/Scenario.h"

namespace termsim {

struct KronosFaults {
    bool silent = false;                // never answers
    std::vector<std::string> silentOn;  // commands (by prefix) after which the clock answers nothing
    int silentFrames = 0;               // frames expecting an answer that get none
    int badStatusChecks = 0;            // status replies sent with a wrong check
    int badBlockChecks = 0;             // data blocks sent with a wrong check (whole when sent again)
    bool badEndCheck = false;           // every end frame of a report has a wrong check, also sent again
    bool endlessReport = false;         // the report never ends: blocks of ignored lines follow its own
    int wrongDigits = 0;                // status replies with a wrong command digit
    bool noSub = false;                 // the report ends without SUB
    int yOffset = 0;                    // added to the "Y" count
    bool failClear = false;             // "110#" keeps the queue and the clock falls silent
    bool emptyEnd = false;              // an empty queue is answered with the end frame alone
    bool oversizeBlock = false;         // the report comes as one block whatever its length, labelled 99
    std::vector<std::pair<std::string, std::string>> errors;  // command prefix, error block text
};

struct KronosClock {
    int address = 0;
    std::vector<std::string> lines;  // queued transaction lines, without CR LF
    KronosFaults faults;
    // Link state.
    int blocksSent = 0;  // r
    int expected = 0;    // c: the command digit expected next
    bool commandSeen = false;
    bool mute = false;  // silent until the next select
    std::vector<std::string> blocks;
    size_t nextBlock = 0;
    std::string lastFrame;
    // What the host sent and what it left.
    std::vector<std::string> commands;
    std::vector<std::string> employees;
    std::vector<std::string> departments;
    std::vector<std::string> bells;
    std::string dst;
    std::string time;
};

class TKronosEngine : public TEngine {
public:
    TKronosEngine() = default;
    explicit TKronosEngine(const Scenario& scenario);

    KronosClock& AddClock(int address);
    KronosClock* FindClock(int address);
    // Characters of report per data block (at most 99).
    int blockSize = 64;
    // Whether a command frame that repeats the previous digit runs its command again.
    bool repeatedDigitRuns = true;

    std::string Receive(std::string_view bytes) override;
    std::string State() const override;

    // The report text of a clock: its lines and the "Y" line, each with CR LF, then SUB.
    static std::string Report(const KronosClock& clock);
    // A frame as the clock sends it.
    static std::string Frame(char function, std::string_view data, bool badCheck = false);

private:
    std::string Handle(std::string_view frame);
    // Sends a frame and keeps it for B4; `sent`, when given, is what goes on the line this time instead.
    std::string Reply(KronosClock& clock, const std::string& frame, const std::string& sent = {});
    std::string SendBlock(KronosClock& clock);
    void RunCommand(KronosClock& clock, const std::string& command);

    std::map<int, KronosClock> clocks_;
    KronosClock* current_ = nullptr;
    std::string pending_;
};

}  // namespace termsim
