#include "platform/rtl/DayNumbers.h"

#include <cmath>

#include "platform/rtl/Exception.h"

namespace rtl {

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar: the usual shift of the year to start
// in March puts the leap day last, so every month but February has a fixed offset.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthShifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthShifted + 2) / 5 + 1);
    month = static_cast<int>(monthShifted < 10 ? monthShifted + 3 : monthShifted - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr int64_t kDayZero = DaysFromCivil(kFirstDayNumberYear, 1, 1);
// 30 December 1899, day 0 of TDateTime.
constexpr int64_t kDateTimeZero = DaysFromCivil(1899, 12, 30);

}  // namespace

bool ValidDayNumberDate(int year, int month, int day) {
    if (year < kFirstDayNumberYear || year > kLastDayNumberYear) return false;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInAMonth(year, month);
}

int32_t DayNumber(int year, int month, int day) {
    if (!ValidDayNumberDate(year, month, day)) return kBadDayNumber;
    return static_cast<int32_t>(DaysFromCivil(year, month, day) - kDayZero);
}

int32_t LastDayNumber() { return DayNumber(kLastDayNumberYear, 12, 31); }

bool DayNumberToDate(int32_t dayNumber, int& year, int& month, int& day) {
    if (dayNumber < 0 || dayNumber > LastDayNumber()) {
        year = month = day = 0;
        return false;
    }
    CivilFromDays(kDayZero + dayNumber, year, month, day);
    return true;
}

int32_t DateTimeToDayNumber(TDateTime date) {
    if (!std::isfinite(date)) return kBadDayNumber;
    const int64_t days = kDateTimeZero + static_cast<int64_t>(std::trunc(date)) - kDayZero;
    if (days < 0 || days > LastDayNumber()) return kBadDayNumber;
    return static_cast<int32_t>(days);
}

TDateTime DayNumberToDateTime(int32_t dayNumber) {
    if (dayNumber < 0 || dayNumber > LastDayNumber())
        throw EConvertError("Invalid day number " + std::to_string(dayNumber));
    return static_cast<TDateTime>(kDayZero + dayNumber - kDateTimeZero);
}

}  // namespace rtl
