// The holidays of the pay classes (PAY_CLASS Holiday1..20 with their pay codes), read once into an
// ordered set that answers whether a date is a holiday for a pay class without touching the database.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/rtl/DateTime.h"
#include "schedule/ShortText.h"

namespace schedule {

struct THolidayRecord {
    ShortText<3> PayClass;
    rtl::TDateTime HolDate = 0;
    ShortText<3> PayCode;
    int ZoneCode = 0;
    int PayHours = 0;  // minutes

    friend bool operator==(const THolidayRecord&, const THolidayRecord&) = default;
};

class THolidays {
public:
    // Reads every row of the data module's PAY_CLASS table (Create).
    THolidays();

    // The holiday of the first three characters of payClass (without regard to case) on exactly date.
    bool Find(const std::string& payClass, rtl::TDateTime date, THolidayRecord& holiday) const;
    int Count() const { return static_cast<int>(set_.size()); }

private:
    // Pay class in capitals, date.
    using Key = std::pair<std::string, rtl::TDateTime>;
    // A record whose pay class and date the set already holds is not inserted; false then.
    bool Insert(const THolidayRecord& holiday);

    std::map<Key, THolidayRecord> set_;
};

// The program's one holiday set: built by the first loaded day that finds it missing and kept until the
// program ends (holidays entered meanwhile show after a restart).
THolidays* HolidaySet();
// Builds the set from PAY_CLASS unless it exists; an error leaves no set behind.
THolidays& EnsureHolidaySet();
// Frees the set at the end of the program (and between tests).
void FreeHolidaySet();

}  // namespace schedule
