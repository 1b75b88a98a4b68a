// A small database for the layer's tests and benchmark: the alias "Time & Attendance" pointing at
// C:\APPS\HORALIS under the current installation root, with a dictionary written by the writer.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TableLayout.h"

namespace db::testing {

inline constexpr const char* kAlias = "Time & Attendance";
inline constexpr const char* kFolder = "C:\\APPS\\HORALIS";

// EMP_MASTER (indexes 0 EmpNo, 3 LstName with duplicates), DLY_HOUR (0 EmpNo+CalcDate+PayCode+SerialNo,
// 10 PayCode+EmpNo), PROFILE_NAME (1 AppId+UserId+RepName), ACCRUAL_EMP (c:\horalis\f_acremp.btr),
// LOCK IN SCHEDULE, USER_DEFINED_FIELDS ("Employee Number"), ACCRUAL_OPTIONS (autoincrement id),
// SYS_CONFIG (no index).
std::vector<TableLayout> TestLayouts();

// Writes the alias and the dictionary with empty data files.
void CreateTestDatabase();

}  // namespace db::testing
