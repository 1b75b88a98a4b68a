// Table helpers of the accrual manager: copying the rows a filter selects back into their table with one
// field changed, and the distinct values of a field over the rows a table shows.
#pragma once

#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace accruals {

// Appends to `table` a copy of every row that `filter` selects, with the field named `fieldName` (spelled
// exactly) set to `newValue`; the table's own filter comes back afterwards. A table of more than 51 fields
// is refused with an error box naming its count less one; any other failure shows an error box naming
// `table` and `otherTable` and keeps the rows appended so far. Reports in message boxes, never raises.
void CopyFilteredRecords(db::TtbTable& table, db::TtbTable& otherTable, const std::string& filter,
                         const std::string& fieldName, const std::string& newValue);

// The distinct texts of `fieldName` over the rows `table` shows, sorted without regard to case (duplicates
// compared the same way dropped); opens the table when closed and leaves it after its last row.
void GetFieldValues(db::TtbTable& table, std::vector<std::string>& list, const std::string& fieldName);

}  // namespace accruals
