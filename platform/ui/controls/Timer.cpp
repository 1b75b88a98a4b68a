#include "platform/ui/controls/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/Events.h"

namespace ui {

namespace {

bool drivenByClock = false;
// The process-messages hook that was installed before timers were switched over to the clock.
std::function<void()> previousHook;

std::vector<Timer*>& AllTimers() {
    static std::vector<Timer*> timers;
    return timers;
}

}  // namespace

Timer::Timer(QObject* parent) : QObject(parent) {
    AllTimers().push_back(this);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    Restart();
}

Timer::~Timer() { std::erase(AllTimers(), this); }

void Timer::SetInterval(int milliseconds) {
    interval_ = std::max(0, milliseconds);
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void Timer::Restart() {
    timer_.stop();
    startTick_ = rtl::GetTickCount();
    if (enabled_ && interval_ > 0 && !drivenByClock) timer_.start(interval_);
}

void Timer::Tick() {
    startTick_ = rtl::GetTickCount();
    Fire(OnTimer);
}

void Timer::SetDrivenByClock(bool on) {
    if (on == drivenByClock) return;
    drivenByClock = on;
    // Serving messages (rtl::Delay, ProcessMessages through the hook) also fires the timers that are due.
    if (on) {
        previousHook = rtl::SetProcessMessagesHook([] {
            if (previousHook) previousHook();
            FireDueTimers();
        });
        // A self-driving modal run with nothing left to serve lets the clock pass to the next deadline.
        SetClockDrivenIdle([] {
            const std::optional<uint32_t> wait = TimeToNextDue();
            if (!wait) return false;
            if (*wait > 0) rtl::Sleep(*wait);
            FireDueTimers();
            return true;
        });
    } else {
        rtl::SetProcessMessagesHook(std::move(previousHook));
        previousHook = nullptr;
        SetClockDrivenIdle({});
    }
    for (Timer* timer : AllTimers()) timer->Restart();
}

bool Timer::DrivenByClock() { return drivenByClock; }

std::optional<uint32_t> Timer::TimeToNextDue() {
    const uint32_t now = rtl::GetTickCount();
    std::optional<uint32_t> earliest;
    for (const Timer* timer : AllTimers()) {
        if (!timer->enabled_ || timer->interval_ == 0) continue;
        const uint32_t elapsed = now - timer->startTick_;
        const uint32_t interval = static_cast<uint32_t>(timer->interval_);
        const uint32_t left = elapsed >= interval ? 0 : interval - elapsed;
        if (!earliest || left < *earliest) earliest = left;
    }
    return earliest;
}

int Timer::FireDueTimers() {
    const uint32_t now = rtl::GetTickCount();
    // A handler may create or free timers: work on a copy and skip the ones gone meanwhile.
    const std::vector<Timer*> timers = AllTimers();
    int fired = 0;
    for (Timer* timer : timers) {
        if (std::find(AllTimers().begin(), AllTimers().end(), timer) == AllTimers().end()) continue;
        // Unsigned difference: right across the tick count's wrap.
        const uint32_t elapsed = now - timer->startTick_;
        if (!timer->enabled_ || timer->interval_ == 0 || elapsed < static_cast<uint32_t>(timer->interval_)) continue;
        timer->Tick();
        ++fired;
    }
    return fired;
}

}  // namespace ui
