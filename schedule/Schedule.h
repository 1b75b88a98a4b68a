// One employee on one date: the day's two shifts (SCH_INDIVIDUAL), its pay-code entries (SCH_ADVANCE),
// the employee's pay class (for the holiday lookup) and the two marks that tell the save what to do.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "schedule/Holidays.h"
#include "schedule/PayCodeEntry.h"
#include "schedule/ShiftRecord.h"

namespace schedule {

class EScheduleException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TSchedule {
public:
    // Key-only day (Create): both shift records entirely zero, no entries, no pay class, no database
    // access. Raises "Invalid parameters!" for an empty employee number or a date not above 0.
    TSchedule(const std::string& empNo, rtl::TDateTime date);
    // Loaded day (CreateLoaded): the stored shifts and entries of the employee on the whole day of date,
    // and the employee's pay class; builds the holiday set first when it is missing.
    static TSchedule CreateLoaded(const std::string& empNo, rtl::TDateTime date);
    // A loaded day from rows read already (the grid reads an employee's whole range in one walk): the same
    // day CreateLoaded builds from those rows, without marks.
    static TSchedule FromStored(const std::string& empNo, rtl::TDateTime date, const std::string& payClass,
                                const TShiftRecord& shiftOne, const TShiftRecord& shiftTwo,
                                std::vector<TPayCodeEntry> entries);
    virtual ~TSchedule() = default;
    TSchedule(const TSchedule&) = default;
    TSchedule& operator=(const TSchedule&) = default;
    TSchedule(TSchedule&&) = default;
    TSchedule& operator=(TSchedule&&) = default;

    const std::string& EmpNo() const { return empNo_; }
    rtl::TDateTime SchDate() const { return schDate_; }
    // Replace the key as given: no validation, no cut, no mark.
    void SetEmpNo(const std::string& empNo) { empNo_ = empNo; }
    void SetSchDate(rtl::TDateTime date) { schDate_ = date; }
    const std::string& PayClass() const { return payClass_; }

    void GetShift(TShiftRecord& shift, int shiftIndex) const;
    void SetShift(const TShiftRecord& shift, int shiftIndex);

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // Index from 0; outside the entries the entry is zeroed and "ERROR: Invalid index into PayCodes
    // TStList" raised.
    void GetEntry(TPayCodeEntry& entry, int index) const;
    void AddEntry(const TPayCodeEntry& entry);
    // Removes the first entry whose pay code equals payCode exactly (letter case counts).
    void RemoveEntry(const std::string& payCode);
    // Removes every entry without marking the day.
    void ClearEntries() { entries_.clear(); }

    bool Modified() const { return modified_; }
    void ClearModified() { modified_ = false; }
    bool Removed() const { return removed_; }
    void SetRemoved(bool value) { removed_ = value; }

    // The holiday of the day's pay class on its date, from the holiday set (none while it is missing).
    bool FindHoliday(THolidayRecord& holiday) const;
    // At least two of: a holiday, an entry, a shift.
    bool IsMultiple() const;
    // Makes this day a copy of source under this day's key; marked modified, not removed.
    void CopyFrom(const TSchedule& source);

    // The loaders of CreateLoaded, on the data module's tables.
    bool LoadShift(int shiftMode, TShiftRecord& shift) const;
    bool LoadEntries();
    static std::string LookupPayClass(const std::string& empNo);

private:
    std::string empNo_;
    rtl::TDateTime schDate_ = 0;
    std::string payClass_;
    std::vector<TPayCodeEntry> entries_;
    std::array<TShiftRecord, 2> shifts_{};
    bool modified_ = false;
    bool removed_ = false;
};

}  // namespace schedule
