/*
 * Writes the grid's changed days to the data module's shift, pay-code and calculation-point
 * tables. WriteChangedDays picks each marked day and runs WriteDay inside a transaction of its
 * own. WriteDay deletes a cut day's stored shifts, replaces its pay-code rows, rewrites both shift
 * rows, and finally calls AddCalcPoints. ResetDayMarks clears the marks that decide which days
 * WriteChangedDays writes.
 */
#include "schedule/grid/ScheduleSaver.h"

#include "platform/db/TableCloser.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "schedule/Schedule.h"
#include "schedule/dmSchedule.h"
#include "schedule/grid/DaySet.h"
#include "schedule/ShiftFields.h"

namespace schedule {

namespace {

void SetText(db::TtbTable& table, const char* field, const std::string& value) {
    table.FieldByName(field)->SetAsString(value);
}
void SetInt(db::TtbTable& table, const char* field, int value) { table.FieldByName(field)->SetAsInteger(value); }
void SetDate(db::TtbTable& table, const char* field, rtl::TDateTime value) {
    table.FieldByName(field)->SetAsDateTime(value);
}

// Deletes the SCH_INDIVIDUAL row of exactly that key, when there is one.
void DeleteShiftRow(db::TtbTable& table, const std::string& empNo, rtl::TDateTime date, int shiftMode) {
    // Positioning lands on the first key at or after the given one, so each key field is compared
    // before deleting. A row with a different key is left in place.
    if (PositionAtOrAfter(table, {empNo, date, shiftMode}) && table.FieldByName("EmpNo")->AsString() == empNo &&
        table.FieldByName("SchDate")->AsDateTime() == date && table.FieldByName("ShiftMode")->AsInteger() == shiftMode)
        table.Delete();
}

void ReplaceEntries(db::TtbTable& table, const TSchedule& day) {
    // Every stored row of the employee and date is deleted before the day's entries are appended,
    // so entries the day no longer has disappear.
    if (PositionAtOrAfter(table, {day.EmpNo(), day.SchDate()})) {
        // There is no Next because Delete leaves the cursor on the following row. IsEmpty stops
        // the loop once the table has no rows left.
        while (!table.Eof() && !table.IsEmpty() && table.FieldByName("EmpNo")->AsString() == day.EmpNo() &&
               table.FieldByName("AdvDate")->AsDateTime() == day.SchDate())
            table.Delete();
    }
    for (int i = 0; i < day.EntryCount(); ++i) {
        TPayCodeEntry entry;
        day.GetEntry(entry, i);
        table.Append();
        SetText(table, "EmpNo", day.EmpNo());
        SetDate(table, "AdvDate", day.SchDate());
        SetText(table, "PayCode", entry.PayCode);
        SetInt(table, "ZoneCode", entry.ZoneCode);
        SetInt(table, "PayHour", entry.PayHour);
        SetInt(table, "PayMode", entry.PayMode);
        SetDate(table, "PayDate", entry.PayDate);
        table.Post();
    }
}

void WriteShift(db::TtbTable& table, const TShiftRecord& r, int shiftMode) {
    // The old row goes first, so a shift that is now cleared ends with no row at all.
    DeleteShiftRow(table, r.EmpNo, r.SchDate, shiftMode);
    // A shift without pay code and zone is a cleared or cut shift: it stays out of the table.
    if (rtl::Trim(r.PayCode).empty() && r.ZoneDifNo < 1) return;
    table.Append();
    SetText(table, "EmpNo", r.EmpNo);
    SetDate(table, "SchDate", r.SchDate);
    SetInt(table, "ShiftMode", shiftMode);
    SetInt(table, "PeriodNo", r.PeriodNo);
    WriteShiftFields(table, r);
    table.Post();
}

void WriteDay(TdmSchedule& dm, const TSchedule& day) {
    if (day.Removed()) {
        DeleteShiftRow(dm.tblIndvSch, day.EmpNo(), day.SchDate(), 0);
        DeleteShiftRow(dm.tblIndvSch, day.EmpNo(), day.SchDate(), 1);
    }
    ReplaceEntries(dm.tblAdvSch, day);
    // s is the shift mode: the day's shift 0 and shift 1 are written with ShiftMode 0 and 1.
    for (int s = 0; s <= 1; ++s) {
        TShiftRecord shift;
        day.GetShift(shift, s);
        WriteShift(dm.tblIndvSch, shift, s);
    }
    // Every written day gets its calculation points, including a day whose rows were all deleted.
    AddCalcPoints(day);
}

}  // namespace

void AddCalcPoints(const TSchedule& day) {
    db::TtbTable& table = dmSchedule->tblCalcPoint;
    table.Open();
    db::TableCloser closer{&table};
    // A row at or after (employee, date, 0) with the same employee and date means the points exist
    // already, so nothing is added.
    if (PositionAtOrAfter(table, {day.EmpNo(), day.SchDate(), 0}) &&
        table.FieldByName("EmpNo")->AsString() == day.EmpNo() &&
        table.FieldByName("CalcDate")->AsDateTime() == day.SchDate())
        return;
    for (int shiftMode = 0; shiftMode <= 1; ++shiftMode) {
        table.Append();
        SetText(table, "EmpNo", day.EmpNo());
        SetDate(table, "CalcDate", day.SchDate());
        SetInt(table, "ShiftMode", shiftMode);
        table.Post();
    }
}

int WriteChangedDays(const TDaySet& days) {
    TdmSchedule& dm = *dmSchedule;
    // database may be null, and days are then written without transactions.
    db::TtbDatabase* database = dm.tblIndvSch.Database();
    int written = 0;
    days.ForEach([&](TSchedule& day) {
        // Days with neither mark are skipped and not counted.
        if (!day.Modified() && !day.Removed()) return;
        // One transaction a day: a failure leaves that day as it was stored, never half written.
        if (database) database->StartTransaction();
        try {
            WriteDay(dm, day);
            if (database) database->Commit();
        } catch (...) {
            // Rolls back only if a transaction is still open. The exception is always rethrown, so
            // later days stay unwritten and no count is returned.
            if (database && database->InTransaction()) database->Rollback();
            throw;
        }
        ++written;
    });
    return written;
}

void ResetDayMarks(const TDaySet& days) {
    // ForEach hands out modifiable days even though the set is const, which lets the marks be
    // cleared here.
    days.ForEach([](TSchedule& day) {
        day.ClearModified();
        day.SetRemoved(false);
    });
}

}  // namespace schedule
