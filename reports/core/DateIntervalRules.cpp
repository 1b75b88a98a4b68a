#include "reports/core/DateIntervalRules.h"

#include "platform/rtl/FormatDateTime.h"
#include "reports/core/TCUtils.h"

namespace reports {

bool FixedIntervalDates(int type, rtl::TDateTime today, rtl::TDateTime& first, rtl::TDateTime& last) {
    switch (type) {
        case itToday:
            first = last = today;
            return true;
        case itYesterday:
            first = last = today - 1;
            return true;
        case itCurrentWeek:
            first = WeekStart(1, today);
            last = today;
            return true;
        case itLastWeek:
            first = WeekStart(1, today - 7);
            last = first + 6;
            return true;
        default:
            return false;
    }
}

int StepMaximum(int unit) {
    switch (unit) {
        case suWeeks:
            return 56;
        case suMonths:
            return 12;
        default:
            return 366;
    }
}

void StepDates(rtl::TDateTime start, int unit, int quantity, bool backward, rtl::TDateTime& first,
               rtl::TDateTime& last) {
    const int sign = backward ? -1 : 1;
    rtl::TDateTime other = start;
    if (unit == suMonths)
        other = rtl::IncMonth(start, sign * quantity);
    else
        other = start + sign * quantity * (unit == suWeeks ? 7 : 1);
    first = backward ? other : start;
    last = backward ? start : other;
}

std::string IntervalTitle(rtl::TDateTime date) { return "Calculation Dates Interval: " + rtl::DateToStr(date); }

std::string IntervalTitle(rtl::TDateTime first, rtl::TDateTime last, bool fromGroup) {
    return std::string(fromGroup ? "Calculation Dates Interval:" : "Calculation Dates Interval: ") +
           rtl::DateToStr(first) + " - " + rtl::DateToStr(last);
}

}  // namespace reports
