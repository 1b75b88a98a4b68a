// Loading the schedule grid's days: every employee of the list on every date of the range, read once from
// the database into the day set (each employee's rows in one walk of each table). The caller is told after every day
// (to serve pending window messages) and after every employee (to move its progress bar), and is asked before every
// employee whether to go on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace schedule {

class TDaySet;

struct TLoadObserver {
    std::function<void()> AfterDay;                // after each day built (Cancel is seen here)
    std::function<void(int index)> AfterEmployee;  // index of the employee in the list, from 0
    std::function<bool()> Cancelled;               // asked before each employee
};

// Builds the days into days (which the caller has emptied). A day whose key the set holds already (an
// employee listed twice) is dropped and the load goes on; other errors leave. True when every employee
// was loaded, false when the observer cancelled before one.
bool LoadScheduleDays(const std::vector<std::string>& employees, rtl::TDateTime startDate, rtl::TDateTime endDate,
                      TDaySet& days, const TLoadObserver& observer = {});

}  // namespace schedule
