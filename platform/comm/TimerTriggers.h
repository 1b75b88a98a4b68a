// The timer triggers of one port: handles given out by Add, each either idle or armed with a deadline on
// the run-time clock's tick count. An armed trigger is taken once, by the first TakeDue at or after its
// deadline; disarming it first cancels it. Ticks are 55 ms, as the port's users count them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace comm {

class TTimerTriggers {
public:
    // A new idle trigger; handles count from 1.
    int Add();
    bool Known(int handle) const { return handle >= 1 && handle <= static_cast<int>(triggers_.size()); }
    // Arms the trigger for `ticks` from now (`now` is the clock's tick count), or disarms it. Answers whether
    // an armed trigger was disarmed, so that the caller can tell a cancel. Unknown handles are ignored.
    bool Set(int handle, int32_t ticks, bool activate, uint32_t now);
    // The armed triggers whose deadline has come, earliest deadline first; each is disarmed.
    std::vector<int> TakeDue(uint32_t now);
    // Milliseconds from now to the earliest deadline (0 when one is due), or none when nothing is armed.
    std::optional<uint32_t> NextDue(uint32_t now) const;
    // Drops every trigger; handles given out before are unknown afterwards.
    void Clear() { triggers_.clear(); }

private:
    struct Trigger {
        bool armed = false;
        uint32_t start = 0;     // tick count when armed
        uint32_t duration = 0;  // milliseconds
    };
    // Milliseconds left until the trigger's deadline, negative once it has passed (the unsigned
    // difference keeps this right across the tick count's wrap).
    static int64_t Remaining(const Trigger& trigger, uint32_t now);

    std::vector<Trigger> triggers_;
};

}  // namespace comm
