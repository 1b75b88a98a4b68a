/*
 * Simulates a modem at the far end of the line. In command mode it collects bytes up to each CR
 * and answers AT commands, and dialling a number from the scenario returns that number's
 * configured answer. An answer starting with CONNECT switches to data mode, where bytes go to the
 * Kronos or CMI engine attached to that number until "+++" or a hang-up. State joins the modem's
 * lines with those of each attached engine.
 */
#include "tools/termsim/HayesEngine.h"

#include "tools/termsim/CmiEngine.h"
#include "tools/termsim/KronosEngine.h"

namespace termsim {

namespace {

// Upper-case copy for matching commands regardless of case, while the original text is kept for
// the transcript.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

THayesEngine::THayesEngine(const Scenario& scenario, const std::string& folder) {
    for (const ScenarioSection& section : scenario.Sections()) {
        scenario.CheckSection(section, "number", false);
        if (section.kind.empty()) continue;
        HayesNumber& number = AddNumber(section.name);
        for (const ScenarioLine& line : section.lines) {
            const std::string& key = line.words[0];
            if (key == "answer") {
                // The answer "nothing" is stored empty, so dialling that number gets no reply at
                // all.
                number.answer = line.rest == "nothing" ? "" : line.rest;
            } else if (key == "attach") {
                if (line.words.size() != 3) scenario.Fail(line, "attach needs kronos or cmi and a scenario file");
                std::string path = line.words[2];
                // A relative scenario path is taken relative to folder when one is given.
                if (path.front() != '/' && !folder.empty()) path = folder + "/" + path;
                const Scenario attached = Scenario::Load(path);
                if (line.words[1] == "kronos")
                    number.engine = std::make_unique<TKronosEngine>(attached);
                else if (line.words[1] == "cmi")
                    number.engine = std::make_unique<TCmiEngine>(attached);
                else
                    scenario.Fail(line, "attach takes kronos or cmi");
            } else {
                scenario.Fail(line, "unknown number entry " + key);
            }
        }
    }
}

// Engines are attached in the constructor, so handing them the sink here puts their frames in the
// same transcript as the modem's lines.
void THayesEngine::SetTranscript(std::function<void(const std::string&)> sink) {
    for (auto& [number, entry] : numbers_)
        if (entry.engine) entry.engine->SetTranscript(sink);
    TEngine::SetTranscript(std::move(sink));
}

HayesNumber& THayesEngine::AddNumber(const std::string& number) { return numbers_[number]; }

// For example, "OK" becomes "\r\nOK\r\n".
std::string THayesEngine::Result(const std::string& text) const { return "\r\n" + text + "\r\n"; }

std::string THayesEngine::Receive(std::string_view bytes) {
    std::string answer;
    size_t i = 0;
    // Data-mode bytes up to a "+++" go to the connected engine, and its reply is passed back
    // unchanged. "+++" is recognised only when all three bytes arrive in one call, and the bytes
    // after it are read in command mode.
    while (i < bytes.size() && dataMode_) {
        // Data mode: "+++" returns to command mode; everything else goes to the far end.
        const size_t plus = bytes.find("+++", i);
        const size_t end = plus == std::string_view::npos ? bytes.size() : plus;
        if (end > i) {
            const std::string_view data = bytes.substr(i, end - i);
            Note("in", "--", "data", data);
            if (online_->engine) {
                const std::string reply = online_->engine->Receive(data);
                if (!reply.empty()) Note("out", "--", "data", reply);
                answer += reply;
            }
        }
        if (plus == std::string_view::npos) return answer;
        i = plus + 3;
        Note("in", "--", "escape", "+++");
        dataMode_ = false;
        Note("--", "--", "command mode");
        answer += Result("OK");
        Note("out", "--", "answer", "OK");
    }
    // collected_ keeps a partial line across calls. An LF after the CR starts the next line but
    // comes before "AT", so Command drops it.
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (echo_) answer += c;
        if (c != '\r') {
            collected_ += c;
            continue;
        }
        const std::string line = std::exchange(collected_, std::string());
        answer += Command(line);
        // A CONNECT switches to data mode: the rest of the bytes are data.
        if (dataMode_) return answer + Receive(bytes.substr(i + 1));
    }
    return answer;
}

std::string THayesEngine::Command(const std::string& line) {
    // The command runs from the first "AT"; what comes before it is dropped.
    const size_t at = Upper(line).find("AT");
    // A line without "AT" is logged as noise, or not at all if empty, and gets no answer.
    if (at == std::string::npos) {
        if (!line.empty()) Note("in", "--", "noise", line);
        return "";
    }
    const std::string command = line.substr(at);
    const std::string upper = Upper(command);
    Note("in", "--", "command", command);
    commands_.push_back(command);
    std::string reply = "OK";
    if (upper.rfind("ATD", 0) == 0) {
        std::string number = command.substr(3);
        // A leading T or P is dropped, so "ATDT123" and "ATD123" both dial "123".
        if (!number.empty() && (std::toupper(number[0]) == 'T' || std::toupper(number[0]) == 'P')) number.erase(0, 1);
        calls_.push_back(number);
        const auto found = numbers_.find(number);
        reply = found == numbers_.end() ? "NO CARRIER" : found->second.answer;
        // Only an answer starting with CONNECT goes online, and the engine is told the line opened
        // before any data reaches it.
        if (reply.rfind("CONNECT", 0) == 0) {
            online_ = &found->second;
            dataMode_ = true;
            if (online_->engine) online_->engine->LineOpened();
            Note("--", "--", "connected " + number);
        }
    } else {
        // E0 turns echo off, and E1, Z or &F turn it on unless E0 is in the same command, so
        // "ATZE0" leaves it off.
        if (upper.find("E0") != std::string::npos) echo_ = false;
        if (upper.find("E1") != std::string::npos || upper.find("Z") != std::string::npos ||
            upper.find("&F") != std::string::npos)
            echo_ = upper.find("E0") == std::string::npos;
        // H0 or a bare ATH hangs up; HangUp does nothing when not online.
        if (upper.find("H0") != std::string::npos || upper == "ATH") HangUp("hung up");
    }
    // An empty configured answer sends nothing back, not even CR LF.
    if (reply.empty()) {
        Note("--", "--", "no answer");
        return "";
    }
    Note("out", "--", "answer", reply);
    return Result(reply);
}

void THayesEngine::HangUp(const char* why) {
    if (!online_) return;
    if (online_->engine) online_->engine->LineClosed();
    online_ = nullptr;
    dataMode_ = false;
    Note("--", "--", why);
}

// A partial command line is dropped along with the call.
void THayesEngine::LineClosed() {
    collected_.clear();
    HangUp("line closed, hung up");
}

std::string THayesEngine::State() const {
    std::string text = std::string("modem mode ") + (dataMode_ ? "data" : "command") + "\n";
    text += std::string("modem echo ") + (echo_ ? "on" : "off") + "\n";
    for (const std::string& command : commands_) text += "modem command " + command + "\n";
    for (const std::string& call : calls_) text += "modem dialled " + call + "\n";
    for (const auto& [number, entry] : numbers_)
        if (entry.engine) text += entry.engine->State();
    return text;
}

}  // namespace termsim
