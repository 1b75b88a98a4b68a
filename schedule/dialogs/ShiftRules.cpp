/*
 * Checks a shift from the edit-day dialog. Times are minutes of the day, with -1 for none, and a
 * mode moves a time a day back or forward before spans are compared. ValidateShift sets Valid and
 * collects messages, but some failures answer invalid with no message.
 */
#include "schedule/dialogs/ShiftRules.h"

#include <initializer_list>

namespace schedule {

namespace {

constexpr int kDay = 1440;

bool Given(int minutes) { return minutes != -1; }
// Both values given or both none.
bool Paired(int start, int end) { return Given(start) == Given(end); }

}  // namespace

int AdjustedTime(int minutes, int mode) {
    // Example: start 1320 in normal mode and end 360 in next-day mode give 1320 and 1800, so
    // ScheduledMinutes is 480.
    if (mode == kPreviousDay) return minutes - kDay;
    if (mode == kNextDay) return minutes + kDay;
    return minutes;
}

int ScheduledMinutes(const TShiftRecord& shift) {
    return AdjustedTime(shift.StdEndTime, shift.StdEndMode) - AdjustedTime(shift.StdStartTime, shift.StdStartMode);
}

TShiftCheck ValidateShift(const TShiftRecord& s, bool payCodeShown, bool zoneShown) {
    TShiftCheck check;
    // An unscheduled shift: no pay code, no zone and no span.
    if (s.PayCode.Empty()) {
        // With no pay code, the shift passes only with equal start and end (such as both -1) and a
        // zone below 1.
        check.Valid = s.ZoneDifNo < 1 && s.StdStartTime == s.StdEndTime;
        return check;
    }
    if (!Paired(s.StdStartTime, s.StdEndTime)) return check;
    // Any value of 1440 or more fails without a message; -1 passes this test.
    for (int value :
         {s.StdStartTime, s.StdEndTime, s.LunchStart1, s.LunchEnd1, s.LunchStart2, s.LunchEnd2, s.BreakStart1,
          s.BreakEnd1, s.BreakStart2, s.BreakEnd2, s.BreakStart3, s.BreakEnd3, s.BreakStart4, s.BreakEnd4})
        if (value >= kDay) return check;

    if (Given(s.StdStartTime)) {
        check.Valid = true;
        if (s.ZoneDifNo < 1) {
            check.Messages.push_back(kZoneMissing);
            check.Valid = false;
        }
        const int start = AdjustedTime(s.StdStartTime, s.StdStartMode);
        const int end = AdjustedTime(s.StdEndTime, s.StdEndMode);
        if (end < start) {
            check.Messages.push_back(kStartAfterEnd);
            check.Valid = false;
        } else if (end - start > kDay) {
            check.Messages.push_back(kAboveADay);
            check.Valid = false;
        }
        return check;
    }

    // When there is no start time, a second lunch or any of the first three flex breaks needs the
    // break-rule message.
    if (Given(s.LunchStart2) || Given(s.BreakStart1) || Given(s.BreakStart2) || Given(s.BreakStart3)) {
        check.Messages.push_back(kAutoBreakMissing);
        return check;
    }
    if (!Paired(s.LunchStart1, s.LunchEnd1) || !Paired(s.LunchStart2, s.LunchEnd2) ||
        !Paired(s.BreakStart1, s.BreakEnd1) || !Paired(s.BreakStart2, s.BreakEnd2) ||
        !Paired(s.BreakStart3, s.BreakEnd3))
        return check;
    // This is reached only without a start time, and validity then depends on both fields being
    // shown.
    check.Valid = payCodeShown && zoneShown;
    return check;
}

}  // namespace schedule
