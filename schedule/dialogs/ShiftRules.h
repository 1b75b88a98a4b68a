// The rules of one shift as the edit-day dialog checks it: times adjusted by the day they belong to,
// the scheduled minutes, and the validation with the messages it shows in order.
#pragma once

#include <string>
#include <vector>

#include "schedule/ShiftRecord.h"

namespace schedule {

// Day modes of a start or end time: the index of the items "P", "C", "N".
inline constexpr int kPreviousDay = 0;
inline constexpr int kCurrentDay = 1;
inline constexpr int kNextDay = 2;

// A time moved by its day: previous day 1440 minutes earlier, next day 1440 minutes later.
int AdjustedTime(int minutes, int mode);
// Adjusted end minus adjusted start: 22:00 "C" to 06:00 "N" gives 480.
int ScheduledMinutes(const TShiftRecord& shift);

struct TShiftCheck {
    bool Valid = false;
    // The messages to show, in order (a failing step may have none).
    std::vector<std::string> Messages;
};

// ValidateShift: payCodeShown and zoneShown tell whether the pay code and zone lists show an item whose
// text is not blank (the last step of a shift without times looks at them, not at the record).
TShiftCheck ValidateShift(const TShiftRecord& shift, bool payCodeShown, bool zoneShown);

inline constexpr const char* kZoneMissing = "Zone differential must be assigned!";
inline constexpr const char* kStartAfterEnd = "Start time cannot be greater then end time";
inline constexpr const char* kAboveADay = "Hours scheduled for a day cannot excede 24 hours";
inline constexpr const char* kAutoBreakMissing = "Auto break must be assigned";

}  // namespace schedule
