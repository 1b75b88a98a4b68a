// Timer triggers and the wait: triggers fire at their deadline on the run-time clock, in deadline order, never
// after being switched off; the wait moves a test clock instead of blocking and blocks on the system clock
// without starving the event loop.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <vector>

#include "platform/comm/ComPort.h"
#include "platform/comm/EventWait.h"
#include "platform/comm/LinePeer.h"
#include "platform/comm/TimerTriggers.h"
#include "platform/comm/tests/PseudoTerminal.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/Timer.h"

namespace comm {
namespace {

class SilentPeer : public TLinePeer {
public:
    std::string Receive(std::string_view) override { return {}; }
};

// A port on a silent in-process peer under a manual clock, recording which triggers fired when.
class TriggerTest : public testsupport::RootTest {
protected:
    TriggerTest() : useClock(clock) {
        port.OnTriggerTimer = [this](int handle) { fired.push_back({handle, clock.TickCount()}); };
        port.OpenOnPeer(peer);
    }

    struct Firing {
        int handle;
        uint32_t tick;
        bool operator==(const Firing&) const = default;
    };
    rtl::ManualClock clock{0, 0};
    rtl::ClockOverride useClock;
    SilentPeer peer;
    TComPort port;
    std::vector<Firing> fired;
};

TEST_F(TriggerTest, NinetyTicksFireAtFourThousandNineHundredFiftyMillisecondsAndNotBefore) {
    const int reply = port.AddTimerTrigger();
    port.SetTimerTrigger(reply, 90, true);
    clock.Advance(4949);
    port.ProcessCommunications();
    rtl::Delay(0);
    EXPECT_TRUE(fired.empty());
    clock.Advance(1);
    port.ProcessCommunications();
    port.ProcessCommunications();
    EXPECT_EQ(fired, (std::vector<Firing>{{reply, 4950}})) << "fires once";
}

TEST_F(TriggerTest, ATriggerSwitchedOffBeforeItsTimeNeverFires) {
    const int reply = port.AddTimerTrigger();
    port.SetTimerTrigger(reply, 90, true);
    clock.Advance(2000);
    port.SetTimerTrigger(reply, 90, false);
    for (int i = 0; i < 200; ++i) WaitForEvent(50);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(clock.TickCount(), 12000u);
}

TEST_F(TriggerTest, TriggersFireInDeadlineOrderAlsoWhenBothAreLongDue) {
    const int later = port.AddTimerTrigger();
    const int sooner = port.AddTimerTrigger();
    port.SetTimerTrigger(later, 100, true);
    port.SetTimerTrigger(sooner, 50, true);
    clock.Advance(60000);
    rtl::Delay(0);  // the process-messages hook serves the ports' triggers
    EXPECT_EQ(fired, (std::vector<Firing>{{sooner, 60000}, {later, 60000}}));
}

TEST_F(TriggerTest, ASilentPeersReplyWaitEndsAtTheDeadlineWithoutBlocking) {
    const uint64_t blockingBefore = BlockingPollCount();
    const int reply = port.AddTimerTrigger();
    port.SetTimerTrigger(reply, 90, true);
    int waits = 0;
    while (fired.empty() && waits < 1000) {
        WaitForEvent(50);
        ui::Application().ProcessMessages();
        ++waits;
    }
    EXPECT_EQ(fired, (std::vector<Firing>{{reply, 4950}}));
    EXPECT_EQ(clock.TickCount(), 4950u);
    EXPECT_EQ(waits, 99) << "49 waits of 50 ms, then one of the 50 left";
    EXPECT_EQ(BlockingPollCount(), blockingBefore);
}

TEST_F(TriggerTest, TheWaitAlsoServesClockDrivenTimers) {
    ui::Timer::SetDrivenByClock(true);
    {
        ui::Timer timer;
        timer.SetInterval(1000);
        int ticks = 0;
        timer.OnTimer = [&] { ++ticks; };
        for (int i = 0; i < 60; ++i) WaitForEvent(50);
        EXPECT_EQ(ticks, 3);
    }
    // Hooks come off in the reverse order of going on: the timers' first, the port's when it closes.
    ui::Timer::SetDrivenByClock(false);
}

TEST(TimerTriggers, HandlesAreKnownUntilClearedAndCancelsAreTold) {
    TTimerTriggers triggers;
    const int a = triggers.Add();
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(triggers.NextDue(0).has_value());
    triggers.Set(a, 10, true, 0xFFFFFF00u);  // across the tick count's wrap
    EXPECT_EQ(triggers.NextDue(0xFFFFFF00u + 100), 450u);
    EXPECT_TRUE(triggers.TakeDue(0xFFFFFF00u + 549).empty());
    EXPECT_EQ(triggers.TakeDue(0xFFFFFF00u + 550), std::vector<int>{a});
    EXPECT_FALSE(triggers.Set(a, 10, false, 0)) << "nothing armed, nothing cancelled";
    triggers.Set(a, 10, true, 0);
    EXPECT_TRUE(triggers.Set(a, 10, false, 0));
    triggers.Clear();
    EXPECT_FALSE(triggers.Known(a));
}

TEST(RealClockWait, EventsQueuedOnTheLoopRunWhileASilentPeerIsAwaited) {
    testsupport::TempRoot root;
    SilentPeer peer;
    TComPort port;
    port.OpenOnPeer(peer);
    bool ran = false;
    QTimer::singleShot(30, [&] { ran = true; });
    const uint64_t blockingBefore = BlockingPollCount();
    const uint32_t start = rtl::GetTickCount();
    // The wait loop as the drivers write it: at most 50 ms a wait, messages between waits, until the reply
    // time (4.95 s) or until the queued call has run.
    while (!ran && rtl::GetTickCount() - start < 4950) {
        WaitForEvent(50);
        ui::Application().ProcessMessages();
    }
    EXPECT_TRUE(ran);
    EXPECT_LT(rtl::GetTickCount() - start, 1000u);
    EXPECT_GT(BlockingPollCount(), blockingBefore);

    // On the system clock a trigger fires from the event loop alone, not before its deadline.
    int firedAfter = -1;
    QEventLoop loop;
    port.OnTriggerTimer = [&](int) {
        firedAfter = static_cast<int>(rtl::GetTickCount() - start);
        loop.quit();
    };
    const int reply = port.AddTimerTrigger();
    const uint32_t set = rtl::GetTickCount();
    port.SetTimerTrigger(reply, 1, true);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);  // bounds the wait
    loop.exec();
    ASSERT_GE(firedAfter, 0);
    EXPECT_GE(static_cast<uint32_t>(firedAfter), set - start + 55);
}

}  // namespace
}  // namespace comm
