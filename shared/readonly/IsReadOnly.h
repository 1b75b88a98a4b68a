// The suite's shared rights check: may the logged-in user only read in a given program? Reads the user
// from HORALIS.INI [Log In] "User ID", the data directory from ODBC.INI, and the rights from the user
// table (f_sysacs.btr) and the access-level table (f_acslvl.btr) of that directory, opened by path
// through the database alias "Time & Attendance". Keeps no state between calls.
#pragma once

#include <string>

namespace shared {

// The data directory the check reads when ODBC.INI names none.
inline constexpr const char* kDefaultDataDirectory = "C:\\APPS\\HORALIS";

// True when the user may only read in programNo (the program's file name without extension, in capitals,
// as ACCESS_LEVEL holds it). Read-only when the user or the program has no row, and when the user's access
// level lies outside 1..31, whose levels map on the 31 usable bits of the program's read-only mask;
// otherwise bit (level - 1) of the program's LevelRed decides. Raises the data layer's error when a table
// cannot be opened. The password is not read: the suite's main program checks it at login.
bool IsReadOnly(const std::string& programNo);

}  // namespace shared
