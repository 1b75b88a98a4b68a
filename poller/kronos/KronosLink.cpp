// The Kronos driver's link steps: select, command, response blocks and the exchange around them.
#include <cstdio>

#include "platform/rtl/StringUtils.h"
#include "poller/com/fCom.h"
#include "poller/kronos/KronosFrames.h"
#include "poller/kronos/TKronos.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"

namespace poller {

using namespace kronos;

namespace {

const std::string& StatusRequest() {
    // Built once and reused: the status poll sent after every select and command.
    static const std::string frame = BuildFrame('B', "0");
    return frame;
}

// The printable characters of a block's data (its first four and last three characters dropped).
std::string BlockText(const std::string& entry) {
    // Following the frame layout, the four leading characters are STX, the function and the length
    // digits, and the three trailing ones are the check and ETX. Seven or fewer characters hold no
    // data.
    if (entry.size() <= 7) return {};
    std::string text;
    for (char c : entry.substr(4, entry.size() - 7))
        if (c >= 32 && c <= 126) text += c;
    return text;
}

}  // namespace

bool TKronos::SendAndWait(const std::string& frame) {
    TComLine& line = dialog_.Line();
    // Cleared before sending, so only this exchange's reply is judged.
    line.ClearReceive();
    line.theComPort.PutString(frame);
    line.SetReplyTimer(kReplyTicks, true);
    while (!line.EtxFlag && !line.EndOfDataFlag && !line.TimerFlag && !dialog_.Cancelled()) line.ProcessOnce();
    line.SetReplyTimer(0, false);
    // Keeps only the last frame. A start of 0 means either nothing came before the frame or no
    // frame was found, and in both cases nothing is dropped.
    if (const size_t start = LastFrameStart(line.ReceiveBuffer)) {
        line.ReceiveBuffer.erase(0, start);
        if (terminal_) Log(*terminal_, ": DISCARDED " + std::to_string(start) + " CHARACTERS BEFORE THE REPLY");
    }
    // Only a time-out counts as failure; a cancel returns true, and callers check Cancelled
    // themselves.
    return !line.TimerFlag;
}

std::string TKronos::ReplyFrame() const {
    const std::string& buffer = dialog_.Line().ReceiveBuffer;
    const size_t stx = buffer.find(STX);
    if (stx == std::string::npos) return {};
    const size_t etx = buffer.find(ETX, stx);
    // Without a closing ETX, the text runs to the end of the buffer.
    return buffer.substr(stx + 1, etx == std::string::npos ? std::string::npos : etx - stx - 1);
}

bool TKronos::StatusAccepted() const {
    const std::string frame = ReplyFrame();
    // Characters 3 and 4 of the reply must echo the response and command digits. Example: after
    // command digit 0 is sent, commandSeq_ is already 1, so frame[4] must be '1'.
    return CheckFrame(frame) && frame.find("B08") != std::string::npos && frame.size() > 4 &&
           frame[3] == '0' + responseSeq_ && frame[4] == '0' + commandSeq_;
}

bool TKronos::SelectTerminal(uint8_t address) {
    char data[8];
    // The address is padded to six digits, e.g. 7 becomes "000007".
    std::snprintf(data, sizeof data, "%.6d", static_cast<int>(address));
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The select frame goes out, and the status poll's reply decides whether the select
        // worked. On success both sequence digits restart at 0.
        dialog_.theComPort.PutString(BuildFrame('A', data));
        if (SendAndWait(StatusRequest())) {
            commandSeq_ = 0;
            responseSeq_ = 0;
            return true;
        }
    }
    return false;
}

bool TKronos::SendCommand(const std::string& command) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        dialog_.theComPort.PutString(BuildFrame(static_cast<char>('0' + commandSeq_), command));
        // Advanced before waiting, because StatusAccepted compares the reply with the advanced
        // digit; 9 wraps to 0.
        commandSeq_ = NextDigit(commandSeq_);
        if (SendAndWait(StatusRequest()) && StatusAccepted()) return true;
        commandSeq_ = PreviousDigit(commandSeq_);  // the retry sends the same digit
    }
    return false;
}

TKronos::TBlockReply TKronos::FetchBlock(char request) {
    TBlockReply reply = TBlockReply::Silent;
    for (int ask = 0; ask <= kBlockRepeats; ++ask) {
        // The first ask sends the given request; each repeat sends "4". Each ask that times out
        // leaves Silent, and each that fails its check leaves Garbled, so the last ask's state is
        // returned.
        if (!SendAndWait(BuildFrame('B', ask == 0 ? std::string(1, request) : std::string("4"))))
            reply = TBlockReply::Silent;
        else if (dialog_.Cancelled() || CheckFrame(ReplyFrame()))
            return TBlockReply::Whole;
        else
            reply = TBlockReply::Garbled;
    }
    return reply;
}

bool TKronos::CollectResponse(std::vector<std::string>& lines) {
    lines.clear();
    badReport_.clear();
    const TComLine& line = dialog_.Line();
    size_t length = 0;
    TBlockReply reply = FetchBlock('2');
    while (reply == TBlockReply::Whole && !line.EndOfDataFlag && !dialog_.Cancelled()) {
        length += line.ReceiveBuffer.size();
        if (length > kMaxReportLength) {
            badReport_ = "REPORT LONGER THAN " + std::to_string(kMaxReportLength) + " CHARACTERS";
            return false;
        }
        // Each whole block that arrives before the end-of-data flag advances the response digit
        // that the final status poll must echo.
        responseSeq_ = NextDigit(responseSeq_);
        lines.push_back(line.ReceiveBuffer);
        reply = FetchBlock('3');
    }
    if (reply == TBlockReply::Garbled) {
        badReport_ = "BLOCK " + std::to_string(lines.size() + 1) + " FAILED ITS CHECK " +
                     std::to_string(kBlockRepeats + 1) + " TIMES";
        return false;
    }
    const bool got = reply == TBlockReply::Whole;
    // The block that carried the end-of-data flag is kept if it holds anything.
    if (got && !line.ReceiveBuffer.empty()) lines.push_back(line.ReceiveBuffer);
    return got && !dialog_.Cancelled();
}

bool TKronos::Transact(TTerminal& terminal, const std::string& command, std::vector<std::string>& lines) {
    // Kept so SendAndWait can name the terminal when it discards characters.
    terminal_ = &terminal;
    if (!SelectTerminal(terminal.TermNo()) || !SendCommand(command)) return false;
    if (!CollectResponse(lines)) {
        if (!badReport_.empty()) Log(terminal, ": BAD RESPONSE: " + badReport_);
        return false;
    }
    std::string errorText;
    for (const std::string& entry : lines) {
        const std::string text = BlockText(entry);
        // Only the first block containing ERROR or EXCEPTION is reported.
        if (text.find("ERROR") != std::string::npos || text.find("EXCEPTION") != std::string::npos) {
            errorText = text;
            break;
        }
    }
    if (!errorText.empty()) {
        int code = 0;
        std::string message;
        KronosError(errorText, code, message);
        // For a location whose type, with bit 7 masked off, is 3, codes 0 and 99 are ignored and
        // the exchange goes on.
        const bool ignored = (location_.TermType() & 0x7F) == 3 && (code == 0 || code == 99);
        if (!ignored) {
            Log(terminal, ": " + errorText + " " + message);
            return false;
        }
    }
    // The closing status poll must be accepted too, with the updated sequence digits.
    return SendAndWait(StatusRequest()) && StatusAccepted();
}

}  // namespace poller
