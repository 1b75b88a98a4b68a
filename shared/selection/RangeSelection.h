// The record that the schedule editor's range dialog fills and the profile manager keeps per profile:
// the employees and codes chosen and the rule of the date range.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace selection {

// Kinds of the "Range:" combo, in its order.
enum TRangeKind : int {
    rkCurrentPayPeriod = 0,
    rkPreviousPayPeriod = 1,
    rkNextPayPeriods = 2,
    rkToday = 3,
    rkYesterday = 4,
    rkCurrentWeek = 5,
    rkLastWeek = 6,
    rkNextWeeks = 7,
    rkDateRange = 8,
};

struct TRangeSelection {
    std::string Owner;  // scrambled user id of the owner
    std::string ProfileName;
    std::string Employees;   // employee numbers, one per line
    std::string JobClasses;  // codes, one per line
    std::string CostCenters;
    std::string Departments;
    std::string PayClasses;
    std::string ExcludedEmployees;  // matched the categories but were not chosen
    rtl::TDateTime StartDate = 0;
    rtl::TDateTime EndDate = 0;
    int RangeKind = rkCurrentPayPeriod;
    std::string RangePayClass;
    bool Forward = false;
    bool Backward = false;
    bool Until = false;
    int Count = 0;       // n of the "Next n" kinds, or the distance of the Date range kind
    int CountUnit = -1;  // 0 days, 1 weeks, 2 months, -1 none chosen

    bool operator==(const TRangeSelection&) const = default;
};

// The lines of a list text (carriage return and line feed between lines; a last break ends the last
// line and adds none).
std::vector<std::string> TextLines(const std::string& text);
// The list text of lines, each followed by carriage return and line feed.
std::string LinesText(const std::vector<std::string>& lines);

}  // namespace selection
