// The loaded employee-days of the schedule grid: one day object per employee and date, ordered by employee
// number without regard to case, then date. The set owns its days.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/rtl/DateTime.h"
#include "schedule/Schedule.h"

namespace schedule {

class TDaySet {
public:
    // False, and the day dropped, when the set holds a day of that key already.
    bool Insert(TSchedule day);
    // The day of the employee (letter case not counting) on date; null when the set has none.
    TSchedule* Find(const std::string& empNo, rtl::TDateTime date) const;
    void Clear() { days_.clear(); }
    bool Empty() const { return days_.empty(); }
    int Count() const { return static_cast<int>(days_.size()); }
    // Every day in the set's order.
    void ForEach(const std::function<void(TSchedule&)>& action) const;
    // True when a day carries the modified mark, or the removed mark that a block cut leaves.
    bool AnyDayChanged() const;

private:
    using Key = std::pair<std::string, int>;  // employee number in capitals, date serial
    static Key KeyOf(const std::string& empNo, rtl::TDateTime date);
    std::map<Key, std::unique_ptr<TSchedule>> days_;
};

}  // namespace schedule
