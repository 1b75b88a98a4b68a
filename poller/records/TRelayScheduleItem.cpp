/*
 * Holds one bell-schedule row: its duration, its eight day texts and its last error flags, with
 * lookup by day bit or by weekday number.
 */
#include "poller/records/TRelayScheduleItem.h"

namespace poller {

void TRelayScheduleItem::Clear() {
    Errors = 0;
    Dur = 0;
    // Errors is reset too, so a new row starts with no flags.
    for (std::string& day : days_) day.clear();
}

void TRelayScheduleItem::SetValues(uint8_t dur, const std::string& sun, const std::string& mon, const std::string& tue,
                                   const std::string& wed, const std::string& thu, const std::string& fri,
                                   const std::string& sat, const std::string& hol) {
    Dur = dur;
    days_[0] = sun;
    days_[1] = mon;
    days_[2] = tue;
    days_[3] = wed;
    days_[4] = thu;
    days_[5] = fri;
    days_[6] = sat;
    days_[7] = hol;
}

const std::string& TRelayScheduleItem::DayText(int dayBit) const {
    // Only single bits 1 to 128 match. Any other value, including 0 or combined bits, answers a
    // shared empty string, which the encoders treat as no ring.
    for (size_t i = 0; i < 8; ++i)
        if (dayBit == (1 << i)) return days_[i];
    static const std::string none;
    return none;
}

}  // namespace poller
