/*
 * Reads every PAY_CLASS row's twenty holiday slots into a map keyed by the capitalised first three
 * characters of the pay class and the holiday date. One such set lives in a file-level pointer:
 * EnsureHolidaySet builds it on first need, HolidaySet hands it out or null, and FreeHolidaySet
 * drops it.
 */
#include "schedule/Holidays.h"

#include <memory>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "schedule/dmSchedule.h"

namespace schedule {

namespace {

std::unique_ptr<THolidays> holidaySet;

// Pay classes sharing their first three characters share keys: "hrly" and "HRL2" both become
// "HRL", so on one date only the first inserted holiday is kept.
std::string SetKeyOf(const std::string& payClass) { return rtl::UpperCase(payClass.substr(0, 3)); }

}  // namespace

THolidays::THolidays() {
    db::TtbTable& table = dmSchedule->tblPayClass;
    for (table.First(); !table.Eof(); table.Next()) {
        const std::string payClass = table.FieldByName("PayClass")->AsString();
        for (int i = 1; i <= 20; ++i) {
            const std::string n = rtl::IntToStr(i);
            THolidayRecord holiday;
            holiday.PayClass = payClass;
            holiday.HolDate = table.FieldByName("Holiday" + n)->AsDateTime();
            holiday.PayCode = table.FieldByName("HolPayCode" + n)->AsString();
            holiday.ZoneCode = table.FieldByName("ZoneCode" + n)->AsInteger();
            holiday.PayHours = table.FieldByName("HolPayHour" + n)->AsInteger();
            // A slot whose pay code is blank or only spaces is skipped, whatever its date.
            if (rtl::Trim(holiday.PayCode).empty()) continue;
            // A pay class listing one date twice keeps its first entry: failing here would leave every
            // day of the grid without its schedule.
            Insert(holiday);
        }
    }
}

bool THolidays::Insert(const THolidayRecord& holiday) {
    return set_.emplace(Key(SetKeyOf(holiday.PayClass), holiday.HolDate), holiday).second;
}

bool THolidays::Find(const std::string& payClass, rtl::TDateTime date, THolidayRecord& holiday) const {
    // The date must equal the stored value exactly, so a date with a time part finds nothing;
    // TSchedule passes truncated dates.
    const auto found = set_.find(Key(SetKeyOf(payClass), date));
    if (found == set_.end()) return false;
    holiday = found->second;
    return true;
}

THolidays* HolidaySet() { return holidaySet.get(); }

THolidays& EnsureHolidaySet() {
    if (!holidaySet) holidaySet = std::make_unique<THolidays>();
    return *holidaySet;
}

void FreeHolidaySet() { holidaySet.reset(); }

}  // namespace schedule
