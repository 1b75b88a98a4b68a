// The date rules of the report-properties dialog's "Date Interval" page, without widgets: the dates of
// the fixed interval types, the steps forward or backward from a start day by days, weeks or months, the
// quantity's maximum per unit, and the title texts.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace reports {

// The interval types, as the "Date Range:" items.
enum TIntervalType : int {
    itCurrentPayPeriod = 0,
    itPreviousPayPeriod = 1,
    itToday = 2,
    itYesterday = 3,
    itCurrentWeek = 4,
    itLastWeek = 5,
    itCustom = 6
};

// Types 2 to 5 from today: today; yesterday; the current week's first day (WeekStart, start day 1) to
// today; the week of today - 7, its first day to six days later.
// False (dates untouched) for any other type.
bool FixedIntervalDates(int type, rtl::TDateTime today, rtl::TDateTime& first, rtl::TDateTime& last);

// The units of the step list.
enum TStepUnit : int { suDays = 0, suWeeks = 1, suMonths = 2 };
// The quantity's maximum for a unit: 366 days, 56 weeks, 12 months.
int StepMaximum(int unit);
// quantity units backward (first = start minus the step, last = start) or forward (first = start, last =
// start plus the step). A month step keeps the day of the month, or takes the target month's last day when
// that month is shorter.
void StepDates(rtl::TDateTime start, int unit, int quantity, bool backward, rtl::TDateTime& first,
               rtl::TDateTime& last);

// The title label: "Calculation Dates Interval: " and one date, or both joined by " - "; the texts the
// interval group writes lack the blank after the colon.
std::string IntervalTitle(rtl::TDateTime date);
std::string IntervalTitle(rtl::TDateTime first, rtl::TDateTime last, bool fromGroup = false);

}  // namespace reports
