/*
 * Looks for the three marks of a restored archive in a fixed order and words both the finding and
 * the refusal line that jobs show.
 */
#include "shared/archive/ArchivedSuite.h"

#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"

namespace shared {
namespace {

constexpr const char* kOdbcSection = "Time & Attendance";

}  // namespace

std::optional<std::string> RestoredArchiveInUse() {
    const std::string dataDirectory = win::TIniFile("ODBC.INI").ReadString(kOdbcSection, "DataDirectory", "");
    const win::TIniFile own("VM7740.INI");
    const std::string restoredFolder = own.ReadString("Current Process", "Restored Folder", "");
    std::string mark;
    // Only the first mark found is named, checked in this order: the HORALIS.INI flag, the
    // VM7740.INI flag, then the folder comparison.
    if (win::TIniFile("HORALIS.INI").ReadInteger("Archive Stauts", "IsArchived", 0) != 0)
        mark = "HORALIS.INI [Archive Stauts] IsArchived is 1";
    else if (own.ReadBool("Current Process", "Restored Data", false))
        mark = "VM7740.INI [Current Process] Restored Data is 1";
    else if (win::SameFolderName(dataDirectory, restoredFolder))
        mark = "ODBC.INI DataDirectory names the restored folder of VM7740.INI";
    else
        return std::nullopt;
    // When ODBC.INI names no data directory, the folder recorded by VM7740.INI is named instead.
    return "the suite works on a restored archive in " + (dataDirectory.empty() ? restoredFolder : dataDirectory) +
           " (" + mark + ")";
}

std::string ArchiveRefusal(const std::string& reason, const std::string& notDone) {
    // Example: ArchiveRefusal("R", "nothing written") gives "R: nothing written; Unarchive in
    // Database Maintenance puts the suite back on its live data."
    return reason + ": " + notDone + "; Unarchive in Database Maintenance puts the suite back on its live data.";
}

}  // namespace shared
