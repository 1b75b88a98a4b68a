/*
 * Creates the single schedule data module: binds each table component to its table name and
 * primary index on the shared database alias, opens the always-open tables, and publishes the
 * instance through dmSchedule only once all of that has succeeded. Destruction closes every table,
 * ignoring close errors, and clears the global only if it still points at this module.
 */
#include "schedule/dmSchedule.h"

#include <utility>

#include "platform/rtl/Exception.h"

namespace schedule {

TdmSchedule* dmSchedule = nullptr;

namespace {

constexpr const char* kDatabaseName = "Time & Attendance";

void Bind(db::TtbTable& table, const char* tableName, const char* indexName) {
    table.SetDatabaseName(kDatabaseName);
    table.SetTableName(tableName);
    table.SetIndexName(indexName);
}

}  // namespace

TdmSchedule::TdmSchedule() {
    // A second module is refused before anything is bound or opened, so the existing module's
    // tables are left alone.
    if (dmSchedule) throw rtl::Exception("The schedule data module exists already");
    Bind(tblIndvSch, "SCH_INDIVIDUAL", " 0 - EmpNo+SchDate+ShiftMode");
    Bind(tblAdvSch, "SCH_ADVANCE", " 0 - EmpNo+AdvDate");
    Bind(tblEmpMaster, "EMP_MASTER", " 0 - EmpNo");
    Bind(tblPayCode, "PAY_CODE", " 0 - OrderNo");
    Bind(tblPayClass, "PAY_CLASS", " 0 - PayClass");
    Bind(tblCostCenter, "CST_CENTER", " 0 - CostCenter");
    Bind(tblDepartment, "DEPARTMENT", " 0 - DeptNo");
    Bind(tblJobClass, "JOB_CLASS", " 0 - JobClass");
    Bind(tblAccessLevel, "ACCESS_LEVEL", " 0 - ProgramNo");
    Bind(tblSysAccess, "SYS_ACCESS", " 0 - UserId");
    Bind(tblTemplates, "SCH_TEMPLATE", " 0 - TempNo");
    Bind(tblUDF, "USER_DEFINED_FIELDS", " 0 - Employee Number");
    Bind(tblCalcPoint, "DLY_CALCPOINT", " 0 - EmpNo+CalcDate+ShiftMode");
    try {
        dmScheduleCreate();
    } catch (...) {
        // Closes whatever the loop opened before the failure and rethrows; dmSchedule stays null
        // because it is set only afterwards.
        dmScheduleDestroy();
        throw;
    }
    dmSchedule = this;
}

TdmSchedule::~TdmSchedule() {
    dmScheduleDestroy();
    if (dmSchedule == this) dmSchedule = nullptr;
}

void TdmSchedule::dmScheduleCreate() {
    for (db::TtbTable* table : {&tblIndvSch, &tblAdvSch, &tblEmpMaster, &tblPayCode, &tblPayClass, &tblCostCenter,
                                &tblDepartment, &tblJobClass, &tblAccessLevel, &tblSysAccess})
        table->Open();
}

void TdmSchedule::dmScheduleDestroy() {
    for (db::TtbTable* table :
         {&tblIndvSch, &tblAdvSch, &tblEmpMaster, &tblPayCode, &tblPayClass, &tblCostCenter, &tblDepartment,
          &tblJobClass, &tblAccessLevel, &tblSysAccess, &tblTemplates, &tblUDF, &tblCalcPoint}) {
        try {
            table->Close();
        } catch (const std::exception&) {
            // A close that fails leaves nothing to undo; the other tables still close.
        }
    }
}

bool PositionAtOrAfter(db::TtbTable& table, const std::vector<db::Variant>& values) {
    table.FindNearest(values);
    // An empty table and a search past the last key both give false; true does not mean the key
    // matched.
    return !table.Eof() && !table.IsEmpty();
}

}  // namespace schedule
