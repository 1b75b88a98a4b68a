// What the pay-code dialog does to a day's entries in its Add and Modify modes.
#pragma once

#include <string>

#include "schedule/Schedule.h"

namespace schedule {

// True when an entry of the day has the pay code, both compared after trimming.
bool DayHasPayCode(const TSchedule& day, const std::string& payCode);

// Modify: the first entry whose trimmed pay code equals the new entry's trimmed one is removed (by that
// trimmed pay code) and the new entry appended at the end. False, and the day unchanged, when no entry
// matches.
bool ReplacePayCodeEntry(TSchedule& day, const TPayCodeEntry& entry);

inline constexpr const char* kPayCodeExists = "Error: The specified paycode already exits!";

}  // namespace schedule
