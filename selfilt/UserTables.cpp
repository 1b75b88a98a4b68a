/*
 * Sets only the table's database, name and read-only flag; opening is left to the caller.
 */
#include "selfilt/UserTables.h"

#include "platform/db/TtbTable.h"

namespace selfilt {

void PrepareUserTable(db::TtbTable& table, const char* tableName) {
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName(tableName);
    table.SetReadOnly(true);
}

}  // namespace selfilt
