/*
 * Keeps the INI keys that move the suite between its live data and a restored copy.
 * ReadArchiveSwitch gathers them into one TArchiveSwitch, and the caller decides from it.
 * SwitchToRestoredCopy reads ODBC.INI's current keys before it overwrites them, so that they can
 * be saved. SwitchBackToLiveData, ClearArchivedFlags and ForgetRestoredFolder are the separate
 * steps back, and each one writes a single file.
 */
#include "dbtools/vm7740/ArchiveSwitch.h"

#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/DBOperations.h"
#include "platform/win/Paths.h"
#include "platform/win/IniFile.h"

namespace vm7740 {
namespace {

constexpr const char* kProcess = "Current Process";
constexpr const char* kRestoredData = "Restored Data";
constexpr const char* kRestoredFolder = "Restored Folder";
// Fallback for saved live keys that VM7740.INI lacks.
constexpr const char* kDefaultSaved = "C:\\Apps\\Horalis";

}  // namespace

bool TArchiveSwitch::OnRestoredCopy() const {
    // With no recorded folder the flag alone answers. With one, the flag is ignored and only
    // ODBC.INI's DataDirectory is compared with it.
    if (restoredFolder.empty()) return restoredData;
    return win::SameFolderName(dataDirectory, restoredFolder);
}

TArchiveSwitch ReadArchiveSwitch() {
    TArchiveSwitch state;
    const win::TIniFile odbc("ODBC.INI");
    state.dataDirectory = odbc.ReadString(kOdbcSection, "DataDirectory", "");
    state.defaultDir = odbc.ReadString(kOdbcSection, "DefaultDir", "");
    const win::TIniFile own("VM7740.INI");
    // saved needs both keys, while the two reads below still fill each key with its fallback when
    // it is absent.
    state.saved = own.ValueExists(kOdbcSection, "DataDirectory") && own.ValueExists(kOdbcSection, "DefaultDir");
    state.savedDataDirectory = own.ReadString(kOdbcSection, "DataDirectory", kDefaultSaved);
    state.savedDefaultDir = own.ReadString(kOdbcSection, "DefaultDir", kDefaultSaved);
    state.restoredFolder = own.ReadString(kProcess, kRestoredFolder, "");
    state.restoredData = own.ReadBool(kProcess, kRestoredData, false);
    return state;
}

void SwitchToRestoredCopy(const std::string& folder) {
    win::TIniFile odbc("ODBC.INI");
    // Read with defaults, so the pair saved below is never empty, even when ODBC.INI lacked the
    // keys.
    const std::string dataDirectory = odbc.ReadString(kOdbcSection, "DataDirectory", kDefaultDataDirectory);
    const std::string defaultDir = odbc.ReadString(kOdbcSection, "DefaultDir", kDefaultDataDirectory);
    win::TIniFile("VM7740.INI")
        .WriteValues({{kOdbcSection, "DataDirectory", dataDirectory},
                      {kOdbcSection, "DefaultDir", defaultDir},
                      {kProcess, kRestoredFolder, folder},
                      {kProcess, kRestoredData, "1"}});
    // The section is spelled "Archive Stauts" here and in ClearArchivedFlags; both spellings must
    // stay the same for the flag to be cleared.
    win::TIniFile("HORALIS.INI").WriteInteger("Archive Stauts", "IsArchived", 1);
    // The same odbc object that supplied the saved values now writes both keys together, after the
    // other two files.
    odbc.WriteValues({{kOdbcSection, "DataDirectory", folder}, {kOdbcSection, "DefaultDir", folder}});
}

void SwitchBackToLiveData(const TArchiveSwitch& state) {
    // Writes whatever state holds, the "C:\Apps\Horalis" fallback included.
    win::TIniFile("ODBC.INI")
        .WriteValues({{kOdbcSection, "DataDirectory", state.savedDataDirectory},
                      {kOdbcSection, "DefaultDir", state.savedDefaultDir}});
}

void ClearArchivedFlags() {
    win::TIniFile("VM7740.INI").WriteBool(kProcess, kRestoredData, false);
    win::TIniFile("HORALIS.INI").WriteInteger("Archive Stauts", "IsArchived", 0);
}

// Leaves "Restored Data" as it is, so UnarchivePending turns false only once ClearArchivedFlags
// has run too.
void ForgetRestoredFolder() { win::TIniFile("VM7740.INI").DeleteKey(kProcess, kRestoredFolder); }

}  // namespace vm7740
