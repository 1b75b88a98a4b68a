// What the schedule grid's editing commands do to one day object: delete shifts, cut, apply a pay-code
// entry or a template, and the copies the grid's clipboard holds. The grid decides which days; these
// functions change days in memory only, and the save writes them.
#pragma once

#include "schedule/Schedule.h"

namespace schedule {

// The cleared shift: no pay code; zone, modes, times, break rule, the ten lunch and flex-break values and
// the scheduled minutes -1; both grace values 0; key, shift number, period, organisation codes and lock-in
// schedule as they were. The save stores no such shift.
TShiftRecord ClearedShift(const TShiftRecord& shift);
// The cut shift: every field 0 or empty except the key (kept) and the start and end (-1).
TShiftRecord CutShift(const TShiftRecord& shift);

enum class TShiftsToDelete { One, Two, Both };
// Delete on the active cell: every entry removed, then the chosen shifts cleared (the day is modified).
void DeleteShifts(TSchedule& day, TShiftsToDelete which);
// Delete on a selected cell: every entry removed, the day's key stamped into both shifts, both cleared.
void ClearDay(TSchedule& day);
// Cut: every entry removed and both shifts replaced by cut shifts (the day is modified).
void CutDay(TSchedule& day);

// A copy of a day under its own key (pay class, entries, both shifts), as the clipboard holds it.
TSchedule CopyOfDay(const TSchedule& day);

// A pay-code entry applied to a day of a selection: a day without entries gets it appended; otherwise every
// entry of the same pay code (exactly) takes its zone, hours, mode and date and moves to the end; a day
// without that pay code gets it appended.
void ApplyEntry(TSchedule& day, const TPayCodeEntry& entry);

// The day a template gives: shift one the template shift (no lock-in schedule, no key, shift number and
// period 0), shift two its cleared shift, no entries, no pay class; a key-only day of empNo and date.
TSchedule TemplateDay(const std::string& empNo, rtl::TDateTime date, const TShiftRecord& templateShift);

}  // namespace schedule
