/*
 * Calendar arithmetic for accrual periods on top of rtl::DecodeDate and
 * rtl::EncodeDateOrNextMonth. An interval name becomes a day count. A multiple of 30 is read as
 * calendar months, which IntervalStart and IntervalEnd walk forward to land on the anchor's day of
 * month, cutting or rolling days the target month lacks. IntervalDate dispatches among these by
 * kind, and the anniversary and alignment helpers place a month and day in another year or month.
 * Each function reads only its arguments.
 */
#include "accruals/engine/AcrlCalendar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace accruals {
namespace {

struct Ymd {
    int year;
    int month;
    int day;
};

// DecodeDate fills Words; the int fields let later month arithmetic such as m + n or year - 1 run
// in int.
Ymd Split(TDateTime date) {
    rtl::Word y = 0, m = 0, d = 0;
    rtl::DecodeDate(date, y, m, d);
    return {y, m, d};
}

// Truncation drops the time of day, so comparisons against base work on whole days.
TDateTime Whole(TDateTime date) { return std::trunc(date); }

int DayOf(TDateTime date) { return Split(date).day; }

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        default:
            return 30;
    }
}

int NextMonth(int month) { return month == 12 ? 1 : month + 1; }

int DayBeforeInMonth(int year, int month, int day) {
    // Day 30 of February is cut to February's real last day: 29 in 2024, 28 in 2023.
    if (day == 30 && month == 2) return DaysInMonth(2, year);
    if (day > 1) return day - 1;
    return DaysInMonth(month, year);
}

int IntervalToDays(std::string_view interval, int yearAddend, double count) {
    double days;
    if (interval == "Days")
        days = count;
    else if (interval == "Weeks")
        days = 7 * count;
    else if (interval == "BiWeeks")
        days = 14 * count;
    else if (interval == "Months")
        days = 30 * count;
    else if (interval == "Quarters")
        days = 90 * count;
    else if (interval == "SemiAnnual")
        days = 180 * count;
    else
        days = yearAddend + 360 * count;
    // Truncation toward zero: "Months" with count 1.5 gives 45, and "Years" with yearAddend 5 and
    // count 1 gives 365.
    return static_cast<int>(std::trunc(days));
}

TDateTime IntervalDate(std::string_view kind, int days, TDateTime date1, TDateTime date2, TDateTime date3,
                       TDateTime date4) {
    if (kind == "START") return IntervalStart(days, date1, date2);
    if (kind == "END") return IntervalEnd(days, date1, date2);
    if (kind == "DATE") return NextAnniversary(date1, date3, date4);
    return 0;
}

TDateTime IntervalStart(int days, TDateTime baseDate, TDateTime anchorDate) {
    const TDateTime base = Whole(baseDate);
    // Lengths that are not whole months just add days: 14 days from 3 May gives 17 May.
    if (days % 30 != 0) return base + days;

    const auto [y, m, d] = Split(base);
    const int a = DayOf(anchorDate);
    // Example: base 15 Jan 2023, anchor day 15, 60 days gives n = 2 and t = 3, so the result is 15
    // March 2023.
    const int n = days / 30;
    int t = m + n;
    // One month from the 1st of a 31-day month, anchored on the 31st, starts on the 31st of that month.
    if (days == 30 && a == 31 && d == 1 && DaysInMonth(m, y) == 31) t = m;

    TDateTime result;
    if (t <= 12) {
        if (t == 2) {
            if (IsLeapYear(y) && d > 28)
                result = rtl::EncodeDateOrNextMonth(y, 2, 29);
            else if (a > 28)
                result = rtl::EncodeDateOrNextMonth(y, 2, 28);
            else
                result = rtl::EncodeDateOrNextMonth(y, 2, a);
        } else if (a <= 30) {
            result = rtl::EncodeDateOrNextMonth(y, t, a);
        } else {
            result = rtl::EncodeDateOrNextMonth(y, t, DaysInMonth(t, y) == 31 ? 31 : 30);
        }
    } else if (t == 14 && a > 28) {
        result = rtl::EncodeDateOrNextMonth(y + 1, 3, 1);
    } else if (t % 12 == 0) {
        // t of 24 from month m = 6 and n = 18 lands in December of year y + 1.
        result = rtl::EncodeDateOrNextMonth(y + t / 12 - 1, 12, a);
    } else {
        // Example: base 10 Nov 2023 with 90 days gives t = 14, month 2 and year 2024, so the
        // result is 10 Feb 2024.
        const int month = t % 12;
        const int year = y + t / 12;
        if (m == 2 && a > 28) {
            // The 29th of the target month, or the 30th after a leap year; in February that day may not
            // exist and rolls into March.
            result = rtl::EncodeDateOrNextMonth(year, month, DaysInMonth(2, year - 1) + 1);
        } else if (a == 31) {
            // A 31st anchor in a shorter month lands on the 31st of the month before it.
            result = DaysInMonth(month, year) == 31 ? rtl::EncodeDateOrNextMonth(year, month, 31)
                                                    : rtl::EncodeDateOrNextMonth(year, month - 1, 30) + 1;
        } else {
            result = rtl::EncodeDateOrNextMonth(year, month, a);
        }
    }
    // When the month rule gives back base itself, plain addition is used, so the result still
    // moves by days.
    return result == base ? base + days : result;
}

TDateTime LeapDayIntervalStart(int days, TDateTime baseDate, TDateTime anchorDate, TDateTime yearAnchor) {
    const Ymd anchor = Split(yearAnchor);
    // Base must sit exactly where the 29 February anchor falls in its own year; any other base
    // uses the month rule.
    if (days > 0 && days % 360 == 0 && anchor.month == 2 && anchor.day == 29 &&
        Whole(baseDate) == AnniversaryInYear(baseDate, yearAnchor))
        return AnniversaryInYear(rtl::EncodeDate(Split(baseDate).year + days / 360, 1, 1), yearAnchor);
    return IntervalStart(days, baseDate, anchorDate);
}

TDateTime IntervalEnd(int days, TDateTime baseDate, TDateTime anchorDate) {
    const TDateTime base = Whole(baseDate);
    if (days % 30 != 0) return base + days;

    const auto [y, m, d] = Split(base);
    const int a = DayOf(anchorDate);
    const int n = days / 30;
    int t = m + n;

    TDateTime result;
    if (t > 12) {
        if (t % 12 == 0) {
            // Example: from June with 540 days, t = 24, and anchor day 5 ends on 4 December of the
            // next year.
            result = rtl::EncodeDateOrNextMonth(y + t / 12 - 1, 12, DayBeforeInMonth(y + n / 12, 12, a));
        } else {
            const int month = t % 12;
            const int year = y + t / 12;
            const int before = DayBeforeInMonth(y + n / 12, month, a);
            // A February end past the 28th is taken as 1 March.
            result = (month == 2 && before > 28) ? rtl::EncodeDateOrNextMonth(year, 3, 1)
                                                 : rtl::EncodeDateOrNextMonth(year, month, before);
        }
    } else if (t == 2) {
        // Reached from January with one month, or from February with zero. For example, 10 Jan
        // 2023 with anchor day 10 and 30 days ends on 9 Feb 2023.
        if (IsLeapYear(y) && a > 28)
            result = rtl::EncodeDateOrNextMonth(y, 2, 29);
        else if (a > 28)
            result = rtl::EncodeDateOrNextMonth(y, 2, 28);
        else
            result = rtl::EncodeDateOrNextMonth(y, 2, a) - 1;
    } else {
        int year = y;
        // From the last day of a month the interval runs to the end of the month after the target.
        if (d == DaysInMonth(m, y)) {
            t = NextMonth(t);
            if (t == 1) year = y + 1;
        }
        // "The day before day A" is taken from day A itself, so day A of a month that lacks it (30 February
        // after a zero-length interval from 31 January) first rolls to the 1st of the next month.
        if (a == 31)
            result = rtl::EncodeDateOrNextMonth(year, t, DaysInMonth(t, year));
        else if (m == 2 && t - m > 1)
            result = rtl::EncodeDateOrNextMonth(year, t - 1, a) - 1;
        else
            result = rtl::EncodeDateOrNextMonth(year, t, a) - 1;
    }
    // Same fallback as IntervalStart when the month rule lands on base.
    return result == base ? base + days : result;
}

TDateTime NextAnniversary(TDateTime after, TDateTime yearDate, TDateTime monthDayDate) {
    const Ymd md = Split(monthDayDate);
    const int year = Split(yearDate).year;
    const TDateTime result = rtl::EncodeDateOrNextMonth(year, md.month, md.day);
    // The comparison is strict, so an anniversary on the same day as `after` moves a year on. For
    // example, after 1 Mar 2024 with a 29 February anniversary, 29 Feb 2024 is not after it, so
    // the result is 1 March 2025 (29 February rolled).
    if (result > Whole(after)) return result;
    return rtl::EncodeDateOrNextMonth(year + 1, md.month, md.day);
}

TDateTime AnniversaryInYear(TDateTime yearDate, TDateTime monthDayDate) {
    const Ymd md = Split(monthDayDate);
    return rtl::EncodeDateOrNextMonth(Split(yearDate).year, md.month, md.day);
}

TDateTime MonthDayInYear(TDateTime yearDate, TDateTime monthDayDate) {
    return AnniversaryInYear(yearDate, monthDayDate);
}

bool IsSameMonthDay(TDateTime dateA, TDateTime dateB) {
    const Ymd a = Split(dateA);
    const Ymd b = Split(dateB);
    return a.month == b.month && a.day == b.day;
}

TDateTime AlignDayAfter(TDateTime anchor, TDateTime date) {
    if (Whole(anchor) > Whole(date)) return Whole(anchor);
    const Ymd target = Split(date);
    const int day = DayOf(anchor);
    // The comparison is strict, so an anchor day equal to the month's length also rolls over:
    // anchor day 30 in April 2024 gives 1 May 2024.
    if (day < DaysInMonth(target.month, target.year)) return rtl::EncodeDateOrNextMonth(target.year, target.month, day);
    return rtl::EncodeDateOrNextMonth(target.year, target.month, DaysInMonth(target.month, target.year) + 1);
}

TDateTime AlignToDayOfMonth(TDateTime anchor, TDateTime date) {
    const Ymd target = Split(date);
    const int day = DayOf(anchor);
    if (day == target.day) return Whole(date);
    const int length = DaysInMonth(target.month, target.year);
    // Example: anchor day 30 in February 2024 (length 29) gives 1 March, while anchor day 29
    // matches the length and gives 29 February.
    if (day < 29 || day == length) return rtl::EncodeDateOrNextMonth(target.year, target.month, day);
    return rtl::EncodeDateOrNextMonth(target.year, target.month, length + 1);
}

int IntervalSpanDays(std::string_view interval, TDateTime date, double count) {
    // yearAddend 0 makes "Years" 360 days a unit, and the last two dates are unused by "START".
    // For example, "Months", count 1, from 15 Jan 2023 starts 15 Feb 2023, which is 31 days.
    const TDateTime start = IntervalDate("START", IntervalToDays(interval, 0, count), date, date, 0, 0);
    return static_cast<int>(std::abs(Whole(date) - start));
}

std::string DateToText(TDateTime date) {
    const Ymd ymd = Split(date);
    char text[32];
    // %04d pads only the year; month and day keep no leading zero.
    std::snprintf(text, sizeof text, "%d/%d/%04d", ymd.month, ymd.day, ymd.year);
    return text;
}

}  // namespace accruals
