// Calendar arithmetic of the accrual library: interval names and lengths, the start and end of accrual
// periods, anniversaries, day-of-month alignment and the date text of filter strings. Pure functions over
// day-resolution dates (the time of day of an argument is ignored); none reads a table or the clock.
//
// A day its month lacks (29 February in a common year, 30 February, 31 April), wherever the arithmetic below
// meets one, becomes the first day of the next month instead of an invalid-date error, so that a carried
// anniversary or a long interval never ends a calculation run. Dates outside years 1..9999 still raise
// rtl::EConvertError.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace accruals {

using rtl::TDateTime;

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);
// 31 for months 1, 3, 5, 7, 8, 10, 12; 28 or 29 for month 2; 30 for every other value.
int DaysInMonth(int month, int year);
// 1 after 12, else month + 1.
int NextMonth(int month);
// The day before `day` within a month: for day 30 of February the last day of February of `year`; day - 1
// when day is above 1; else (day 1 or 0) the last day of the month.
int DayBeforeInMonth(int year, int month, int day);

// Days of `count` intervals, truncated toward zero: "Days" 1, "Weeks" 7, "BiWeeks" 14, "Months" 30,
// "Quarters" 90, "SemiAnnual" 180 a unit; any other name (that is "Years") yearAddend + 360 a unit.
// Names are compared exactly. yearAddend is 5 only where one year must count 365 days.
int IntervalToDays(std::string_view interval, int yearAddend, double count);

// Kind "START": IntervalStart(days, date1, date2); "END": IntervalEnd(days, date1, date2);
// "DATE": NextAnniversary(date1, date3, date4); any other kind: 0.
TDateTime IntervalDate(std::string_view kind, int days, TDateTime date1, TDateTime date2, TDateTime date3,
                       TDateTime date4);

// The start of the next interval of `days` after baseDate. A multiple of 30 days counts calendar months and
// lands on the anchor date's day of month (cut to the target month); other lengths simply add the days.
TDateTime IntervalStart(int days, TDateTime baseDate, TDateTime anchorDate);
// IntervalStart for whole years (days a multiple of 360) kept on the day of a 29 February yearAnchor: from
// where that anchor falls in baseDate's year (29 February in a leap year, 1 March in a common one) the result
// is where it falls days / 360 years on, so a yearly walk lands on 29 February in leap years and on 1 March in
// common years, every year (the month rule would move it on to 29 March after a common year). Every other
// case is IntervalStart(days, baseDate, anchorDate).
TDateTime LeapDayIntervalStart(int days, TDateTime baseDate, TDateTime anchorDate, TDateTime yearAnchor);
// The last day of the interval of `days` that begins at baseDate, by the same month rules.
TDateTime IntervalEnd(int days, TDateTime baseDate, TDateTime anchorDate);

// monthDayDate's month and day in yearDate's year; when that is not after `after`, one year later.
TDateTime NextAnniversary(TDateTime after, TDateTime yearDate, TDateTime monthDayDate);
// monthDayDate's month and day in yearDate's year (29 February gives 1 March in a common year).
TDateTime AnniversaryInYear(TDateTime yearDate, TDateTime monthDayDate);
// monthDayDate's month and day in yearDate's year; a day the month lacks follows the rule of this file, so
// the result equals AnniversaryInYear.
TDateTime MonthDayInYear(TDateTime yearDate, TDateTime monthDayDate);
bool IsSameMonthDay(TDateTime dateA, TDateTime dateB);

// anchor when it is after date; else anchor's day of month in date's month when that day is below the
// month's length; else the first day of the month after date's month.
TDateTime AlignDayAfter(TDateTime anchor, TDateTime date);
// date when both share the day of month; else anchor's day in date's month when that day is below 29 or is
// the month's last day; else the first day of the month after date's month.
TDateTime AlignToDayOfMonth(TDateTime anchor, TDateTime date);

// The absolute number of days from date to the start of the interval after it:
// |date - IntervalDate("START", IntervalToDays(interval, 0, count), date, date, 0, 0)|.
int IntervalSpanDays(std::string_view interval, TDateTime date, double count);

// The date text of filter strings: month/day/four-digit year without leading zeros ("7/3/1998").
std::string DateToText(TDateTime date);

}  // namespace accruals
