// The schedule editor's rights rule: whether the logged-in user may only read in this program, from the
// user's access level (SYS_ACCESS) and the program's read-only mask (ACCESS_LEVEL).
#pragma once

#include <string>

namespace schedule {

// True (read-only) unless the user has a SYS_ACCESS row, the program has an ACCESS_LEVEL row (program
// numbers compared in capitals), the level lies in 1..31 and the level's bit of LevelRed is clear. An
// empty user id is read-only. Reads the data module's tables.
bool CheckUserRights(const std::string& encryptedUserId, const std::string& programName);

// The program number of a program file: its name without folder and extension ("/x/VM3370" -> "VM3370").
std::string ProgramNumberOf(const std::string& programPath);

}  // namespace schedule
