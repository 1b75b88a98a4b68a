/*
 * Holds one employee's schedule for one day: two shift slots, a list of pay-code entries and the
 * employee's pay class. CreateLoaded fills them from the data module's tables, seeking the first
 * row at or after a key and checking that it really matches. FromStored builds a day from values
 * already in hand without reading any table. Setters mark the day modified, and holiday questions
 * go to the shared holiday set.
 */
#include "schedule/Schedule.h"

#include <cmath>

#include "platform/db/TtbTable.h"
#include "schedule/dmSchedule.h"
#include "schedule/FieldText.h"
#include "schedule/ShiftFields.h"

namespace schedule {

namespace {

void CheckShiftIndex(int shiftIndex) {
    if (shiftIndex != 0 && shiftIndex != 1) throw EScheduleException("Invalid shift index");
}

}  // namespace

TSchedule::TSchedule(const std::string& empNo, rtl::TDateTime date) {
    // !(date > 0) also rejects NaN; truncation drops the time of day, so 3.75 becomes 3.0 and
    // matches stored dates and holiday keys.
    if (empNo.empty() || !(date > 0)) throw EScheduleException("Invalid parameters!");
    empNo_ = empNo;
    schDate_ = std::trunc(date);
}

TSchedule TSchedule::CreateLoaded(const std::string& empNo, rtl::TDateTime date) {
    // The holiday set is built before the arguments are checked, so a call with bad arguments can
    // still build it.
    if (dmSchedule) EnsureHolidaySet();
    if (empNo.empty() || !(date > 0)) throw EScheduleException("Invalid parameters!");
    if (!dmSchedule) throw EScheduleException("Data module no assigned!");
    TSchedule day(empNo, date);
    day.LoadShift(0, day.shifts_[0]);
    day.LoadShift(1, day.shifts_[1]);
    day.LoadEntries();
    day.payClass_ = LookupPayClass(empNo);
    // A freshly loaded day counts as unchanged and present.
    day.modified_ = false;
    day.removed_ = false;
    return day;
}

TSchedule TSchedule::FromStored(const std::string& empNo, rtl::TDateTime date, const std::string& payClass,
                                const TShiftRecord& shiftOne, const TShiftRecord& shiftTwo,
                                std::vector<TPayCodeEntry> entries) {
    TSchedule day(empNo, date);
    day.shifts_[0] = shiftOne;
    day.shifts_[1] = shiftTwo;
    day.entries_ = std::move(entries);
    day.payClass_ = payClass;
    return day;
}

void TSchedule::GetShift(TShiftRecord& shift, int shiftIndex) const {
    CheckShiftIndex(shiftIndex);
    shift = shifts_[shiftIndex];
}

void TSchedule::SetShift(const TShiftRecord& shift, int shiftIndex) {
    CheckShiftIndex(shiftIndex);
    shifts_[shiftIndex] = shift;
    modified_ = true;
}

void TSchedule::GetEntry(TPayCodeEntry& entry, int index) const {
    if (index < 0 || index >= EntryCount()) {
        // The out entry is reset before the throw, so a caller that catches the error holds no
        // stale values.
        entry = TPayCodeEntry{};
        throw EScheduleException("ERROR: Invalid index into PayCodes TStList");
    }
    entry = entries_[index];
}

void TSchedule::AddEntry(const TPayCodeEntry& entry) {
    entries_.push_back(entry);
    modified_ = true;
}

void TSchedule::RemoveEntry(const std::string& payCode) {
    // Only the first entry whose pay code matches is removed; with no match the day stays
    // unmodified.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->PayCode.Str() == payCode) {
            entries_.erase(it);
            modified_ = true;
            return;
        }
    }
}

bool TSchedule::FindHoliday(THolidayRecord& holiday) const {
    const THolidays* holidays = HolidaySet();
    return holidays && holidays->Find(payClass_, schDate_, holiday);
}

bool TSchedule::IsMultiple() const {
    THolidayRecord holiday;
    // Counts three kinds of content: a holiday, any pay-code entry, and a shift in either slot. A
    // holiday plus one entry and no shift gives 2, so the day is multiple; one shift alone gives
    // 1.
    const int count = (FindHoliday(holiday) ? 1 : 0) + (EntryCount() > 0 ? 1 : 0) +
                      (shifts_[0].HasShift() || shifts_[1].HasShift() ? 1 : 0);
    return count >= 2;
}

void TSchedule::CopyFrom(const TSchedule& source) {
    payClass_ = source.payClass_;
    entries_ = source.entries_;
    shifts_ = source.shifts_;
    // Copied shifts are re-stamped with this day's employee and date; entries are copied
    // unchanged.
    for (TShiftRecord& shift : shifts_) {
        shift.EmpNo = empNo_;
        shift.SchDate = schDate_;
    }
    modified_ = true;
    removed_ = false;
}

bool TSchedule::LoadShift(int shiftMode, TShiftRecord& shift) const {
    db::TtbTable& table = dmSchedule->tblIndvSch;
    // The seek may land on the next key, so employee, date and mode are each compared; any
    // mismatch leaves the slot empty.
    if (!PositionAtOrAfter(table, {empNo_, schDate_, shiftMode}) || Text(table, "EmpNo") != empNo_ ||
        table.FieldByName("SchDate")->AsDateTime() != schDate_ || Int(table, "ShiftMode") != shiftMode) {
        shift = TShiftRecord::Empty();
        return false;
    }
    shift.EmpNo = empNo_;
    shift.SchDate = schDate_;
    shift.ShiftMode = Int(table, "ShiftMode");
    shift.PeriodNo = Int(table, "PeriodNo");
    ReadShiftFields(table, shift);
    return true;
}

bool TSchedule::LoadEntries() {
    entries_.clear();
    db::TtbTable& table = dmSchedule->tblAdvSch;
    if (!PositionAtOrAfter(table, {empNo_, schDate_})) return false;
    // Rows are read in key order while employee and date still match; false means none matched.
    while (!table.Eof() && Text(table, "EmpNo") == empNo_ && table.FieldByName("AdvDate")->AsDateTime() == schDate_) {
        TPayCodeEntry entry;
        entry.PayCode = Text(table, "PayCode");
        entry.ZoneCode = Int(table, "ZoneCode");
        entry.PayHour = Int(table, "PayHour");
        entry.PayMode = Int(table, "PayMode");
        entry.PayDate = table.FieldByName("PayDate")->AsDateTime();
        entries_.push_back(entry);
        table.Next();
    }
    return !entries_.empty();
}

std::string TSchedule::LookupPayClass(const std::string& empNo) {
    db::TtbTable& table = dmSchedule->tblEmpMaster;
    // An employee missing from the master file yields an empty pay class.
    if (!PositionAtOrAfter(table, {empNo}) || Text(table, "EmpNo") != empNo) return {};
    return Text(table, "PayClass");
}

}  // namespace schedule
