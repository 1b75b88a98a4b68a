/*
 * Simulates the CMI 1600 terminals on one line. The constructor builds each terminal, with its
 * queued messages and faults, from a scenario. Receive cuts the host's bytes into frames at each
 * ETX and answers them in order. Handle answers selects and polls and offers the front queued
 * message, keeping polled_ and offered_ so that the host's next ACK or NAK acts on that message.
 * HandleData checks data frames, answers ACK or NAK and passes accepted commands to RunCommand,
 * which keeps them as terminal state for State to list.
 */
#include "tools/termsim/CmiEngine.h"

#include <cstdio>

#include "platform/comm/TraceLog.h"
#include "tools/termsim/Framing.h"

namespace termsim {

namespace {

constexpr char SOH = 0x01;
constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char GS = 0x1D;
constexpr char RS = 0x1E;
constexpr char US = 0x1F;

// Turns a frame's address character into the terminal number, the reverse of '0' + address in
// MessageFrame; for example, '3' gives 3.
int AddressOf(char c) { return c - '0'; }

}  // namespace

// Each section with a non-empty kind becomes the terminal at its section number. A second section
// with the same number adds to the terminal already there. Each line either queues a message (a
// built punch or an unescaped raw message) or sets a fault, and a fault that takes a count reads
// it from the third word.
TCmiEngine::TCmiEngine(const Scenario& scenario) {
    for (const ScenarioSection& section : scenario.Sections()) {
        scenario.CheckSection(section, "terminal", false);
        if (section.kind.empty()) continue;
        CmiTerminal& terminal = AddTerminal(scenario.SectionNumber(section));
        CmiFaults& faults = terminal.faults;
        for (const ScenarioLine& line : section.lines) {
            const std::string& key = line.words[0];
            if (key == "punch") {
                if (line.words.size() < 4) scenario.Fail(line, "punch needs a type, a badge and yyMMddhhmm");
                // Words after the timestamp become the punch's F1, F2… values, in order.
                std::vector<std::string> values(line.words.begin() + 4, line.words.end());
                terminal.messages.push_back(
                    PunchMessage(scenario.Number(line, 1), line.words[2], line.words[3], values));
            } else if (key == "message") {
                terminal.messages.push_back(Unescape(line.rest));
            } else if (key == "fault") {
                const std::string kind = line.words.size() > 1 ? line.words[1] : "";
                if (kind == "ignore-selects")
                    faults.ignoredSelects = scenario.Number(line, 2);
                else if (kind == "nak-data")
                    faults.nakData = scenario.Number(line, 2);
                else if (kind == "bad-check-message")
                    faults.badMessageChecks = scenario.Number(line, 2);
                else if (kind == "status-fails-after")
                    faults.statusFailsAfter.push_back(line.From(2));
                else if (kind == "silent-on")
                    faults.silentOn.push_back(line.From(2));
                else if (kind == "table-full")
                    faults.tableLimit = scenario.Number(line, 2);
                else if (kind == "bad-check-from")
                    faults.badChecksFrom = scenario.Number(line, 2);
                else if (kind == "silent-from")
                    faults.silentFrom = scenario.Number(line, 2);
                else if (kind == "ignore-ack")
                    faults.ignoreAck = true;
                else if (kind == "lose-ack")
                    faults.loseAck = scenario.Number(line, 2);
                else if (kind == "endless-messages")
                    faults.endlessMessages = true;
                else
                    scenario.Fail(line, "unknown fault " + kind);
            } else {
                scenario.Fail(line, "unknown terminal entry " + key);
            }
        }
    }
}

// Returns the existing terminal when the address is already present. std::map keeps its elements
// in place, so polled_ stays valid as more terminals are added.
CmiTerminal& TCmiEngine::AddTerminal(int address) {
    CmiTerminal& terminal = terminals_[address];
    terminal.address = address;
    return terminal;
}

CmiTerminal* TCmiEngine::FindTerminal(int address) {
    const auto found = terminals_.find(address);
    return found == terminals_.end() ? nullptr : &found->second;
}

std::string TCmiEngine::PunchMessage(int type, const std::string& badge, const std::string& when,
                                     const std::vector<std::string>& values) {
    // Pads the type to three digits, so 7 gives "007". For example, type 7, badge "123", when
    // "2603010001" and values {"x"} give "1P00700123" RS "SD" US "2603010001" RS "F1x".
    std::string digits = std::to_string(type);
    while (digits.size() < 3) digits = "0" + digits;
    std::string message = "1P" + digits + "00" + badge + RS + "SD" + US + when;
    for (size_t i = 0; i < values.size(); ++i) message += RS + ("F" + std::to_string(i + 1)) + values[i];
    return message;
}

char TCmiEngine::Check(std::string_view bytes) {
    unsigned char x = 0;
    for (const char c : bytes) x ^= static_cast<unsigned char>(c);
    // Setting 0x40 keeps the check byte at or above 0x40, so it can never be ETX and end a frame
    // early in Receive. For example, 0x01 and '0' XOR to 0x31, which gives 0x71, 'q'.
    return static_cast<char>(x | 0x40);
}

std::string TCmiEngine::MessageFrame(int address, std::string_view message, bool badCheck) {
    const char a = static_cast<char>('0' + address);
    // The address appears twice, after "0" and after "J"; HandleData requires the two to match in
    // the host's frames.
    std::string frame = std::string(1, SOH) + '0' + a + STX + '\\' + 'J' + a + GS + std::string(message);
    char check = Check(frame);
    // Flipping bit 0 makes the check wrong while keeping bit 0x40 set.
    if (badCheck) check = static_cast<char>(check ^ 0x01);
    return frame + check + ETX;
}

// pending_ keeps any bytes after the last ETX for the next call, so frames that arrive split or
// joined are still handled whole and in order, with their answers joined.
std::string TCmiEngine::Receive(std::string_view bytes) {
    pending_ += bytes;
    std::string answer;
    for (size_t end; (end = pending_.find(ETX)) != std::string::npos;) {
        const std::string frame = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
        answer += Handle(frame);
    }
    return answer;
}

std::string TCmiEngine::Handle(const std::string& frame) {
    const std::string etx(1, ETX);
    // A select or poll is exactly EOT "0" address "S"/"P" ETX; any other five-byte frame falls
    // through to the tests below.
    if (frame.size() == 5 && frame[0] == EOT && frame[1] == '0' && (frame[3] == 'S' || frame[3] == 'P')) {
        const int address = AddressOf(frame[2]);
        CmiTerminal* terminal = FindTerminal(address);
        const bool select = frame[3] == 'S';
        Note("in", Address(address), select ? "select" : "poll", frame);
        if (!terminal) return "";
        if (select) {
            // Each ignored select uses up one of the count, so selects after it runs out are
            // acknowledged.
            if (terminal->faults.ignoredSelects > 0) {
                --terminal->faults.ignoredSelects;
                return "";
            }
            const std::string ack = std::string(1, ACK) + ETX;
            Note("out", Address(address), "ack", ack);
            return ack;
        }
        // A poll makes this terminal the one the next ACK or NAK refers to, even when it has
        // nothing to offer.
        polled_ = terminal;
        if (terminal->messages.empty() && terminal->faults.endlessMessages) {
            // Badges counting up from 900001, a minute apart.
            const int n = ++terminal->made;
            char when[16];
            // For example, n = 1 gives day 1, hour 0, minute 1, so "2603010001" with badge
            // "900001"; n = 1440 moves to day 2, and the day wraps after 28 days.
            std::snprintf(when, sizeof when, "2603%02d%02d%02d", 1 + n / 1440 % 28, n / 60 % 24, n % 60);
            terminal->messages.push_back(PunchMessage(50, std::to_string(900000 + n), when, {}));
        }
        // An empty queue is answered with a lone ETX, and clearing offered_ makes a later ACK
        // remove nothing.
        if (terminal->messages.empty()) {
            offered_ = false;
            Note("out", Address(address), "nothing", etx);
            return etx;
        }
        // Number of the message being offered, from 1. taken counts only acknowledged messages, so
        // a message offered again keeps its number.
        const int offered = terminal->taken + 1;
        // Past silentFrom the poll gets no answer and offered_ is left unchanged.
        if (terminal->faults.silentFrom > 0 && offered >= terminal->faults.silentFrom) return "";
        offered_ = true;
        // badChecksFrom spoils every message from that number on, while badMessageChecks spends
        // one from its count on each message sent, whatever its number.
        bool badCheck = terminal->faults.badChecksFrom > 0 && offered >= terminal->faults.badChecksFrom;
        if (terminal->faults.badMessageChecks > 0) {
            --terminal->faults.badMessageChecks;
            badCheck = true;
        }
        // The front message is sent but stays queued; only an ACK removes it.
        const std::string reply = MessageFrame(address, terminal->messages.front(), badCheck);
        Note("out", Address(address), "message", reply);
        return reply;
    }
    if (frame.size() > 1 && frame[0] == SOH) return HandleData(frame);
    // ACK, NAK and a lone ETX carry no address, so the transcript names the terminal polled last.
    const std::string where = polled_ ? Address(polled_->address) : "--";
    if (frame.size() == 2 && frame[0] == ACK) {
        Note("in", where, "ack", frame);
        // The message offered last is taken; the terminal ends the exchange with a lone ETX.
        if (polled_ && offered_) {
            // acks counts only ACKs that follow an offered message, so loseAck = 2 drops just the
            // second such ACK.
            const int ack = ++polled_->acks;
            if (ack == polled_->faults.loseAck) {
                offered_ = false;  // never arrived: no answer, the message stays
                return "";
            }
        }
        // With ignore-ack the message stays at the front and taken stays unchanged, so the same
        // message, with the same number, is offered at every poll.
        if (polled_ && offered_ && !polled_->faults.ignoreAck && !polled_->messages.empty()) {
            polled_->messages.pop_front();
            ++polled_->taken;
        }
        offered_ = false;
        Note("out", where, "end", etx);
        return etx;
    }
    if (frame.size() == 2 && frame[0] == NAK) {
        Note("in", where, "nak", frame);
        offered_ = false;  // offered again at the next poll
        return "";
    }
    if (frame == etx) {
        Note("in", where, "end", frame);
        return "";
    }
    Note("in", where, "unknown", frame);
    return "";
}

std::string TCmiEngine::HandleData(const std::string& frame) {
    // SOH "0" A STX "\" "J" A GS command RS check ETX
    const bool shaped = frame.size() >= 11 && frame[1] == '0' && frame[3] == STX && frame[4] == '\\' &&
                        frame[5] == 'J' && frame[6] == frame[2] && frame[7] == GS && frame[frame.size() - 3] == RS;
    // The address is read even from a badly shaped frame so the transcript can show it; a two-byte
    // frame gives -1, shown as "--", and has no terminal.
    const int address = frame.size() > 2 ? AddressOf(frame[2]) : -1;
    Note("in", Address(address), "data", frame);
    CmiTerminal* terminal = FindTerminal(address);
    if (!terminal) return "";
    // The command lies between GS at index 7 and the RS three bytes from the end. A 14-byte frame
    // gives three characters, and the smallest shaped frame, 11 bytes, gives an empty command.
    const std::string command = shaped ? frame.substr(8, frame.size() - 11) : "";
    // A matching silent-on prefix drops the frame before its check is tested, so the host gets
    // neither ACK nor NAK.
    for (const std::string& prefix : terminal->faults.silentOn)
        if (shaped && StartsWith(command, prefix)) return "";
    // The check covers SOH through RS, everything before the check byte.
    const bool checked =
        shaped && frame[frame.size() - 2] == Check(std::string_view(frame).substr(0, frame.size() - 2));
    bool accept = checked;
    // nak-data counts down only on frames that were right, so a wrong frame answered NAK does not
    // use it up.
    if (accept && terminal->faults.nakData > 0) {
        --terminal->faults.nakData;
        accept = false;
    }
    const std::string reply = std::string(1, accept ? ACK : NAK) + ETX;
    Note("out", Address(address), accept ? "ack" : "nak", reply);
    // Only an accepted command changes terminal state; a NAKed one leaves it as it was.
    if (accept) RunCommand(*terminal, command);
    return reply;
}

// Every accepted command is recorded first, then the first matching branch applies. For example,
// "D01…" does not match "D00" and ends up as an application line because it starts with 'D'.
void TCmiEngine::RunCommand(CmiTerminal& terminal, const std::string& command) {
    terminal.commands.push_back(command);
    // A command matching a status-fails-after prefix arms failNextStatus, which only the next
    // "S05" uses up.
    for (const std::string& prefix : terminal.faults.statusFailsAfter)
        if (StartsWith(command, prefix)) terminal.failNextStatus = true;
    if (command == "L") {
        terminal.locked = true;
    } else if (command == "O050") {
        terminal.locked = false;
    } else if (StartsWith(command, "D00")) {
        terminal.display = command.substr(3);
    } else if (StartsWith(command, "T00")) {
        terminal.time = command.substr(3);
    } else if (command == "S05") {
        // The answer is queued as a message that the host collects at its next poll. A full table
        // keeps "S05" failing until a "9D" clears tableFull.
        const bool failed = terminal.failNextStatus || terminal.tableFull;
        terminal.failNextStatus = false;
        terminal.messages.push_back(failed ? std::string("AS05F") : std::string("AS05") + RS + "OK");
    } else if (command == "6D11") {
        terminal.bells.clear();
    } else if (StartsWith(command, "6C110")) {
        terminal.bells = command.substr(5);
    } else if (command == "0E") {
        terminal.schedule.clear();
    } else if (StartsWith(command, "0B") || StartsWith(command, "0C")) {
        terminal.schedule.push_back(command);
    } else if (StartsWith(command, "9D") && command.size() >= 4) {
        // The two characters after "9D" or "9C" name the table. A "9D" empties that one table and
        // clears the terminal's tableFull.
        terminal.tables[command.substr(2, 2)].clear();
        terminal.tableFull = false;
    } else if (StartsWith(command, "9C") && command.size() >= 4) {
        std::vector<std::string>& table = terminal.tables[command.substr(2, 2)];
        // With table-full 3, the fourth "9C" for a table is dropped and sets tableFull; -1 sets no
        // limit.
        if (terminal.faults.tableLimit >= 0 && static_cast<int>(table.size()) >= terminal.faults.tableLimit)
            terminal.tableFull = true;
        else
            table.push_back(command.substr(4));
    } else if (!command.empty() && std::string("0123456789BDLOST").find(command[0]) != std::string::npos) {
        // Other commands starting with one of these characters are kept as application lines; any
        // remaining command is only recorded.
        terminal.application.push_back(command);
    }
}

// Terminals come out in address order and tables in key order, as std::map sorts them. Empty
// display, time and bells are left out, and commands use the trace notation because they may hold
// control bytes.
std::string TCmiEngine::State() const {
    std::string text;
    for (const auto& [address, terminal] : terminals_) {
        const std::string prefix = "terminal " + Address(address) + " ";
        text += prefix + "queued " + std::to_string(terminal.messages.size()) + "\n";
        text += prefix + "locked " + (terminal.locked ? "yes" : "no") + "\n";
        if (!terminal.display.empty()) text += prefix + "display " + terminal.display + "\n";
        if (!terminal.time.empty()) text += prefix + "time " + terminal.time + "\n";
        if (!terminal.bells.empty()) text += prefix + "bells " + terminal.bells + "\n";
        for (const std::string& entry : terminal.schedule) text += prefix + "schedule " + entry + "\n";
        for (const auto& [table, entries] : terminal.tables) {
            text += prefix + "table " + table + " " + std::to_string(entries.size()) + "\n";
            for (const std::string& entry : entries) text += prefix + "entry " + table + " " + entry + "\n";
        }
        for (const std::string& line : terminal.application) text += prefix + "application " + line + "\n";
        for (const std::string& command : terminal.commands)
            text += prefix + "command " + comm::TTraceLog::Printable(command) + "\n";
    }
    return text;
}

}  // namespace termsim
