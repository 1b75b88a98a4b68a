// Writing the schedule grid's changed days back: the shift rows (SCH_INDIVIDUAL), the pay-code rows
// (SCH_ADVANCE) and the calculation points (DLY_CALCPOINT) that ask the outside recalculation program to
// recalculate the employee-day. Works on the data module's tables; no widgets.
#pragma once

namespace schedule {

class TDaySet;
class TSchedule;

// Writes every day that carries the modified mark or the removed mark (a block cut), in the set's order,
// each day in one transaction of the database: a removed day's stored shifts are deleted, then the day's
// pay-code rows are replaced by its entries, each shift row is deleted and written again when the shift
// has a pay code or a zone, and the day's calculation points are added. Marks stay as they are (the caller
// resets them once the recalculation is requested). Answers the number of days written.
int WriteChangedDays(const TDaySet& days);

// Adds the calculation points (ShiftMode 0 and 1) of the day unless the employee-day has one already.
// Opens and closes DLY_CALCPOINT.
void AddCalcPoints(const TSchedule& day);

// Resets both marks of every day.
void ResetDayMarks(const TDaySet& days);

}  // namespace schedule
