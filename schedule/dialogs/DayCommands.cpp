/*
 * Turns one day into the states the grid commands need: cleared, cut, template-made or
 * pay-code-applied, plus the clipboard's copies. Each shift change reads a shift with GetShift,
 * changes the copy and writes it back with SetShift at index 0 or 1.
 */
#include "schedule/dialogs/DayCommands.h"

namespace schedule {

TShiftRecord ClearedShift(const TShiftRecord& shift) {
    TShiftRecord cleared = shift;
    cleared.PayCode = "";
    cleared.ZoneDifNo = cleared.StdStartMode = cleared.StdStartTime = cleared.StdEndMode = cleared.StdEndTime = -1;
    cleared.BreakNo = cleared.LunchStart1 = cleared.LunchEnd1 = cleared.LunchStart2 = cleared.LunchEnd2 = -1;
    cleared.BreakStart1 = cleared.BreakEnd1 = cleared.BreakStart2 = cleared.BreakEnd2 = -1;
    cleared.BreakStart3 = cleared.BreakEnd3 = cleared.SchHour = -1;
    // Only these two fields become 0 rather than -1; every field not named keeps the source's
    // value.
    cleared.BreakStart4 = cleared.BreakEnd4 = 0;
    return cleared;
}

TShiftRecord CutShift(const TShiftRecord& shift) {
    // The record starts from its defaults, so nothing but the key survives from the source.
    TShiftRecord cut;
    cut.EmpNo = shift.EmpNo;
    cut.SchDate = shift.SchDate;
    cut.StdStartTime = cut.StdEndTime = -1;
    return cut;
}

void DeleteShifts(TSchedule& day, TShiftsToDelete which) {
    day.ClearEntries();
    TShiftRecord shift;
    // Shift one is cleared for One and Both, and shift two for Two and Both.
    if (which != TShiftsToDelete::Two) {
        day.GetShift(shift, 0);
        day.SetShift(ClearedShift(shift), 0);
    }
    if (which != TShiftsToDelete::One) {
        day.GetShift(shift, 1);
        day.SetShift(ClearedShift(shift), 1);
    }
}

void ClearDay(TSchedule& day) {
    day.ClearEntries();
    for (int index = 0; index <= 1; ++index) {
        TShiftRecord shift;
        day.GetShift(shift, index);
        // The key comes from the day itself, not from the stored shift.
        shift.EmpNo = day.EmpNo();
        shift.SchDate = day.SchDate();
        day.SetShift(ClearedShift(shift), index);
    }
}

void CutDay(TSchedule& day) {
    day.ClearEntries();
    for (int index = 0; index <= 1; ++index) {
        TShiftRecord shift;
        day.GetShift(shift, index);
        day.SetShift(CutShift(shift), index);
    }
}

TSchedule CopyOfDay(const TSchedule& day) {
    TSchedule copy(day.EmpNo(), day.SchDate());
    copy.CopyFrom(day);
    return copy;
}

void ApplyEntry(TSchedule& day, const TPayCodeEntry& entry) {
    int matches = 0;
    for (int i = 0; i < day.EntryCount(); ++i) {
        TPayCodeEntry stored;
        day.GetEntry(stored, i);
        if (stored.PayCode == entry.PayCode) ++matches;
    }
    if (matches == 0) {
        day.AddEntry(entry);
        return;
    }
    // Matches are counted before any change, so the remove-and-append runs once for each entry
    // that had the pay code.
    for (int n = 0; n < matches; ++n) {
        day.RemoveEntry(entry.PayCode);
        day.AddEntry(entry);
    }
}

TSchedule TemplateDay(const std::string& empNo, rtl::TDateTime date, const TShiftRecord& templateShift) {
    TShiftRecord one = templateShift;
    one.LockInSchedule = "";
    one.EmpNo = "";
    one.SchDate = 0;
    one.ShiftMode = 0;
    one.PeriodNo = 0;
    TSchedule day(empNo, date);
    day.SetShift(one, 0);
    // Shift two is cleared from the already stripped template, so it keeps the template's
    // organisation codes.
    day.SetShift(ClearedShift(one), 1);
    return day;
}

}  // namespace schedule
