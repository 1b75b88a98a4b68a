// Rows of SCH_TEMPLATE, the schedule templates: one shift without employee and date, named by its
// 10-character Abbrev and numbered by TempNo, which the table assigns to an appended row.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TtbTable.h"
#include "schedule/ShiftRecord.h"

namespace schedule {

struct TTemplateListRow {
    std::string Abbrev;
    int StdStartTime = 0;
    int StdEndTime = 0;
    int TempNo = 0;
};

// Binds table to SCH_TEMPLATE of "Time & Attendance" on index " 0 - TempNo" (closed).
void BindTemplateTable(db::TtbTable& table);
// Opens the table, reads every row in table order and closes it.
std::vector<TTemplateListRow> ReadTemplateRows(db::TtbTable& table);
// On the open table: positions at the first row whose TempNo is at least tempNo; true when that row's
// TempNo equals it.
bool LocateTemplate(db::TtbTable& table, int tempNo);
// On the open table: reads from the first row to the first whose Abbrev equals the name as it would be
// stored (cut to the field's 10 characters), so that a longer name finds the row it would overwrite.
bool LocateTemplateByName(db::TtbTable& table, const std::string& name);
// The current row's shift: a zero record with the template's shift fields, ShiftMode and PeriodNo 0.
TShiftRecord TemplateShift(const db::TtbTable& table);
// Puts the name (cut to 10) and the shift into the row being edited or appended: ShiftMode and PeriodNo
// 0, TempNo left to the table.
void StoreTemplate(db::TtbTable& table, const std::string& name, const TShiftRecord& shift);

inline constexpr std::size_t kTemplateNameWidth = 10;

}  // namespace schedule
