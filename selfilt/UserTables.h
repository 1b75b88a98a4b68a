// The two user-defined tables of the suite database, as the editor and the library open them: read-only,
// by logical name.
#pragma once

namespace db {
class TtbTable;
}

namespace selfilt {

inline constexpr const char* kUserDefinedNames = "USER_DEFINED_NAMES";
inline constexpr const char* kUserDefinedFields = "USER_DEFINED_FIELDS";

// Points table at tableName of the database "Time & Attendance", read-only; it is opened by the caller.
void PrepareUserTable(db::TtbTable& table, const char* tableName);

}  // namespace selfilt
