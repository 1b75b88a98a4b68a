// Day numbers of the date library: whole days counted from 1 January 1600 (day 0) in the Gregorian
// calendar, valid up to 31 December 3999. 1 January 2000 is day 146097. Dates outside that span, and
// days that do not exist, give kBadDayNumber.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"

namespace rtl {

constexpr int32_t kBadDayNumber = -1;
constexpr int kFirstDayNumberYear = 1600;
constexpr int kLastDayNumberYear = 3999;

// True for a day that exists and lies within 1600 to 3999.
bool ValidDayNumberDate(int year, int month, int day);
// The day number of a date, or kBadDayNumber.
int32_t DayNumber(int year, int month, int day);
// The date of a day number; false (and all three 0) outside 0 to the last valid day.
bool DayNumberToDate(int32_t dayNumber, int& year, int& month, int& day);
// The last valid day number (31 December 3999).
int32_t LastDayNumber();

// Between day numbers and TDateTime (the date part only); kBadDayNumber for a date outside the span,
// and EConvertError for a day number that is not valid.
int32_t DateTimeToDayNumber(TDateTime date);
TDateTime DayNumberToDateTime(int32_t dayNumber);

}  // namespace rtl
