/*
 * Simulates the Kronos clocks sharing one serial line. Receive gathers incoming bytes and cuts
 * them into STX…ETX frames for Handle. Handle checks each frame's length and checksum, then does
 * one of three things: it selects a clock (A), records and runs a numbered command through
 * RunCommand (digit functions), or answers a B request with a status frame or with a report block
 * from SendBlock. Replies pass through Reply, which keeps the frame so B4 can repeat it. The
 * selected clock stays in current_ between calls, and each frame in or out goes to Note. Scenario
 * faults alter or withhold answers, and the counted ones run down as they are used.
 */
#include "tools/termsim/KronosEngine.h"

#include <algorithm>

#include "tools/termsim/Framing.h"

namespace termsim {

namespace {

constexpr char SUB = 0x1A;

// Modulo 256 of the byte sum. Frame and Handle carry it as two characters, 48 plus the high four
// bits and 48 plus the low four bits, so each lies between '0' and '?'. Example: "C00" sums
// 67+48+48 = 163, which gives ':' (58) and '3'.
int CheckSum(std::string_view text) {
    int sum = 0;
    for (const char c : text) sum += static_cast<unsigned char>(c);
    return sum % 256;
}

// The text of a "#"-ended command after its number: "130#12#" gives "12#".
std::string Argument(const std::string& command) {
    const size_t hash = command.find('#');
    // The '#' that ends the argument stays in it ("11#1234#" gives "1234#"), and a command with no
    // '#' gives an empty argument.
    return hash == std::string::npos ? "" : command.substr(hash + 1);
}

}  // namespace

// Each section must be the global one or a [clock N] section. Global lines set blockSize (clamped
// to 1..99) and repeatedDigitRuns, and clock lines fill the clock the header numbers. A second
// header with the same number reaches the same clock through AddClock, so its entries add to the
// first.
TKronosEngine::TKronosEngine(const Scenario& scenario) {
    for (const ScenarioSection& section : scenario.Sections()) {
        scenario.CheckSection(section, "clock", true);
        // The global section has an empty kind and so no clock, and its lines take the settings
        // branch below.
        KronosClock* clock = section.kind.empty() ? nullptr : &AddClock(scenario.SectionNumber(section));
        for (const ScenarioLine& line : section.lines) {
            const std::string& key = line.words[0];
            if (!clock) {
                if (key == "block-size") {
                    blockSize = std::clamp(scenario.Number(line, 1), 1, 99);
                } else if (key == "repeated-digit") {
                    repeatedDigitRuns = line.From(1) == "runs";
                    if (!repeatedDigitRuns && line.From(1) != "ignored")
                        scenario.Fail(line, "repeated-digit is runs or ignored");
                } else {
                    scenario.Fail(line, "unknown setting " + key);
                }
                continue;
            }
            KronosFaults& faults = clock->faults;
            if (key == "line") {
                clock->lines.push_back(Unescape(line.rest));
            } else if (key == "error") {
                if (line.words.size() < 3) scenario.Fail(line, "error needs a command and a text");
                // Errors stay in file order, and RunCommand uses the first one whose prefix
                // matches.
                faults.errors.emplace_back(line.words[1], line.From(2));
            } else if (key == "fault") {
                const std::string kind = line.words.size() > 1 ? line.words[1] : "";
                if (kind == "silent")
                    faults.silent = true;
                else if (kind == "silent-on")
                    faults.silentOn.push_back(line.From(2));
                else if (kind == "silent-frames")
                    faults.silentFrames = scenario.Number(line, 2);
                else if (kind == "bad-check-status")
                    faults.badStatusChecks = scenario.Number(line, 2);
                else if (kind == "bad-check-block")
                    faults.badBlockChecks = scenario.Number(line, 2);
                else if (kind == "wrong-digit")
                    faults.wrongDigits = scenario.Number(line, 2);
                else if (kind == "no-sub")
                    faults.noSub = true;
                else if (kind == "y-offset")
                    faults.yOffset = scenario.Number(line, 2);
                else if (kind == "fail-clear")
                    faults.failClear = true;
                else if (kind == "empty-end")
                    faults.emptyEnd = true;
                else if (kind == "bad-check-end")
                    faults.badEndCheck = true;
                else if (kind == "oversize-block")
                    faults.oversizeBlock = true;
                else if (kind == "endless-report")
                    faults.endlessReport = true;
                else
                    scenario.Fail(line, "unknown fault " + kind);
            } else {
                scenario.Fail(line, "unknown clock entry " + key);
            }
        }
    }
}

// operator[] returns the existing clock for the address or makes a default one, so adding an
// address twice never resets its entries.
KronosClock& TKronosEngine::AddClock(int address) {
    KronosClock& clock = clocks_[address];
    clock.address = address;
    return clock;
}

KronosClock* TKronosEngine::FindClock(int address) {
    const auto found = clocks_.find(address);
    return found == clocks_.end() ? nullptr : &found->second;
}

// The body is the function, two length digits and the data, and the check covers the whole body.
// Example: Frame('C', "") is STX "C00:3" ETX, the end frame. badCheck sets the low check character
// to '0' or '1', whichever it was not, so the check never matches.
std::string TKronosEngine::Frame(char function, std::string_view data, bool badCheck) {
    // Two digits cannot tell more than 99: a longer block (oversize-block) is labelled 99.
    const size_t length = std::min<size_t>(data.size(), 99);
    std::string body(1, function);
    body += static_cast<char>('0' + length / 10);
    body += static_cast<char>('0' + length % 10);
    body += data;
    const int sum = CheckSum(body);
    char low = static_cast<char>(48 + sum % 16);
    if (badCheck) low = low == '0' ? '1' : '0';
    return std::string(1, STX) + body + static_cast<char>(48 + sum / 16) + low + ETX;
}

std::string TKronosEngine::Report(const KronosClock& clock) {
    std::string text;
    for (const std::string& line : clock.lines) text += line + "\r\n";
    text += "Y " + std::to_string(static_cast<int>(clock.lines.size()) + clock.faults.yOffset) + "\r\n";
    if (!clock.faults.noSub) text += SUB;
    return text;
}

// Complete frames are handled in arrival order and their replies are joined. Bytes before an STX
// are dropped. An STX whose ETX has not come yet is kept, from the STX on, for the next call.
std::string TKronosEngine::Receive(std::string_view bytes) {
    pending_ += bytes;
    std::string answer;
    for (;;) {
        const size_t start = pending_.find(STX);
        if (start == std::string::npos) {
            pending_.clear();  // nothing framed: line noise
            break;
        }
        const size_t end = pending_.find(ETX, start);
        if (end == std::string::npos) {
            pending_.erase(0, start);
            break;
        }
        // Handle gets the frame without its STX and ETX.
        const std::string frame = pending_.substr(start + 1, end - start - 1);
        pending_.erase(0, end + 1);
        answer += Handle(frame);
    }
    return answer;
}

std::string TKronosEngine::Handle(std::string_view frame) {
    const std::string raw = std::string(1, STX) + std::string(frame) + ETX;
    // A bad frame is logged under the clock selected at that moment, or "--" if none is selected.
    const std::string where = current_ ? Address(current_->address) : "--";
    // Function, two length digits, data, two check characters.
    bool wellFormed = frame.size() >= 5 && std::isdigit(static_cast<unsigned char>(frame[1])) &&
                      std::isdigit(static_cast<unsigned char>(frame[2]));
    size_t length = 0;
    if (wellFormed) {
        length = static_cast<size_t>((frame[1] - '0') * 10 + (frame[2] - '0'));
        // Example: a select "A" "06" "000005" plus two check characters is 11 long, which equals 5
        // + 6.
        wellFormed = frame.size() == 5 + length;
    }
    if (wellFormed) {
        const int sum = CheckSum(frame.substr(0, 3 + length));
        wellFormed = frame[3 + length] == static_cast<char>(48 + sum / 16) &&
                     frame[4 + length] == static_cast<char>(48 + sum % 16);
    }
    if (!wellFormed) {
        Note("in", where, "bad-frame", raw);
        return "";
    }
    const char function = frame[0];
    const std::string data(frame.substr(3, length));

    if (function == 'A') {
        // Anything but six decimal digits gives -1. An address with no clock leaves current_ null,
        // so every later frame is noted as unselected until a select names a known clock.
        int address = -1;
        if (data.size() == 6 && std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; }))
            address = std::stoi(data);
        current_ = FindClock(address);
        Note("in", Address(address), "select", data);
        // A select restarts the command digit sequence and the block count. The report blocks and
        // lastFrame stay as they were.
        if (current_) {
            current_->blocksSent = 0;
            current_->expected = 0;
            current_->commandSeen = false;
            current_->mute = false;
        }
        return "";
    }
    if (!current_) {
        Note("in", "--", "unselected", raw);
        return "";
    }
    KronosClock& clock = *current_;
    if (function >= '0' && function <= '9') {
        const int digit = function - '0';
        // A repeat means the previous command's digit came again. After '3', expected is 4, and
        // (4+9)%10 is 3. The first command after a select is never a repeat, whatever its digit.
        const bool repeated = clock.commandSeen && digit == (clock.expected + 9) % 10;
        Note("in", Address(clock.address), std::string("command ") + function, data);
        clock.commands.push_back(data);
        clock.expected = (digit + 1) % 10;
        clock.blocksSent = 0;
        clock.commandSeen = true;
        // A skipped repeat is still recorded and still resets blocksSent. Only RunCommand is
        // skipped, so the blocks from the earlier run remain to be fetched.
        if (!repeated || repeatedDigitRuns) RunCommand(clock, data);
        return "";
    }
    // From here on only B frames with exactly one data character are answered.
    if (function != 'B' || data.size() != 1) {
        Note("in", Address(clock.address), "unknown", raw);
        return "";
    }
    const char* const kinds[] = {"status", "unknown", "first", "next", "again"};
    const int kind = data[0] - '0';
    Note("in", Address(clock.address), kind >= 0 && kind <= 4 ? kinds[kind] : "unknown", data);
    // Silence and mute are checked before silentFrames, so a clock that says nothing does not use
    // up its counted silent frames.
    if (clock.faults.silent || clock.mute) return "";
    if (clock.faults.silentFrames > 0) {
        --clock.faults.silentFrames;
        return "";
    }
    switch (data[0]) {
        case '0': {
            // Example: after command '3' and two blocks sent, the status data is "24000000". With
            // a wrong-digit fault active it would be "29000000".
            int digit = clock.expected;
            if (clock.faults.wrongDigits > 0) {
                --clock.faults.wrongDigits;
                digit = (digit + 5) % 10;
            }
            std::string status;
            status += static_cast<char>('0' + clock.blocksSent % 10);
            status += static_cast<char>('0' + digit);
            status += "000000";
            bool badCheck = false;
            if (clock.faults.badStatusChecks > 0) {
                --clock.faults.badStatusChecks;
                badCheck = true;
            }
            return Reply(clock, Frame('B', status, badCheck));
        }
        case '2':
            // B2 starts the report from its first block and B3 continues it. Once the blocks run
            // out, both get the end frame.
            clock.nextBlock = 0;
            return SendBlock(clock);
        case '3':
            return SendBlock(clock);
        case '4':
            // B4 bypasses Reply, so lastFrame stays unchanged. It returns an empty string if this
            // clock has sent nothing yet.
            Note("out", Address(clock.address), "again", clock.lastFrame);
            return clock.lastFrame;
        default:
            return "";
    }
}

// frame[0] is STX, so frame[1] is the function. Only a C frame with length 00 is labelled "end".
// lastFrame gets the intact frame even when `sent` differs.
std::string TKronosEngine::Reply(KronosClock& clock, const std::string& frame, const std::string& sent) {
    clock.lastFrame = frame;
    const std::string& out = sent.empty() ? frame : sent;
    const char function = frame[1];
    Note("out", Address(clock.address),
         function == 'B'                   ? "status"
         : frame.compare(1, 3, "C00") == 0 ? "end"
                                           : "block",
         out);
    return out;
}

std::string TKronosEngine::SendBlock(KronosClock& clock) {
    // A request past the last block is not counted in blocksSent. It gets endless filler or the
    // end frame.
    if (clock.nextBlock >= clock.blocks.size()) {
        if (clock.faults.endlessReport && !clock.blocks.empty()) {
            ++clock.blocksSent;
            std::string filler;
            while (filler.size() + 5 <= static_cast<size_t>(blockSize)) filler += "C 0\r\n";
            return Reply(clock, Frame('C', filler.empty() ? "C" : filler));
        }
        // A bad end frame stays bad when it is sent again: the clock itself builds it wrong.
        const std::string end = Frame('C', "", clock.faults.badEndCheck);
        return Reply(clock, end);
    }
    ++clock.blocksSent;
    // nextBlock moves on before the fault is checked. The next B3 then continues the report, while
    // B4 resends the intact copy.
    const std::string& block = clock.blocks[clock.nextBlock++];
    if (clock.faults.badBlockChecks > 0) {
        --clock.faults.badBlockChecks;
        // The line garbled this one; sent again for B4 it is whole.
        return Reply(clock, Frame('C', block), Frame('C', block, true));
    }
    return Reply(clock, Frame('C', block));
}

// Earlier blocks are dropped, so B2 and B3 after any command send only what this command produced.
// A command that produces no blocks is answered with the end frame.
void TKronosEngine::RunCommand(KronosClock& clock, const std::string& command) {
    clock.blocks.clear();
    clock.nextBlock = 0;
    // Mute is set before the error prefixes are matched, so both can apply. Only the next select
    // clears it.
    for (const std::string& prefix : clock.faults.silentOn)
        if (StartsWith(command, prefix)) clock.mute = true;
    // A matching error gives one block holding its text, and the command changes no other state.
    for (const auto& [prefix, text] : clock.faults.errors) {
        if (StartsWith(command, prefix)) {
            clock.blocks.push_back(text);
            return;
        }
    }
    if (command == "100#") {
        // With the emptyEnd fault and an empty queue there are no blocks, so B2 gets the end frame
        // at once. Without that fault, an empty queue still reports its "Y" line.
        if (clock.lines.empty() && clock.faults.emptyEnd) return;
        const std::string report = Report(clock);
        const size_t size = clock.faults.oversizeBlock ? report.size() : static_cast<size_t>(blockSize);
        // Example: a 150-character report with blockSize 64 becomes blocks of 64, 64 and 22
        // characters. With oversizeBlock set it is a single 150-character block.
        for (size_t at = 0; at < report.size(); at += size) clock.blocks.push_back(report.substr(at, size));
    } else if (command == "110#") {
        if (clock.faults.failClear)
            clock.mute = true;
        else
            clock.lines.clear();
    } else if (command == "13#") {
        // The clear commands and the appending commands keep the host's download as state. A
        // command matching none of these is only recorded.
        clock.employees.clear();
    } else if (StartsWith(command, "11#")) {
        clock.employees.push_back(Argument(command));
    } else if (command == "134#") {
        clock.departments.clear();
    } else if (StartsWith(command, "130#")) {
        clock.departments.push_back(Argument(command));
    } else if (command == "66#") {
        clock.bells.clear();
    } else if (StartsWith(command, "65#")) {
        clock.bells.push_back(Argument(command));
    } else if (StartsWith(command, "113#")) {
        clock.dst = Argument(command);
    } else if (StartsWith(command, "83#")) {
        clock.time = Argument(command);
    }
}

// There is one group of lines per clock, in ascending address order from the map. The dst and time
// lines appear only once they have been set.
std::string TKronosEngine::State() const {
    std::string text;
    for (const auto& [address, clock] : clocks_) {
        const std::string prefix = "clock " + Address(address) + " ";
        text += prefix + "queued " + std::to_string(clock.lines.size()) + "\n";
        for (const std::string& line : clock.lines) text += prefix + "line " + line + "\n";
        for (const std::string& command : clock.commands) text += prefix + "command " + command + "\n";
        for (const std::string& employee : clock.employees) text += prefix + "employee " + employee + "\n";
        for (const std::string& department : clock.departments) text += prefix + "department " + department + "\n";
        for (const std::string& bell : clock.bells) text += prefix + "bell " + bell + "\n";
        if (!clock.dst.empty()) text += prefix + "dst " + clock.dst + "\n";
        if (!clock.time.empty()) text += prefix + "time " + clock.time + "\n";
    }
    return text;
}

}  // namespace termsim
