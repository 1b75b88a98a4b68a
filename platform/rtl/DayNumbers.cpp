/*
 * Converts between day numbers and dates by shifting TDateTime day counts by the TDateTime of 1
 * January 1600, which is computed once and cached. Checks against the 1600 to 3999 span run before
 * any call into EncodeDate. Invalid input therefore gives kBadDayNumber, false or this file's own
 * EConvertError rather than EncodeDate's message.
 */
#include "platform/rtl/DayNumbers.h"

#include <cmath>

#include "platform/rtl/Exception.h"

namespace rtl {

namespace {

// 1 January 1600 as a TDateTime: day numbers are TDateTime days shifted by it.
TDateTime DayZero() {
    static const TDateTime zero = EncodeDate(kFirstDayNumberYear, 1, 1);
    return zero;
}

}  // namespace

bool ValidDayNumberDate(int year, int month, int day) {
    if (year < kFirstDayNumberYear || year > kLastDayNumberYear) return false;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInAMonth(year, month);
}

int32_t DayNumber(int year, int month, int day) {
    if (!ValidDayNumberDate(year, month, day)) return kBadDayNumber;
    return static_cast<int32_t>(EncodeDate(year, month, day) - DayZero());
}

int32_t LastDayNumber() { return DayNumber(kLastDayNumberYear, 12, 31); }

bool DayNumberToDate(int32_t dayNumber, int& year, int& month, int& day) {
    if (dayNumber < 0 || dayNumber > LastDayNumber()) {
        year = month = day = 0;
        return false;
    }
    Word y, m, d;
    DecodeDate(DayZero() + dayNumber, y, m, d);
    year = y;
    month = m;
    day = d;
    return true;
}

int32_t DateTimeToDayNumber(TDateTime date) {
    if (!std::isfinite(date)) return kBadDayNumber;
    // trunc goes toward zero, so a time fraction never moves the date to another day under the
    // library's sign rule for negative values.
    const double days = std::trunc(date) - DayZero();
    if (days < 0 || days > LastDayNumber()) return kBadDayNumber;
    return static_cast<int32_t>(days);
}

TDateTime DayNumberToDateTime(int32_t dayNumber) {
    if (dayNumber < 0 || dayNumber > LastDayNumber())
        throw EConvertError("Invalid day number " + std::to_string(dayNumber));
    return DayZero() + dayNumber;
}

}  // namespace rtl
