// One row of a bell schedule: the relay's on-time and a ring time per weekday and for holidays.
#pragma once

#include <cstdint>
#include <string>

namespace poller {

class TRelayScheduleItem {
public:
    TRelayScheduleItem() { Clear(); }
    void Clear();
    void SetValues(uint8_t dur, const std::string& sun, const std::string& mon, const std::string& tue,
                   const std::string& wed, const std::string& thu, const std::string& fri, const std::string& sat,
                   const std::string& hol);
    // The text of one day by its bit: 1 Sunday, 2 Monday, ... 64 Saturday, 128 holiday.
    const std::string& DayText(int dayBit) const;
    // The text of a weekday numbered 1 Sunday to 7 Saturday.
    const std::string& WeekDayText(int weekDay) const { return days_[static_cast<size_t>(weekDay - 1)]; }

    // Flags of the last encoding: day bits, 256 invalid time, 512 duplicate, 1024 invalid duration.
    uint16_t Errors = 0;
    uint8_t Dur = 0;
    const std::string& Sun() const { return days_[0]; }
    const std::string& Mon() const { return days_[1]; }
    const std::string& Tue() const { return days_[2]; }
    const std::string& Wed() const { return days_[3]; }
    const std::string& Thu() const { return days_[4]; }
    const std::string& Fri() const { return days_[5]; }
    const std::string& Sat() const { return days_[6]; }
    const std::string& Hol() const { return days_[7]; }

private:
    std::string days_[8];  // Sunday to Saturday, then holidays
};

}  // namespace poller
