// The engines behind a serial port in-process, under the test clock: a reply arrives without the clock moving,
// a silent clock lets the reply wait run out at its deadline without a blocking wait.
#include <gtest/gtest.h>

#include "platform/comm/ComPort.h"
#include "platform/comm/EventWait.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/termsim/KronosEngine.h"
#include "tools/termsim/tests/Frames.h"

namespace termsim {
namespace {

// Sends the status request and waits as a driver does (90 ticks, 50 ms a wait); answers the clock's tick count
// when a reply is complete or the time ran out, and whether a reply came.
std::pair<uint32_t, bool> StatusExchange(const std::string& clockLines) {
    testsupport::TempRoot root;
    rtl::ManualClock clock(0, 0);
    rtl::ClockOverride useClock(clock);
    TKronosEngine engine(Scenario::Parse("[clock 1]\n" + clockLines));
    comm::TComPort port;
    port.OpenOnPeer(engine);
    std::string received;
    bool timedOut = false;
    port.OnTriggerAvail = [&](int count) { received += port.GetBlock(count); };
    port.OnTriggerTimer = [&](int) { timedOut = true; };
    const int reply = port.AddTimerTrigger();
    const uint64_t blocking = comm::BlockingPollCount();
    port.PutString(frames::KronosSelect(1));
    port.PutString(frames::Kronos('B', "0"));
    port.SetTimerTrigger(reply, 90, true);
    while (!timedOut && (received.empty() || received.back() != '\x03')) comm::WaitForEvent(50);
    port.SetTimerTrigger(reply, 90, false);
    EXPECT_EQ(comm::BlockingPollCount(), blocking);
    return {clock.TickCount(), !received.empty()};
}

TEST(InProcessClock, AClockRepliesAtOnceAndASilentOneTimesOutAtTheDeadline) {
    EXPECT_EQ(StatusExchange(""), std::make_pair(0u, true));
    EXPECT_EQ(StatusExchange("fault silent\n"), std::make_pair(4950u, false));
}

}  // namespace
}  // namespace termsim
