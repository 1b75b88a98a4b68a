// The Hayes dial-up of a modem location over the dialog's line: configuration of a new modem, hang-up,
// initialization and dial, each command waiting for the modem's reply texts of the location's modem entry.
//
// Modem status: 0 none, 1 command time-out, 2 error, 3 OK, 4 connected, 5 line busy, 6 no carrier, 7 no dial
// tone, 8 cancelled by the user.
#pragma once

#include <functional>
#include <string>

#include "platform/comm/ModemDatabase.h"

namespace poller {

class TComLine;
class TLocation;

class TModemDialer {
public:
    // The cancel flag is read while waiting; status texts go to showStatus.
    TModemDialer(TComLine& line, std::function<bool()> cancelled, std::function<void(const std::string&)> showStatus);

    comm::TModemData& Modem() { return modem_; }
    int ModemStatus() const { return status_; }

    // Configures a new modem (clearing the location's flag when that succeeded), hangs up, initializes and
    // dials; true when connected.
    bool DialModem(TLocation& location);
    // The pieces between "|" sent one after the other, each cut at "^M" with CR; the answer of the last.
    bool SendModemCommands(const std::string& commands);
    // Writes the command and waits for a reply, then pauses 2 seconds; true for OK or CONNECT.
    bool SendModemCommand(const std::string& command, int seconds);
    // Waits for a reply text, the time or the cancel flag; leaves the status.
    void WaitForModemResponse(int seconds);
    std::string GetModemStatusText() const;

private:
    TComLine& line_;
    std::function<bool()> cancelled_;
    std::function<void(const std::string&)> showStatus_;
    comm::TModemData modem_;
    int status_ = 0;
};

// "COMMUNICATIONS " and the status's text; "NONE" for status 0.
std::string ModemStatusText(int status);

}  // namespace poller
