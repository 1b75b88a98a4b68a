// Small routines the report program shares: weeks, time texts, pay periods, minutes as times of day and
// profile labels. (The user-id scramble pair is shared::ToAngou and shared::UnscrambleUserId.)
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace reports {

// The first day of the week holding date, for weeks starting on startDay (0 Sunday to 6 Saturday), and
// the last (six days later).
rtl::TDateTime WeekStart(int startDay, rtl::TDateTime date);
rtl::TDateTime WeekEnd(int startDay, rtl::TDateTime date);

// A time of day as "hh:mma/p" when the short time format shows AM/PM, else "hh:mm"; -1 shows midnight.
std::string TimeToText(rtl::TDateTime time);

// Pay period types of PAY_CLASS PayPeriod.
enum PayPeriodType : int { ppWeekly = 0, ppBiWeekly = 1, ppSemiMonthly = 2, ppMonthly = 3 };

// The pay period of a class (its period type and anchor PayStart) that holds today (offset 0) or the one
// before it (offset -1). Weekly and bi-weekly periods take any offset and count whole periods from the
// anchor, before or after it. Semi-monthly and monthly periods end today for offset 0 and are the whole
// period before for -1; a day the rules put into a month is limited to that month's length. Any other
// offset or period type gives today to today.
void PayPeriodRange(int periodType, int offset, rtl::TDateTime& first, rtl::TDateTime& last, rtl::TDateTime anchor);

// Minutes after midnight as a time of day (hours past 24 wrap); -1 for 0 or less.
rtl::TDateTime MinutesToTime(int minutes);

// A profile label "name [owner]" back to its name: the first "[" through the first "]" removed and the rest
// trimmed; a text without both brackets comes back unchanged.
std::string StripOwnerSuffix(const std::string& text);

}  // namespace reports
