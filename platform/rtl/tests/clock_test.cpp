/*
 * Tests that Now, Date, Time, GetTickCount, Sleep and Delay read whichever clock a ClockOverride
 * installs. The tests use a ManualClock, which moves only through SetNow, Advance, or the waits of
 * Sleep and Delay, so the results do not depend on real time. The fixture installs such a clock
 * for each test and clears the process-messages hook on teardown, so a hook that captures test
 * locals cannot outlive the test. Overrides nest, and once the last one is gone the real
 * local-time clock answers again.
 */
#include "platform/rtl/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <vector>

namespace {

class ManualClockTest : public ::testing::Test {
protected:
    ~ManualClockTest() override { rtl::SetProcessMessagesHook({}); }
    // The second argument is the starting tick count of 5000 ms; the time is one second before
    // midnight so that a wait can cross into the next day.
    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(23, 59, 59, 0), 5000};
    // Declared after clock, so it is built after the clock it refers to and destroyed before it.
    rtl::ClockOverride useClock{clock};
};

TEST_F(ManualClockTest, NowDateAndTimeReadTheInstalledClock) {
    EXPECT_EQ(rtl::Now(), rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(23, 59, 59, 0));
    EXPECT_EQ(rtl::Date(), rtl::EncodeDate(2026, 12, 14));
    EXPECT_DOUBLE_EQ(rtl::Time(), rtl::EncodeTime(23, 59, 59, 0));
    EXPECT_EQ(rtl::GetTickCount(), 5000u);
    clock.SetNow(rtl::EncodeDate(2000, 1, 1));
    EXPECT_EQ(rtl::Date(), rtl::EncodeDate(2000, 1, 1));
    // Setting the date and time leaves the tick count where it was.
    EXPECT_EQ(rtl::GetTickCount(), 5000u);
}

TEST_F(ManualClockTest, SleepAdvancesInsteadOfWaiting) {
    // 23:59:59.000 plus 1500 ms is 00:00:00.500 on the 15th, and the ticks move from 5000 to 6500.
    rtl::Sleep(1500);  // crosses midnight
    EXPECT_EQ(rtl::GetTickCount(), 6500u);
    EXPECT_EQ(rtl::Date(), rtl::EncodeDate(2026, 12, 15));
    rtl::Word h, n, s, ms;
    rtl::DecodeTime(rtl::Now(), h, n, s, ms);
    EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{0, 0, 0, 500}));
    // A day of single milliseconds stays exact.
    for (int i = 0; i < 1000; ++i) clock.Advance(1);
    // One thousand 1 ms steps must add exactly one second, from 00:00:00.500 to 00:00:01.500, with
    // no accumulated rounding.
    EXPECT_EQ(rtl::Now(), rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(0, 0, 1, 500));
}

TEST_F(ManualClockTest, AdvanceBeforeTheEpochRollsOverTheDay) {
    clock.SetNow(-1 - rtl::EncodeTime(23, 59, 59, 999));  // 1899-12-29 23:59:59.999
    clock.Advance(1);
    EXPECT_EQ(rtl::Now(), 0);  // 1899-12-30 00:00
    clock.SetNow(-2 - 0.25);   // 1899-12-28 06:00
    // Before the epoch the fraction counts forward from that day's midnight, so six hours after
    // 06:00 takes the serial from -2.25 to -2.5, away from zero.
    clock.Advance(6 * 3600000);
    EXPECT_EQ(rtl::Now(), -2.5);  // 12:00 the same day
}

TEST_F(ManualClockTest, TickCountWrapsAndDelayStillEnds) {
    // Starts 16 ticks before the 32-bit tick count wraps; Delay must still end after 100 ms, and
    // the expected value wraps past zero in the same unsigned arithmetic.
    rtl::ManualClock nearWrap(0, 0xFFFFFFF0u);
    rtl::ClockOverride useNearWrap(nearWrap);
    rtl::Delay(100);
    EXPECT_EQ(rtl::GetTickCount(), 0xFFFFFFF0u + 100u);
}

TEST_F(ManualClockTest, DelayServesMessagesWhileTimePasses) {
    std::vector<uint32_t> calls;
    rtl::SetProcessMessagesHook([&] { calls.push_back(rtl::GetTickCount()); });
    rtl::Delay(5);
    // The hook runs once before waiting and again after each of the five 1 ms steps, giving six
    // calls at ticks 5000 through 5005.
    EXPECT_EQ(calls, (std::vector<uint32_t>{5000, 5001, 5002, 5003, 5004, 5005}));
    EXPECT_EQ(rtl::GetTickCount(), 5005u);
    calls.clear();
    rtl::Delay(0);  // still serves messages once
    EXPECT_EQ(calls.size(), 1u);
    // Time the hook spends counts against the wait.
    calls.clear();
    rtl::SetProcessMessagesHook([&] {
        calls.push_back(rtl::GetTickCount());
        clock.Advance(40);
    });
    rtl::Delay(100);
    // Each call advances 40 ms, so calls happen at 0, 40 and 80 ms elapsed; after the third call
    // 120 ms have passed, which ends the 100 ms wait.
    EXPECT_EQ(calls.size(), 3u);
    const auto previous = rtl::SetProcessMessagesHook({});
    // SetProcessMessagesHook returns the hook it replaced.
    EXPECT_TRUE(static_cast<bool>(previous));
    rtl::Delay(3);  // no hook installed: just waits
    EXPECT_EQ(calls.size(), 3u);
}

TEST(ClockTest, OverridesNestAndTheSystemClockComesBack) {
    rtl::ManualClock outer(10), inner(20);
    {
        rtl::ClockOverride useOuter(outer);
        {
            rtl::ClockOverride useInner(inner);
            EXPECT_EQ(rtl::Now(), 20);
        }
        EXPECT_EQ(rtl::Now(), 10);
    }
    EXPECT_EQ(rtl::SetClock(nullptr), nullptr);  // the system clock is back
    // The system clock reads local time.
    const time_t seconds = time(nullptr);
    tm local{};
    localtime_r(&seconds, &local);
    const rtl::TDateTime expected = rtl::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                                    rtl::EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // Allows one minute, 60 / 86400 of a day, so the time() read and the Now() read may straddle a
    // second or minute boundary.
    EXPECT_NEAR(rtl::Now(), expected, 60.0 / 86400);
    const uint32_t t1 = rtl::GetTickCount();
    const uint32_t t2 = rtl::GetTickCount();
    // Two back-to-back reads of the real tick count differ by less than a second; unsigned
    // subtraction keeps this right even across a wrap.
    EXPECT_LE(t2 - t1, 1000u);
}

}  // namespace
