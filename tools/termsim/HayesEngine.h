// A Hayes modem (docs/terminal-simulators.md, "Hayes modem"): AT commands in command mode with echo, dial
// outcomes by number, and in data mode a line to an engine attached to the number dialled, until "+++" or the
// line closing (DTR dropped) hangs up.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/termsim/Engine.h"
#include "tools/termsim/Scenario.h"

namespace termsim {

struct HayesNumber {
    std::string answer = "CONNECT 9600";  // or BUSY, NO CARRIER, NO DIALTONE, ERROR, "" for no answer
    std::unique_ptr<TEngine> engine;      // the far end after CONNECT (none: data goes nowhere)
};

class THayesEngine : public TEngine {
public:
    THayesEngine() = default;
    // Attached engines' scenario files are named relative to `folder`.
    THayesEngine(const Scenario& scenario, const std::string& folder);

    HayesNumber& AddNumber(const std::string& number);

    // The attached engines write into the same transcript.
    void SetTranscript(std::function<void(const std::string&)> sink) override;
    std::string Receive(std::string_view bytes) override;
    void LineClosed() override;
    std::string State() const override;

    bool InDataMode() const { return dataMode_; }
    bool Echo() const { return echo_; }

private:
    std::string Command(const std::string& line);
    std::string Result(const std::string& text) const;
    void HangUp(const char* why);

    std::map<std::string, HayesNumber> numbers_;
    bool echo_ = true;
    std::string collected_;
    HayesNumber* online_ = nullptr;  // the call in progress, in data mode or back in command mode
    bool dataMode_ = false;
    std::vector<std::string> commands_;
    std::vector<std::string> calls_;
};

}  // namespace termsim
