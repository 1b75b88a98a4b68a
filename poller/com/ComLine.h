// The dialog's serial line: the port, the receive buffer its handlers fill and the four flags they keep.
//
// TriggerAvail appends what the port holds to the buffer, sets the data flag, the ETX flag when the last byte
// read is ETX, and the end-of-data flag when the buffer holds STX "C00:3" ETX; TriggerTime sets the timer flag
// when the reply-timer trigger fires. Drivers empty the buffer and clear the flags before a command.
#pragma once

#include <cstdint>
#include <string>

#include "platform/comm/ComPort.h"

namespace poller {

class TComLine {
public:
    TComLine();
    TComLine(const TComLine&) = delete;
    TComLine& operator=(const TComLine&) = delete;

    comm::TComPort theComPort;

    // Sets the five line settings, registers the reply-timer trigger and opens the port (raising
    // comm::EComError when it cannot be opened).
    void OpenPort(int comNumber, comm::TParity parity, int baud, int stopBits, int dataBits);
    int ReplyTrigger() const { return replyTrigger_; }
    // Arms (or disarms) the reply-timer trigger for a time in ticks.
    void SetReplyTimer(int32_t ticks, bool activate);

    void TriggerAvail(int count);
    void TriggerTime(int handle);

    // Empties the buffer and clears the four flags.
    void ClearReceive();
    std::string ReceiveBuffer;
    bool DataFlag = false;
    bool EtxFlag = false;
    bool EndOfDataFlag = false;
    bool TimerFlag = false;

    // Serves window messages and the port's events until the time has passed on the run-time clock.
    void WaitAndProcess(uint32_t milliseconds);
    // One pass: window messages and the port's events, waiting at most the given time for a byte.
    void ProcessOnce(uint32_t milliseconds = 50);

private:
    int replyTrigger_ = 0;
};

}  // namespace poller
