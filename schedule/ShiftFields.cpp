/*
 * Copies the shift fields that both row kinds share between the table's current row and a
 * TShiftRecord, by field name. The nineteen integer fields are listed once in kIntFields. The
 * reader and the writer walk that same list, so the fields read and the fields written stay the
 * same set. The five text fields are handled by hand around the list.
 */
#include "schedule/ShiftFields.h"

#include "platform/db/TtbTable.h"

namespace schedule {
namespace {

// Each integer field of the row with the member that holds it.
struct IntField {
    const char* name;
    // Pointer to the int member that the field of this name fills; each loop applies it to the
    // given record with .*.
    int TShiftRecord::*member;
};

// Adding an integer column to the shared row means one entry here, and it is then both read and
// written.
constexpr IntField kIntFields[] = {
    {"ZoneDifNo", &TShiftRecord::ZoneDifNo},     {"StdStartMode", &TShiftRecord::StdStartMode},
    {"StdStartTime", &TShiftRecord::StdStartTime}, {"StdEndMode", &TShiftRecord::StdEndMode},
    {"StdEndTime", &TShiftRecord::StdEndTime},   {"BreakNo", &TShiftRecord::BreakNo},
    {"LunchStart1", &TShiftRecord::LunchStart1}, {"LunchEnd1", &TShiftRecord::LunchEnd1},
    {"LunchStart2", &TShiftRecord::LunchStart2}, {"LunchEnd2", &TShiftRecord::LunchEnd2},
    {"BreakStart1", &TShiftRecord::BreakStart1}, {"BreakEnd1", &TShiftRecord::BreakEnd1},
    {"BreakStart2", &TShiftRecord::BreakStart2}, {"BreakEnd2", &TShiftRecord::BreakEnd2},
    {"BreakStart3", &TShiftRecord::BreakStart3}, {"BreakEnd3", &TShiftRecord::BreakEnd3},
    {"BreakStart4", &TShiftRecord::BreakStart4}, {"BreakEnd4", &TShiftRecord::BreakEnd4},
    {"SchHour", &TShiftRecord::SchHour},
};

}  // namespace

void ReadShiftFields(const db::TtbTable& table, TShiftRecord& shift) {
    // Each text goes through ShortText's constructor, so a stored text longer than the record's
    // capacity is cut here.
    shift.CostCenter = table.FieldByName("CostCenter")->AsString();
    shift.Department = table.FieldByName("Department")->AsString();
    shift.JobClass = table.FieldByName("JobClass")->AsString();
    shift.PayCode = table.FieldByName("PayCode")->AsString();
    for (const IntField& f : kIntFields) shift.*f.member = table.FieldByName(f.name)->AsInteger();
    shift.LockInSchedule = table.FieldByName("LockInSchedule")->AsString();
}

void WriteShiftFields(db::TtbTable& table, const TShiftRecord& shift) {
    table.FieldByName("CostCenter")->SetAsString(shift.CostCenter);
    table.FieldByName("Department")->SetAsString(shift.Department);
    table.FieldByName("JobClass")->SetAsString(shift.JobClass);
    table.FieldByName("PayCode")->SetAsString(shift.PayCode);
    for (const IntField& f : kIntFields) table.FieldByName(f.name)->SetAsInteger(shift.*f.member);
    table.FieldByName("LockInSchedule")->SetAsString(shift.LockInSchedule);
}

}  // namespace schedule
