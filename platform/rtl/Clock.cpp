#include "platform/rtl/Clock.h"

#include <time.h>

#include <cmath>
#include <utility>

namespace rtl {

namespace {

Clock* installedClock = nullptr;

std::function<void()>& ProcessMessagesHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

TDateTime SystemClock::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                      static_cast<int>(now.tv_nsec / 1000000));
}

uint32_t SystemClock::TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t msecs = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<uint32_t>(msecs);
}

void SystemClock::Sleep(uint32_t milliseconds) {
    timespec delay{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    while (nanosleep(&delay, &delay) != 0) {
        // Interrupted by a signal: sleep what is left.
    }
}

void ManualClock::Advance(uint32_t milliseconds) {
    tickCount_ += milliseconds;  // wraps like the system tick count
    // Split into a day number and the milliseconds since its midnight, move along the time line and
    // join again, so that days before 1899-12-30 (negative, time subtracted) roll over correctly.
    constexpr int64_t kMSecsPerDay = 86400000;
    const int64_t total = std::llround(now_ * static_cast<double>(kMSecsPerDay));
    const int64_t magnitude = total < 0 ? -total : total;
    int64_t day = (total < 0 ? -1 : 1) * (magnitude / kMSecsPerDay);
    const int64_t linear = day * kMSecsPerDay + magnitude % kMSecsPerDay + milliseconds;
    day = linear >= 0 ? linear / kMSecsPerDay : -((-linear + kMSecsPerDay - 1) / kMSecsPerDay);
    const double time = static_cast<double>(linear - day * kMSecsPerDay) / static_cast<double>(kMSecsPerDay);
    now_ = day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

Clock& CurrentClock() {
    static SystemClock systemClock;
    return installedClock ? *installedClock : systemClock;
}

Clock* SetClock(Clock* clock) { return std::exchange(installedClock, clock); }

TDateTime Now() { return CurrentClock().Now(); }

TDateTime Date() {
    // Through the decoded parts, so that a time just below midnight that rounds up gives the next day.
    Word year, month, day;
    DecodeDate(Now(), year, month, day);
    TDateTime date = 0;
    return TryEncodeDate(year, month, day, date) ? date : std::trunc(Now());
}

TDateTime Time() {
    // Re-encoded from hours to milliseconds: the fraction of a large day number has lost precision.
    Word hour, min, sec, msec;
    DecodeTime(Now(), hour, min, sec, msec);
    return EncodeTime(hour, min, sec, msec);
}

uint32_t GetTickCount() { return CurrentClock().TickCount(); }

void Sleep(uint32_t milliseconds) { CurrentClock().Sleep(milliseconds); }

std::function<void()> SetProcessMessagesHook(std::function<void()> hook) {
    return std::exchange(ProcessMessagesHook(), std::move(hook));
}

void Delay(uint32_t milliseconds) {
    Clock& clock = CurrentClock();
    const uint32_t start = clock.TickCount();
    for (;;) {
        if (ProcessMessagesHook()) ProcessMessagesHook()();
        const uint32_t elapsed = clock.TickCount() - start;
        if (elapsed >= milliseconds) break;
        clock.Sleep(1);
    }
}

}  // namespace rtl
