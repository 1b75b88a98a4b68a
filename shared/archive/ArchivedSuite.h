// Whether the suite works on a restored archive instead of its live data. The database maintenance program
// marks the switch in three places (ODBC.INI naming the restored folder, VM7740.INI [Current Process]
// "Restored Data", HORALIS.INI [Archive Stauts] "IsArchived"); any one of them is enough here, so that a switch
// killed part-way, which Unarchive finishes, also counts. Unattended jobs that write (the accrual
// recalculation, the poller's scheduled runs, the scheduled backup) refuse while it holds, and the table
// viewer neither edits nor imports: on an archive they would write into the copy, or take the copy for the
// live data.
#pragma once

#include <optional>
#include <string>

namespace shared {

// nullopt on the live data; else one line that says so, naming the folder the suite works on and the mark
// found, e.g. "the suite works on a restored archive in C:\RESTORED (HORALIS.INI [Archive Stauts] IsArchived
// is 1)".
std::optional<std::string> RestoredArchiveInUse();

// The line a job refuses with: the reason above, what was not done, and how to go back.
std::string ArchiveRefusal(const std::string& reason, const std::string& notDone);

}  // namespace shared
