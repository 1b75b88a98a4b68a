#include "schedule/dialogs/TemplateRows.h"

#include "schedule/dmSchedule.h"

namespace schedule {

namespace {

int Int(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsInteger(); }
std::string Text(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsString(); }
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
    shift.CostCenter = Text(table, "CostCenter");
    shift.Department = Text(table, "Department");
    shift.JobClass = Text(table, "JobClass");
    shift.PayCode = Text(table, "PayCode");
    shift.ZoneDifNo = Int(table, "ZoneDifNo");
    shift.StdStartMode = Int(table, "StdStartMode");
    shift.StdStartTime = Int(table, "StdStartTime");
    shift.StdEndMode = Int(table, "StdEndMode");
    shift.StdEndTime = Int(table, "StdEndTime");
    shift.BreakNo = Int(table, "BreakNo");
    shift.LunchStart1 = Int(table, "LunchStart1");
    shift.LunchEnd1 = Int(table, "LunchEnd1");
    shift.LunchStart2 = Int(table, "LunchStart2");
    shift.LunchEnd2 = Int(table, "LunchEnd2");
    shift.BreakStart1 = Int(table, "BreakStart1");
    shift.BreakEnd1 = Int(table, "BreakEnd1");
    shift.BreakStart2 = Int(table, "BreakStart2");
    shift.BreakEnd2 = Int(table, "BreakEnd2");
    shift.BreakStart3 = Int(table, "BreakStart3");
    shift.BreakEnd3 = Int(table, "BreakEnd3");
    shift.BreakStart4 = Int(table, "BreakStart4");
    shift.BreakEnd4 = Int(table, "BreakEnd4");
    shift.SchHour = Int(table, "SchHour");
    shift.LockInSchedule = Text(table, "LockInSchedule");
    return shift;
}

void StoreTemplate(db::TtbTable& table, const std::string& name, const TShiftRecord& shift) {
    SetText(table, "Abbrev", name.substr(0, kTemplateNameWidth));
    SetInt(table, "ShiftMode", 0);
    SetInt(table, "PeriodNo", 0);
    SetText(table, "CostCenter", shift.CostCenter);
    SetText(table, "Department", shift.Department);
    SetText(table, "JobClass", shift.JobClass);
    SetText(table, "PayCode", shift.PayCode);
    SetInt(table, "ZoneDifNo", shift.ZoneDifNo);
    SetInt(table, "StdStartMode", shift.StdStartMode);
    SetInt(table, "StdStartTime", shift.StdStartTime);
    SetInt(table, "StdEndMode", shift.StdEndMode);
    SetInt(table, "StdEndTime", shift.StdEndTime);
    SetInt(table, "BreakNo", shift.BreakNo);
    SetInt(table, "LunchStart1", shift.LunchStart1);
    SetInt(table, "LunchEnd1", shift.LunchEnd1);
    SetInt(table, "LunchStart2", shift.LunchStart2);
    SetInt(table, "LunchEnd2", shift.LunchEnd2);
    SetInt(table, "BreakStart1", shift.BreakStart1);
    SetInt(table, "BreakEnd1", shift.BreakEnd1);
    SetInt(table, "BreakStart2", shift.BreakStart2);
    SetInt(table, "BreakEnd2", shift.BreakEnd2);
    SetInt(table, "BreakStart3", shift.BreakStart3);
    SetInt(table, "BreakEnd3", shift.BreakEnd3);
    SetInt(table, "BreakStart4", shift.BreakStart4);
    SetInt(table, "BreakEnd4", shift.BreakEnd4);
    SetInt(table, "SchHour", shift.SchHour);
    SetText(table, "LockInSchedule", shift.LockInSchedule);
}

}  // namespace schedule
