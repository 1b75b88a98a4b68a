#include "shared/selection/PayPeriods.h"

#include <cmath>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "shared/selection/SuiteTable.h"

namespace selection {
namespace {

int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

int WholeDay(rtl::TDateTime date) { return static_cast<int>(std::floor(date)); }

// The first day of month number monthIndex (year * 12 + month - 1) on `day`, moved to the first of the
// next month when the month lacks that day.
rtl::TDateTime DayOfMonthIndex(int monthIndex, int day) {
    return rtl::EncodeDateOrNextMonth(FloorDiv(monthIndex, 12), monthIndex - 12 * FloorDiv(monthIndex, 12) + 1, day);
}

// Periods numbered through the months: period n starts on start(n) and ends the day before start(n + 1).
template <typename StartOf>
TDateRange NumberedPeriod(int monthIndex, int perMonth, int offset, rtl::TDateTime today, StartOf startOf) {
    int n = monthIndex * perMonth;
    // The period that holds today starts at most one period before the first of this month's and never
    // after the last of them.
    while (startOf(n) > today) --n;
    while (startOf(n + 1) <= today) ++n;
    n += offset;
    return {startOf(n), startOf(n + 1) - 1};
}

}  // namespace

TDateRange PayPeriodDates(int offset, int payPeriod, rtl::TDateTime payStart, rtl::TDateTime today) {
    const int start = WholeDay(payStart);
    const int day = WholeDay(today);
    switch (payPeriod) {
        case ppWeekly:
        case ppBiWeekly: {
            const int length = payPeriod == ppWeekly ? 7 : 14;
            // Floor division: with a start after today the period found still holds today.
            const int d = FloorDiv(day - start, length);
            const rtl::TDateTime first = start + length * (d + offset);
            return {first, first + length - 1};
        }
        case ppSemiMonthly:
        case ppMonthly: {
            rtl::Word y, m, payDay;
            rtl::DecodeDate(payStart, y, m, payDay);
            rtl::Word ty, tm, td;
            rtl::DecodeDate(today, ty, tm, td);
            const int monthIndex = ty * 12 + tm - 1;
            if (payPeriod == ppMonthly)
                return NumberedPeriod(monthIndex, 1, offset, day, [&](int n) { return DayOfMonthIndex(n, payDay); });
            const int b1 = payDay < 16 ? payDay : payDay - 15;
            const int b2 = b1 + 15;
            return NumberedPeriod(monthIndex, 2, offset, day, [&](int n) {
                const int month = FloorDiv(n, 2);
                return DayOfMonthIndex(month, n - 2 * month == 0 ? b1 : b2);
            });
        }
        default:
            throw rtl::Exception("Unknown pay period " + std::to_string(payPeriod));
    }
}

TDateRange WeekDates(int offset, rtl::TDateTime today) {
    const int day = WholeDay(today);
    const rtl::TDateTime sunday = day - (rtl::DayOfWeek(day) - 1) + 7 * offset;
    return {sunday, sunday + 6};
}

std::optional<TPayClassPeriod> FindPayClassPeriod(const std::string& payClass) {
    const std::string code = rtl::Trim(payClass);
    if (code.empty() || code.size() > 3) return std::nullopt;
    auto table = OpenSuiteTable("PAY_CLASS", " 0 - PayClass");
    if (!table->FindKey({code})) return std::nullopt;
    return TPayClassPeriod{table->FieldByName("PayPeriod")->AsInteger(), table->FieldByName("PayStart")->AsDateTime()};
}

TDateRange ComputeDateRange(const TRangeSelection& selection, rtl::TDateTime today, const TPayClassLookup& lookup) {
    const rtl::TDateTime day = WholeDay(today);
    switch (selection.RangeKind) {
        case rkCurrentPayPeriod:
        case rkPreviousPayPeriod:
        case rkNextPayPeriods: {
            const std::optional<TPayClassPeriod> payClass = lookup(selection.RangePayClass);
            // A pay class without one of the four period lengths has no pay periods either.
            if (!payClass || payClass->PayPeriod < ppWeekly || payClass->PayPeriod > ppMonthly) return kNoRange;
            if (selection.RangeKind == rkCurrentPayPeriod)
                return PayPeriodDates(0, payClass->PayPeriod, payClass->PayStart, day);
            if (selection.RangeKind == rkPreviousPayPeriod)
                return PayPeriodDates(-1, payClass->PayPeriod, payClass->PayStart, day);
            return {PayPeriodDates(1, payClass->PayPeriod, payClass->PayStart, day).Start,
                    PayPeriodDates(selection.Count, payClass->PayPeriod, payClass->PayStart, day).End};
        }
        case rkToday:
            return {day, day};
        case rkYesterday:
            return {day - 1, day - 1};
        case rkCurrentWeek:
            return WeekDates(0, day);
        case rkLastWeek:
            return WeekDates(-1, day);
        case rkNextWeeks:
            return {WeekDates(1, day).Start, WeekDates(selection.Count, day).End};
        default:
            return {selection.StartDate, selection.EndDate};
    }
}

}  // namespace selection
