// The rows of a table as the texts of some of its fields, for comparing work tables in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

namespace accruals::testing {

using TextRows = std::vector<std::vector<std::string>>;

// Every row of `table` from the first, as the texts of `fields`.
inline TextRows ReadRows(db::TtbTable& table, const std::vector<std::string>& fields) {
    TextRows rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<std::string> row;
        for (const std::string& f : fields) row.push_back(table.FieldByName(f)->AsString());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace accruals::testing
