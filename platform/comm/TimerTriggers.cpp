/*
 * Keeps one port's timer triggers in a vector indexed by handle minus one. Set arms or disarms a
 * slot, TakeDue collects and disarms the expired ones in deadline order, and NextDue tells a
 * waiter how long it may sleep. All comparisons go through Remaining, so deadlines stay ordered
 * when the tick count wraps.
 */
#include "platform/comm/TimerTriggers.h"

#include <algorithm>

#include "platform/comm/ComSettings.h"

namespace comm {

int TTimerTriggers::Add() {
    triggers_.emplace_back();
    // The new size is the handle, so the first handle is 1 and handle n lives at index n - 1.
    return static_cast<int>(triggers_.size());
}

bool TTimerTriggers::Set(int handle, int32_t ticks, bool activate, uint32_t now) {
    if (!Known(handle)) return false;
    Trigger& trigger = triggers_[static_cast<size_t>(handle - 1)];
    const bool wasArmed = trigger.armed;
    trigger.armed = activate;
    trigger.start = now;
    trigger.duration = TicksToMilliseconds(ticks);
    // Re-arming an armed trigger restarts it from now and does not count as a cancel.
    return wasArmed && !activate;
}

int64_t TTimerTriggers::Remaining(const Trigger& trigger, uint32_t now) {
    return static_cast<int64_t>(trigger.duration) - static_cast<int64_t>(static_cast<uint32_t>(now - trigger.start));
}

std::vector<int> TTimerTriggers::TakeDue(uint32_t now) {
    std::vector<std::pair<int64_t, int>> due;
    for (size_t i = 0; i < triggers_.size(); ++i) {
        Trigger& trigger = triggers_[i];
        if (!trigger.armed) continue;
        const int64_t remaining = Remaining(trigger, now);
        // A remaining time of exactly 0 counts as due.
        if (remaining > 0) continue;
        trigger.armed = false;
        due.emplace_back(remaining, static_cast<int>(i + 1));
    }
    // The most overdue deadline is the earliest; equal deadlines keep the order of their handles.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> handles;
    for (const auto& entry : due) handles.push_back(entry.second);
    return handles;
}

std::optional<uint32_t> TTimerTriggers::NextDue(uint32_t now) const {
    std::optional<uint32_t> next;
    for (const Trigger& trigger : triggers_) {
        if (!trigger.armed) continue;
        // Overdue triggers clamp to 0. For example, a trigger armed at 100 for 50 ms, read at 170,
        // gives -20, which becomes 0.
        const auto remaining = static_cast<uint32_t>(std::max<int64_t>(0, Remaining(trigger, now)));
        if (!next || remaining < *next) next = remaining;
    }
    return next;
}

}  // namespace comm
