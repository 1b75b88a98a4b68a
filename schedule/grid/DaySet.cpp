/*
 * Keeps days in a map keyed by the upper-cased employee number and the whole-day date serial, so
 * lookups ignore letter case and time of day.
 */
#include "schedule/grid/DaySet.h"

#include <cmath>

#include "platform/rtl/StringUtils.h"

namespace schedule {

TDaySet::Key TDaySet::KeyOf(const std::string& empNo, rtl::TDateTime date) {
    // 45123.75 truncates to 45123, so any time on that date finds the same day.
    return {rtl::UpperCase(empNo), static_cast<int>(std::trunc(date))};
}

bool TDaySet::Insert(TSchedule day) {
    const Key key = KeyOf(day.EmpNo(), day.SchDate());
    // The first day inserted for a key is kept; a later one is discarded.
    if (days_.contains(key)) return false;
    days_.emplace(key, std::make_unique<TSchedule>(std::move(day)));
    return true;
}

TSchedule* TDaySet::Find(const std::string& empNo, rtl::TDateTime date) const {
    const auto found = days_.find(KeyOf(empNo, date));
    return found == days_.end() ? nullptr : found->second.get();
}

void TDaySet::ForEach(const std::function<void(TSchedule&)>& action) const {
    for (const auto& [key, day] : days_) action(*day);
}

bool TDaySet::AnyDayChanged() const {
    for (const auto& [key, day] : days_)
        if (day->Modified() || day->Removed()) return true;
    return false;
}

}  // namespace schedule
