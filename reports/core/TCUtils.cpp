#include "reports/core/TCUtils.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace reports {
namespace {

// Day numbers of a day in a month, the day limited to the month's length.
int32_t DayInMonth(int year, int month, int day) {
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    return rtl::DayNumber(year, month, std::min(day, rtl::DaysInAMonth(year, month)));
}

int AnchorDay(rtl::TDateTime anchor) {
    rtl::Word y, m, d;
    rtl::DecodeDate(anchor, y, m, d);
    return d;
}

int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

rtl::TDateTime WeekStart(int startDay, rtl::TDateTime date) {
    int k = rtl::DayOfWeek(date) - startDay;
    if (k <= 0) k += 7;
    return static_cast<int>(date) - (k - 1);
}

rtl::TDateTime WeekEnd(int startDay, rtl::TDateTime date) { return WeekStart(startDay, date) + 6; }

std::string TimeToText(rtl::TDateTime time) {
    const bool ampm = rtl::Pos("AM", rtl::FormatSettings().ShortTimeFormat) > 0;
    return rtl::FormatDateTime(ampm ? "hh:mma/p" : "hh:mm", time);
}

void PayPeriodRange(int periodType, int offset, rtl::TDateTime& first, rtl::TDateTime& last, rtl::TDateTime anchor) {
    const rtl::TDateTime todayDate = rtl::Date();
    const int32_t today = rtl::DateTimeToDayNumber(todayDate);
    int32_t from = today, to = today;
    rtl::Word y, m, d;
    rtl::DecodeDate(todayDate, y, m, d);
    const int year = y, month = m;

    if (periodType == ppWeekly || periodType == ppBiWeekly) {
        const int32_t length = periodType == ppWeekly ? 7 : 14;
        const int32_t start = rtl::DateTimeToDayNumber(anchor);
        // Whole periods counted down from the anchor too, so the current period holds today also for an
        // anchor that lies after it.
        from = start + length * (FloorDiv(today - start, length) + offset);
        to = from + length - 1;
    } else if (periodType == ppSemiMonthly && (offset == 0 || offset == -1)) {
        const int a = AnchorDay(anchor);
        const int f = a > 15 ? a - 15 : a;
        const int e = a > 15 ? a : a + 15;
        const int32_t fOfMonth = DayInMonth(year, month, f), eOfMonth = DayInMonth(year, month, e);
        const int32_t dayNumber = today;
        const bool betweenBoundaries = dayNumber >= fOfMonth && dayNumber < eOfMonth;
        const bool afterE = dayNumber >= eOfMonth;
        if (offset == 0) {
            if (betweenBoundaries)
                from = fOfMonth;
            else if (afterE)
                from = eOfMonth;
            else
                from = DayInMonth(year, month - 1, e);
        } else if (betweenBoundaries) {
            from = DayInMonth(year, month - 1, e);
            to = fOfMonth - 1;
        } else if (afterE) {
            from = fOfMonth;
            to = eOfMonth - 1;
        } else {
            from = DayInMonth(year, month - 1, f);
            to = DayInMonth(year, month - 1, e) - 1;
        }
    } else if (periodType == ppMonthly && (offset == 0 || offset == -1)) {
        const int a = AnchorDay(anchor);
        const bool reached = today >= DayInMonth(year, month, a);
        if (offset == 0) {
            from = reached ? DayInMonth(year, month, a) : DayInMonth(year, month - 1, a);
        } else if (reached) {
            from = DayInMonth(year, month - 1, a);
            to = DayInMonth(year, month, a) - 1;
        } else {
            from = DayInMonth(year, month - 2, a);
            to = DayInMonth(year, month - 1, a) - 1;
        }
    }
    first = rtl::DayNumberToDateTime(from);
    last = rtl::DayNumberToDateTime(to);
}

rtl::TDateTime MinutesToTime(int minutes) {
    if (minutes <= 0) return -1;
    return rtl::EncodeTime((minutes / 60) % 24, minutes % 60, 0, 0);
}

std::string StripOwnerSuffix(const std::string& text) {
    const int open = rtl::Pos("[", text);
    const int close = rtl::Pos("]", text);
    if (open == 0 || close == 0) return text;
    std::string result = text;
    // From the first "[" through the first "]"; when "]" comes first nothing lies between them.
    if (close >= open) rtl::Delete(result, open, close - open + 1);
    return rtl::Trim(result);
}

}  // namespace reports
