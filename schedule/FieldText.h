// A field of the table's current row as text or as a number, as the schedule's readers compare and copy them.
#pragma once

#include <string>

#include "platform/db/TtbTable.h"

namespace schedule {

inline std::string Text(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsString(); }
inline int Int(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsInteger(); }

}  // namespace schedule
