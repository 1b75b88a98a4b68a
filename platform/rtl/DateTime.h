// TDateTime: days since 1899-12-30 in the integer part, the time of day in the fraction.
//
// Before 1899-12-30 the integer part is negative and the fraction still counts forward from
// midnight by its absolute value: -1.25 is 1899-12-29 06:00 (not 18:00 of 1899-12-30). Decoding
// rounds to the millisecond first, so 0.9999999999 is the next midnight.
// Valid dates run from 0001-01-01 (-693593) to 9999-12-31 (2958465).
#pragma once

#include <cstdint>

namespace rtl {

using TDateTime = double;
using Word = uint16_t;

constexpr TDateTime kMinDateTime = -693593.0;
constexpr TDateTime kMaxDateTime = 2958465.99999999;

bool IsLeapYear(int year);
// Days of Month in Year; 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);
// Days of the month the date falls in.
int DaysInMonth(TDateTime date);

// Raises EConvertError "Invalid argument to date encode" unless 1 <= Year <= 9999 and the day exists.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Calendar arithmetic built from a year, month and day (anniversaries, pay periods, carry-over dates):
// a day above the month's length gives the first day of the next month (December rolls into January of
// the next year) instead of raising. Raises like EncodeDate for a month outside 1..12, a day below 1 or a
// year outside 1..9999.
TDateTime EncodeDateOrNextMonth(int year, int month, int day);
// Year, month and day of the date's integer part; all 0 outside the valid range.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
// The year DecodeDate gives (0 outside the valid range).
int YearOf(TDateTime date);

// Raises EConvertError "Invalid argument to time encode" unless Hour < 24, Min < 60, Sec < 60, MSec < 1000.
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime date);

// The same day Months later (or earlier), cut to the last day of a shorter month, time kept:
// Jan 31 + 1 month = Feb 28 (29 in a leap year). Raises EConvertError past the valid years.
TDateTime IncMonth(TDateTime date, int months = 1);

// Keeps the date of dateTime and sets its time of day to that of newTime, the way decoding splits
// them (before 1899-12-30 the time is subtracted from the negative day number).
void ReplaceTime(TDateTime& dateTime, TDateTime newTime);

}  // namespace rtl
