// The schedule editor's data module: every table component its windows share, on the database alias
// "Time & Attendance" and each table's primary index. The program has one instance, reached through
// dmSchedule by the day model, the holiday set, the sort engine and the grid.
#pragma once

#include "platform/db/TtbTable.h"

namespace schedule {

class TdmSchedule {
public:
    // Opens the ten tables that stay open for the module's life (dmScheduleCreate); raises the data
    // layer's error when one cannot be opened, with the ones opened before closed again.
    TdmSchedule();
    // Closes them (dmScheduleDestroy).
    ~TdmSchedule();
    TdmSchedule(const TdmSchedule&) = delete;
    TdmSchedule& operator=(const TdmSchedule&) = delete;

    // Open from creation to destruction.
    db::TtbTable tblIndvSch;      // SCH_INDIVIDUAL
    db::TtbTable tblAdvSch;       // SCH_ADVANCE
    db::TtbTable tblEmpMaster;    // EMP_MASTER
    db::TtbTable tblPayCode;      // PAY_CODE
    db::TtbTable tblPayClass;     // PAY_CLASS
    db::TtbTable tblCostCenter;   // CST_CENTER
    db::TtbTable tblDepartment;   // DEPARTMENT
    db::TtbTable tblJobClass;     // JOB_CLASS
    db::TtbTable tblAccessLevel;  // ACCESS_LEVEL
    db::TtbTable tblSysAccess;    // SYS_ACCESS
    // Opened and closed by their users.
    db::TtbTable tblTemplates;  // SCH_TEMPLATE (template commands)
    db::TtbTable tblUDF;        // USER_DEFINED_FIELDS (sort engine)
    db::TtbTable tblCalcPoint;  // DLY_CALCPOINT (save)

private:
    void dmScheduleCreate();
    void dmScheduleDestroy();
};

// The program's data module while one exists; null otherwise.
extern TdmSchedule* dmSchedule;

// Positions table, on its current index, at the first row whose key is at or after values; false at the
// end of the table. The caller then accepts the row only when its key fields equal the searched values.
bool PositionAtOrAfter(db::TtbTable& table, const std::vector<db::Variant>& values);

}  // namespace schedule
