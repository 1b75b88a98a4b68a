/*
 * Runs a Hayes dial-up as a chain of send-and-wait steps over the shared line. Each command
 * empties the receive buffer and writes to the port, then polls the line until a reply text of the
 * modem entry appears, the reply timer fires or the user cancels. The outcome stays in status_,
 * which DialModem and the status text read back. The modem entry must be filled through Modem()
 * before DialModem.
 */
#include "poller/com/ModemDialer.h"

#include "platform/comm/ComSettings.h"
#include "platform/rtl/Clock.h"
#include "poller/com/ComLine.h"
#include "poller/records/TLocation.h"

namespace poller {
namespace {

// The text cut at its first "^" with CR in its place; unchanged without one.
std::string CutAtCaret(const std::string& command) {
    const size_t caret = command.find('^');
    return caret == std::string::npos ? command : command.substr(0, caret) + "\r";
}

}  // namespace

std::string ModemStatusText(int status) {
    const char* text = nullptr;
    switch (status) {
        case 0:
            return "NONE";
        case 1:
            text = "FAILED, COMMAND TIMEOUT";
            break;
        case 2:
            text = "FAILED, COMMAND ERROR";
            break;
        case 3:
            text = "OK";
            break;
        case 4:
            text = "CONNECTED";
            break;
        case 5:
            text = "FAILED, LINE BUSY";
            break;
        case 6:
            text = "FAILED, NO CARRIER";
            break;
        case 7:
            text = "FAILED, NO DIALTONE";
            break;
        case 8:
            text = "CANCELED BY USER";
            break;
        default:
            text = "UNDEFINED";
            break;
    }
    return std::string("COMMUNICATIONS ") + text;
}

TModemDialer::TModemDialer(TComLine& line, std::function<bool()> cancelled,
                           std::function<void(const std::string&)> showStatus)
    : line_(line), cancelled_(std::move(cancelled)), showStatus_(std::move(showStatus)) {}

std::string TModemDialer::GetModemStatusText() const { return ModemStatusText(status_); }

bool TModemDialer::DialModem(TLocation& location) {
    // A failed configuration does not stop the dial-up; the flag stays for the next one.
    if (location.NewModem() && SendModemCommands(modem_.ConfigCmd)) location.ClearNewModem();

    // Without a hang-up command in the modem entry, a default escape followed by ATH0 is used.
    std::string hangUp = modem_.HangupCmd.empty() ? std::string("~~~+++ATH0\r") : modem_.HangupCmd;
    hangUp = CutAtCaret(hangUp);
    showStatus_("INITIALIZING MODEM");
    // The part before "ATH" is the escape; it is written alone and followed by the guard pause,
    // and only then is the ATH part sent with a reply wait.
    const size_t ath = hangUp.find("ATH");
    if (ath != std::string::npos) {
        line_.theComPort.PutString(hangUp.substr(0, ath));
        rtl::Sleep(2000);  // the escape needs its guard time; no messages are served meanwhile
        line_.ProcessOnce(0);
        hangUp = hangUp.substr(ath);
    }
    if (!SendModemCommand(hangUp, 10)) return false;
    if (!SendModemCommand(CutAtCaret(modem_.InitCmd), 10)) return false;

    const std::string dial = modem_.DialCmd + location.Phone() + "\r";
    // The buffer is emptied so that an OK left from the init command cannot match as the dial's
    // reply.
    line_.ReceiveBuffer.clear();
    showStatus_("DIALING LOCATION");
    line_.theComPort.PutString(dial);
    WaitForModemResponse(60);
    rtl::Sleep(2000);
    // Only a CONNECT reply counts here; an OK gives status 3 and false.
    return status_ == 4;
}

bool TModemDialer::SendModemCommands(const std::string& commands) {
    bool answer = false;
    size_t start = 0;
    for (;;) {
        const size_t bar = commands.find('|', start);
        std::string piece = commands.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const size_t cr = piece.find("^M");
        if (cr != std::string::npos) piece = piece.substr(0, cr) + "\r";
        // Only the last piece's result is kept; for "AT&F|ATX4" the answer is whether ATX4 got OK
        // or CONNECT.
        answer = SendModemCommand(piece, 10);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return answer;
}

bool TModemDialer::SendModemCommand(const std::string& command, int seconds) {
    line_.ReceiveBuffer.clear();
    line_.theComPort.PutString(command);
    WaitForModemResponse(seconds);
    rtl::Sleep(2000);
    return status_ == 3 || status_ == 4;
}

void TModemDialer::WaitForModemResponse(int seconds) {
    line_.TimerFlag = false;
    status_ = 0;
    line_.SetReplyTimer(comm::SecondsToTicks(seconds), true);
    const std::pair<const std::string*, int> replies[] = {
        {&modem_.OkMsg, 3},      {&modem_.BusyMsg, 5},  {&modem_.NoCarrierMsg, 6},
        {&modem_.ConnectMsg, 4}, {&modem_.ErrorMsg, 2}, {&modem_.NoDialToneMsg, 7},
    };
    do {
        line_.ProcessOnce();
        // Every entry is checked on each pass, so when two texts are in the buffer the later entry
        // wins: OK and CONNECT together give 4. Empty texts are skipped and never match.
        for (const auto& [reply, status] : replies)
            if (!reply->empty() && line_.ReceiveBuffer.find(*reply) != std::string::npos) status_ = status;
    } while (!line_.TimerFlag && status_ == 0 && !cancelled_());
    // The timer is disarmed before the flags are read; a timeout replaces any matched text with
    // status 1, and a cancel seen at the end gives 8.
    line_.SetReplyTimer(0, false);
    if (line_.TimerFlag)
        status_ = 1;
    else if (cancelled_())
        status_ = 8;
}

}  // namespace poller
