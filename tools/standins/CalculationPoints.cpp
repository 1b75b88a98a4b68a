#include "tools/standins/CalculationPoints.h"

#include "platform/db/TtbTable.h"

namespace standins {

int RemoveCalculationPoints() {
    db::TtbTable points;
    points.SetDatabaseName("Time & Attendance");
    points.SetTableName("DLY_CALCPOINT");
    points.SetIndexName(" 0 - EmpNo+CalcDate+ShiftMode");
    points.Open();
    int removed = 0;
    points.First();
    // Delete leaves the cursor on the next row.
    while (!points.Eof()) {
        points.Delete();
        ++removed;
    }
    points.Close();
    return removed;
}

}  // namespace standins
