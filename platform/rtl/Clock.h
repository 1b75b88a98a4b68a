// The one replaceable clock behind Now, Date, Time, GetTickCount, Sleep and Delay.
//
// Programs run on the system clock. Tests install a ManualClock with ClockOverride and move it
// forward themselves: Sleep and Delay on a manual clock advance it instead of waiting, so no test
// sleeps and "today" is whatever the test says.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/DateTime.h"

namespace rtl {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual TDateTime Now() = 0;
    // Milliseconds since an arbitrary start, wrapping at 2^32 as the system tick count does.
    virtual uint32_t TickCount() = 0;
    // Lets the given milliseconds pass.
    virtual void Sleep(uint32_t milliseconds) = 0;
};

class SystemClock : public Clock {
public:
    TDateTime Now() override;
    uint32_t TickCount() override;
    void Sleep(uint32_t milliseconds) override;
};

// A clock that stands still until told to move; Sleep moves it.
class ManualClock : public Clock {
public:
    explicit ManualClock(TDateTime now = 0, uint32_t tickCount = 0) : now_(now), tickCount_(tickCount) {}
    TDateTime Now() override { return now_; }
    uint32_t TickCount() override { return tickCount_; }
    void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }

    // Moves both the date and time and the tick count forward.
    void Advance(uint32_t milliseconds);
    // Sets the date and time; the tick count goes on from where it was.
    void SetNow(TDateTime now) { now_ = now; }

private:
    TDateTime now_;
    uint32_t tickCount_;
};

// The clock in use (the system clock unless one is installed).
Clock& CurrentClock();
// Installs a clock, or the system clock again for nullptr; the caller keeps ownership. Returns the
// previously installed clock (nullptr for the system clock).
Clock* SetClock(Clock* clock);

// Installs a clock for the life of the object, then puts the previous one back.
class ClockOverride {
public:
    explicit ClockOverride(Clock& clock) : previous_(SetClock(&clock)) {}
    ~ClockOverride() { SetClock(previous_); }
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

private:
    Clock* previous_;
};

TDateTime Now();
TDateTime Date();  // today at midnight
TDateTime Time();  // the time of day alone
uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

// The user-interface layer installs the function that serves pending window messages; Delay calls
// it. Returns the previous hook. An empty function removes it.
std::function<void()> SetProcessMessagesHook(std::function<void()> hook);

// Waits the given milliseconds on the current clock while serving window messages: the hook runs
// at least once, and again after every millisecond step until the time is up.
void Delay(uint32_t milliseconds);

}  // namespace rtl
