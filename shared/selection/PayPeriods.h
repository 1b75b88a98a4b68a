// Date arithmetic of the range page: pay periods of a pay class, weeks (Sunday to Saturday), and the
// dates of a stored range kind.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"
#include "shared/selection/RangeSelection.h"

namespace selection {

// PAY_CLASS `PayPeriod`.
enum TPayPeriod : int { ppWeekly = 0, ppBiWeekly = 1, ppSemiMonthly = 2, ppMonthly = 3 };

struct TDateRange {
    rtl::TDateTime Start = 0;
    rtl::TDateTime End = 0;
    bool operator==(const TDateRange&) const = default;
};

// The dates of "no range": a pay class that does not exist.
inline constexpr TDateRange kNoRange{-1, -1};

// The pay period `offset` periods after (negative: before) the period that holds `today`, for the
// pay class values payPeriod and payStart. Boundaries on days a month lacks fall on the first day of
// the next month. Raises rtl::Exception for a payPeriod outside 0..3.
TDateRange PayPeriodDates(int offset, int payPeriod, rtl::TDateTime payStart, rtl::TDateTime today);

// The week (Sunday to Saturday) `offset` weeks after the one that holds today.
TDateRange WeekDates(int offset, rtl::TDateTime today);

struct TPayClassPeriod {
    int PayPeriod = ppWeekly;
    rtl::TDateTime PayStart = 0;
};
using TPayClassLookup = std::function<std::optional<TPayClassPeriod>(const std::string& payClass)>;

// The PAY_CLASS row of the code; nullopt when the table does not hold it.
std::optional<TPayClassPeriod> FindPayClassPeriod(const std::string& payClass);

// The dates of a stored range kind as of today (kinds 0 to 7); kind 8 gives the stored dates. A pay
// class that the lookup does not find gives kNoRange for the pay-period kinds.
TDateRange ComputeDateRange(const TRangeSelection& selection, rtl::TDateTime today,
                            const TPayClassLookup& lookup = FindPayClassPeriod);

}  // namespace selection
