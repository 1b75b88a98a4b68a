/*
 * Maps SCH_TEMPLATE rows to and from shift records through a TtbTable. ReadTemplateRows opens and
 * closes the table itself. The locate, read and store functions work on a table the caller has
 * already opened: they move its cursor or write its current row. Shift fields pass through the
 * shared ReadShiftFields and WriteShiftFields.
 */
#include "schedule/dialogs/TemplateRows.h"

#include "schedule/dmSchedule.h"
#include "schedule/FieldText.h"
#include "schedule/ShiftFields.h"

namespace schedule {

namespace {

void SetInt(db::TtbTable& table, const char* field, int value) { table.FieldByName(field)->SetAsInteger(value); }
void SetText(db::TtbTable& table, const char* field, const std::string& value) {
    table.FieldByName(field)->SetAsString(value);
}

}  // namespace

void BindTemplateTable(db::TtbTable& table) {
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("SCH_TEMPLATE");
    table.SetIndexName(" 0 - TempNo");
}

std::vector<TTemplateListRow> ReadTemplateRows(db::TtbTable& table) {
    std::vector<TTemplateListRow> rows;
    table.Open();
    // Closes the table before passing on a failed read, so an error never leaves it open.
    try {
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(
                {Text(table, "Abbrev"), Int(table, "StdStartTime"), Int(table, "StdEndTime"), Int(table, "TempNo")});
    } catch (...) {
        table.Close();
        throw;
    }
    table.Close();
    return rows;
}

bool LocateTemplate(db::TtbTable& table, int tempNo) {
    // The seek can stop on a larger number: looking for 5 among rows 3 and 7 lands on 7 and
    // answers false, with the cursor left on that row.
    return PositionAtOrAfter(table, {tempNo}) && Int(table, "TempNo") == tempNo;
}

bool LocateTemplateByName(db::TtbTable& table, const std::string& name) {
    const std::string stored = name.substr(0, kTemplateNameWidth);
    for (table.First(); !table.Eof(); table.Next())
        if (Text(table, "Abbrev") == stored) return true;
    return false;
}

TShiftRecord TemplateShift(const db::TtbTable& table) {
    TShiftRecord shift;
    ReadShiftFields(table, shift);
    return shift;
}

void StoreTemplate(db::TtbTable& table, const std::string& name, const TShiftRecord& shift) {
    SetText(table, "Abbrev", name.substr(0, kTemplateNameWidth));
    SetInt(table, "ShiftMode", 0);
    SetInt(table, "PeriodNo", 0);
    WriteShiftFields(table, shift);
}

}  // namespace schedule
