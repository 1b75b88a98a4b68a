// Opening a suite table through the database alias, as every reader of the selection dialogs does.
#pragma once

#include <memory>
#include <string>

#include "platform/db/TtbTable.h"

namespace selection {

inline constexpr const char* kSuiteDatabase = "Time & Attendance";

// Opens the table by logical name with the given index; raises the data layer's error.
std::unique_ptr<db::TtbTable> OpenSuiteTable(const std::string& tableName, const std::string& indexName = "",
                                             const std::string& databaseName = kSuiteDatabase);

}  // namespace selection
