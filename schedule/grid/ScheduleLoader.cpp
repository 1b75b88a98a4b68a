#include "schedule/grid/ScheduleLoader.h"

#include <cmath>

#include "schedule/Schedule.h"
#include "schedule/grid/DaySet.h"

namespace schedule {

bool LoadScheduleDays(const std::vector<std::string>& employees, rtl::TDateTime startDate, rtl::TDateTime endDate,
                      TDaySet& days, const TLoadObserver& observer) {
    const int first = static_cast<int>(std::trunc(startDate));
    const int last = static_cast<int>(std::trunc(endDate));
    for (size_t index = 0; index < employees.size(); ++index) {
        if (observer.Cancelled && observer.Cancelled()) return false;
        for (int date = first; date <= last; ++date) {
            days.Insert(TSchedule::CreateLoaded(employees[index], date));
            if (observer.AfterDay) observer.AfterDay();
        }
        if (observer.AfterEmployee) observer.AfterEmployee(static_cast<int>(index));
    }
    return !(observer.Cancelled && observer.Cancelled());
}

}  // namespace schedule
