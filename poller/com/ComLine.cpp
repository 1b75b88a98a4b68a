/*
 * Drives a serial line. The constructor sets port defaults and hooks the port's callbacks.
 * OpenPort applies the caller's settings and adds a reply timer. The callbacks append to
 * ReceiveBuffer and raise flags, which ClearReceive resets. WaitAndProcess and ProcessOnce wait on
 * comm events for a given time.
 */
#include "poller/com/ComLine.h"

#include <algorithm>

#include "platform/comm/EventWait.h"
#include "platform/rtl/Clock.h"

namespace poller {
namespace {
constexpr char kEndOfData[] =
    "\x02"
    "C00:3"
    "\x03";
}

TComLine::TComLine() {
    theComPort.SetBaud(9600);
    theComPort.SetDataBits(7);
    theComPort.SetTraceName("vm4400.TRC");
    theComPort.SetLogName("vm4400.LOG");
    theComPort.OnTriggerAvail = [this](int count) { TriggerAvail(count); };
    theComPort.OnTriggerTimer = [this](int handle) { TriggerTime(handle); };
}

void TComLine::OpenPort(int comNumber, comm::TParity parity, int baud, int stopBits, int dataBits) {
    theComPort.SetComNumber(comNumber);
    theComPort.SetParity(parity);
    theComPort.SetBaud(baud);
    theComPort.SetStopBits(stopBits);
    theComPort.SetDataBits(dataBits);
    // The reply timer trigger is added before Open, and its handle is what TriggerTime compares
    // against.
    replyTrigger_ = theComPort.AddTimerTrigger();
    theComPort.Open();
}

void TComLine::SetReplyTimer(int32_t ticks, bool activate) {
    theComPort.SetTimerTrigger(replyTrigger_, ticks, activate);
}

void TComLine::TriggerAvail(int count) {
    DataFlag = true;
    const std::string bytes = theComPort.GetBlock(count);
    ReceiveBuffer += bytes;
    // EtxFlag is set only when a block ends with ETX, so an ETX inside a block leaves it
    // unchanged.
    if (!bytes.empty() && bytes.back() == '\x03') EtxFlag = true;
    // Searching the whole buffer finds the end-of-data marker even when it arrives split over
    // several blocks.
    if (ReceiveBuffer.find(kEndOfData) != std::string::npos) EndOfDataFlag = true;
}

// A tick from any other timer sets the flag back to false.
void TComLine::TriggerTime(int handle) { TimerFlag = handle == replyTrigger_; }

void TComLine::ClearReceive() {
    ReceiveBuffer.clear();
    DataFlag = EtxFlag = EndOfDataFlag = TimerFlag = false;
}

void TComLine::WaitAndProcess(uint32_t milliseconds) {
    const uint32_t start = rtl::GetTickCount();
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        const uint32_t passed = rtl::GetTickCount() - start;
        if (passed >= milliseconds) break;
        // Waits in slices of at most 50 ms, and never past the deadline.
        comm::WaitForEvent(std::min<uint32_t>(50, milliseconds - passed));
    }
}

void TComLine::ProcessOnce(uint32_t milliseconds) { comm::WaitForEvent(milliseconds); }

}  // namespace poller
