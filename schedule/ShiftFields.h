// The shift fields that a day's schedule row (SCH_INDIVIDUAL) and a template row (SCH_TEMPLATE) share, read
// from and written to the table's current row in one place. Keys (employee, date, shift mode, period,
// template number and name) stay with the callers, since the two tables key their rows differently.
#pragma once

#include "schedule/ShiftRecord.h"

namespace db {
class TtbTable;
}

namespace schedule {

// Copies the shared fields of the current row into `shift`; the key fields of `shift` are left alone.
void ReadShiftFields(const db::TtbTable& table, TShiftRecord& shift);

// Assigns the shared fields of the row being edited or inserted from `shift`.
void WriteShiftFields(db::TtbTable& table, const TShiftRecord& shift);

}  // namespace schedule
