/*
 * Converts between TDateTime values and calendar fields. ToTimeStamp rounds a value to whole
 * milliseconds and splits it into a day count from 0001-01-01 and the milliseconds since midnight.
 * DecodeDate, DecodeTime and DayOfWeek all read that split, so they round alike. Encoding goes the
 * other way, counting days through DaysInAMonth and leap-year arithmetic; the Try forms return
 * false and the plain forms raise EConvertError. IncMonth and ReplaceTime use both directions and
 * keep the time fraction under the sign rule for dates before 1899-12-30.
 */
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/Exception.h"

namespace rtl {

namespace {

constexpr int64_t kMSecsPerDay = 86400000;
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDateDelta = 693594;

// Row 1 holds the leap-year lengths; DaysInAMonth picks the row through IsLeapYear.
constexpr int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Day number counted from 0001-01-01 = 1, and milliseconds since midnight.
struct TimeStamp {
    int64_t date;
    int64_t time;
};

TimeStamp ToTimeStamp(TDateTime value) {
    // Far outside the valid range (or not a number) there is no day to find; DecodeDate then gives zeros.
    if (!(std::fabs(value) < 1e9)) return {0, 0};
    // Rounding before the split turns 0.9999999999 into 86400000 ms, which is the next day at time
    // 0.
    const int64_t msecs = std::llrint(value * static_cast<double>(kMSecsPerDay));
    const int64_t magnitude = msecs < 0 ? -msecs : msecs;
    const int64_t days = magnitude / kMSecsPerDay;
    // The day count comes from the magnitude and then gets its sign back. So -1.25 gives day -1 +
    // 693594 = 693593 with 21600000 ms (06:00), not the floor day -2.
    return {(msecs < 0 ? -days : days) + kDateDelta, magnitude % kMSecsPerDay};
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return kMonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

int DaysInMonth(TDateTime date) {
    Word year, month, day;
    DecodeDate(date, year, month, day);
    return DaysInAMonth(year, month);
}

int YearOf(TDateTime date) {
    Word year, month, day;
    DecodeDate(date, year, month, day);
    return year;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) {
        return false;
    }
    int64_t days = day;
    for (int m = 1; m < month; ++m) days += DaysInAMonth(year, m);
    const int64_t y = year - 1;
    // Adds the days of all earlier whole years with their Gregorian leap days. For 0001-01-01, y
    // is 0 and days is 1, so the result is 1 - 693594 = -693593.
    days += y * 365 + y / 4 - y / 100 + y / 400;
    date = static_cast<TDateTime>(days - kDateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

TDateTime EncodeDateOrNextMonth(int year, int month, int day) {
    if (month >= 1 && month <= 12 && day > DaysInAMonth(year, month)) {
        if (month == 12) return EncodeDate(year + 1, 1, 1);
        return EncodeDate(year, month + 1, 1);
    }
    return EncodeDate(year, month, day);
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
    int64_t t = ToTimeStamp(date).date;
    if (t <= 0 || t > kDateDelta + static_cast<int64_t>(kMaxDateTime)) {
        year = month = day = 0;
        return;
    }
    // Whole 400-, 100-, 4- and 1-year cycles from 0001-01-01, then the months.
    --t;
    int64_t y = 1;
    y += (t / 146097) * 400;
    t %= 146097;
    int64_t centuries = t / 36524;
    // On the last day of a 400-year cycle (t = 146096) the division gives 4. Clamping it to 3
    // keeps that day as day 365 of the leap century year.
    if (centuries == 4) centuries = 3;
    y += centuries * 100;
    t -= centuries * 36524;
    y += (t / 1461) * 4;
    t %= 1461;
    int64_t years = t / 365;
    // Likewise, 31 December of a leap year gives 1460 / 365 = 4, which must stay in the fourth
    // year as its day 365.
    if (years == 4) years = 3;
    y += years;
    t -= years * 365;
    int m = 1;
    while (t >= DaysInAMonth(static_cast<int>(y), m)) t -= DaysInAMonth(static_cast<int>(y), m++);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(t + 1);
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000) {
        return false;
    }
    time = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / static_cast<double>(kMSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError("Invalid argument to time encode");
    return time;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
    int64_t t = ToTimeStamp(time).time;
    msec = static_cast<Word>(t % 1000);
    t /= 1000;
    sec = static_cast<Word>(t % 60);
    t /= 60;
    min = static_cast<Word>(t % 60);
    hour = static_cast<Word>(t / 60);
}

int DayOfWeek(TDateTime date) {
    // Day 1 (0001-01-01) was a Monday.
    const int64_t day = ToTimeStamp(date).date;
    // The extra + 7 keeps the remainder in 0..6 for a negative day count. Day 7 gives 0 + 1,
    // Sunday.
    return static_cast<int>(((day % 7) + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int months) {
    Word year, month, day;
    DecodeDate(date, year, month, day);
    const int64_t total = static_cast<int64_t>(year) * 12 + (month - 1) + months;
    // A negative total has no year to land in, so -1 makes the range check below raise.
    const int64_t newYear = total >= 0 ? total / 12 : -1;
    const int newMonth = static_cast<int>(total - newYear * 12) + 1;
    if (newYear < 1 || newYear > 9999) throw EConvertError("Invalid argument to date encode");
    const int lastDay = DaysInAMonth(static_cast<int>(newYear), newMonth);
    TDateTime result = EncodeDate(static_cast<int>(newYear), newMonth, day > lastDay ? lastDay : day);
    // EncodeDate gives midnight, so the original time of day is put back.
    ReplaceTime(result, date);
    return result;
}

void ReplaceTime(TDateTime& dateTime, TDateTime newTime) {
    const double date = std::trunc(dateTime);
    const double fraction = std::fabs(newTime - std::trunc(newTime));
    // Before 1899-12-30 the fraction is subtracted, matching how ToTimeStamp splits negative
    // values.
    dateTime = date >= 0 ? date + fraction : date - fraction;
}

}  // namespace rtl
