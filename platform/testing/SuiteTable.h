// A table of the installation's database ("Time & Attendance") in a cursor of its own, for tests that read or
// change what the programs left: open on `index` (its first when empty).
#pragma once

#include <memory>

#include "platform/db/TtbTable.h"

namespace testsupport {

inline std::unique_ptr<db::TtbTable> OpenSuiteTable(const char* name, const char* index = "") {
    auto table = std::make_unique<db::TtbTable>();
    table->SetDatabaseName("Time & Attendance");
    table->SetTableName(name);
    if (*index) table->SetIndexName(index);
    table->Open();
    return table;
}

}  // namespace testsupport
