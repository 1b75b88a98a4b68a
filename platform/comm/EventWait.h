// The one wait of every loop that waits on a serial line, and the pump that delivers the ports' events.
//
// Events come only from pump passes on the calling (main) thread:
// - every pass of Qt's event loop reads the open ports (a socket notifier per port descriptor), so a loop that
//   only processes window messages still receives bytes;
// - timer triggers fire at their deadline through a Qt timer on the system clock; under any other clock (the
//   tests' manual clock) they fire when that clock has passed their deadline, from WaitForEvent and from the
//   run-time helpers' process-messages hook (rtl::Delay), in which the pump chains itself while a port is open.
//
// WaitForEvent(N) waits for the first of: a byte readable on an open port, N milliseconds, the next trigger's
// deadline. On the system clock it blocks in poll(2) on the ports' descriptors; on another clock it returns at
// once when a byte is readable, and otherwise moves the clock (rtl::Sleep) to the earlier of N and the next
// deadline without blocking. In both cases it then serves one pass: the process-messages hook, Qt's events and
// every open port's ProcessCommunications. poll(2) does not wake for window events, so a wait loop passes at
// most 50 ms and processes messages between calls.
#pragma once

#include <cstdint>

namespace comm {

class TComPort;

void WaitForEvent(uint32_t milliseconds);

// True when the run-time clock is not the system clock: waits then move the clock instead of blocking.
bool OnTestClock();

// How many times WaitForEvent blocked in poll(2) with a non-zero time-out since the process started.
uint64_t BlockingPollCount();

// The ports register while open, and say when their triggers change, so that the pump watches them.
void AttachPort(TComPort* port);
void DetachPort(TComPort* port);
void TriggersChanged();

}  // namespace comm
