// The marks of a restored archive that make the unattended writers refuse, each alone and after Unarchive.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/TempRoot.h"
#include "platform/win/IniFile.h"
#include "shared/archive/ArchivedSuite.h"

namespace shared {
namespace {

// One INI value that a case writes before the check; file, section, name and value go to TIniFile
// as they stand.
struct Key {
    const char* file;
    const char* section;
    const char* name;
    const char* value;
};

TEST(ArchivedSuite, AnyMarkOfTheSwitchCounts) {
    const Key live = {"ODBC.INI", "Time & Attendance", "DataDirectory", "C:\\APPS\\HORALIS"};
    const Key onCopy = {"ODBC.INI", "Time & Attendance", "DataDirectory", "C:\\RESTORED"};
    // This value is in lower case, yet the last case expects ODBC.INI's C:\RESTORED to match it,
    // so the folder comparison must ignore case.
    const Key recorded = {"VM7740.INI", "Current Process", "Restored Folder", "c:\\restored"};
    // Each case holds the keys to write and the exact line expected, or nullopt for live data.
    // With every mark set, "the whole switch" shows the HORALIS.INI flag is the one named.
    const struct {
        const char* what;
        std::vector<Key> keys;
        std::optional<std::string> reason;
    } cases[] = {
        {"a new installation", {live}, std::nullopt},
        {"the flags at 0 after Unarchive, the copy still recorded",
         {live,
          recorded,
          {"HORALIS.INI", "Archive Stauts", "IsArchived", "0"},
          {"VM7740.INI", "Current Process", "Restored Data", "0"}},
         std::nullopt},
        {"the whole switch",
         {onCopy,
          recorded,
          {"HORALIS.INI", "Archive Stauts", "IsArchived", "1"},
          {"VM7740.INI", "Current Process", "Restored Data", "1"}},
         "the suite works on a restored archive in C:\\RESTORED (HORALIS.INI [Archive Stauts] IsArchived is 1)"},
        {"a restore killed before ODBC.INI was written",
         {live, recorded, {"VM7740.INI", "Current Process", "Restored Data", "1"}},
         "the suite works on a restored archive in C:\\APPS\\HORALIS (VM7740.INI [Current Process] Restored Data is "
         "1)"},
        {"ODBC.INI on the copy with the flags cleared by hand",
         {onCopy, recorded},
         "the suite works on a restored archive in C:\\RESTORED (ODBC.INI DataDirectory names the restored folder "
         "of VM7740.INI)"},
    };
    for (const auto& c : cases) {
        // Tags any failure with the case's description.
        SCOPED_TRACE(c.what);
        // A fresh temporary root for each case keeps one case's keys from reaching the next.
        testsupport::TempRoot root;
        for (const Key& k : c.keys) win::TIniFile(k.file).WriteString(k.section, k.name, k.value);
        EXPECT_EQ(RestoredArchiveInUse(), c.reason);
    }
}

}  // namespace
}  // namespace shared
