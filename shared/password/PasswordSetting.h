// Passwords kept as settings, never in the clear: an INI key holds "<salt>:<SHA-256 of salt + password>" in
// hexadecimal. A missing or unreadable setting means the program's default password. The accrual manager's
// administrator password and the table viewer's edit password are both checked and written here.
#pragma once

#include <string>

namespace shared {

struct TPasswordSetting {
    const char* iniFile;  // a bare name lives in the Windows directory
    const char* section;
    const char* key;
    const char* defaultPassword;  // in force while the key holds no stored form
};

// VM8800.INI [Administrator] "Password Hash", default "2831".
extern const TPasswordSetting kAccrualAdminPassword;
// tblview32.ini [tblview32] "Password Hash", default "PELORAX".
extern const TPasswordSetting kTableViewerPassword;

// The setting of a program named as its executable is ("VM8800", "tblview32", any letter case); null for
// a program that keeps no password.
const TPasswordSetting* FindPasswordSetting(const std::string& program);

// True when `entered` is the password (exact, case-sensitive; compared in constant time).
bool IsStoredPassword(const TPasswordSetting& setting, const std::string& entered);

// Stores `password` as a freshly salted hash. Raises win::EIniFileException when the file cannot be written.
void StorePassword(const TPasswordSetting& setting, const std::string& password);

// The stored form of `password` under `salt` ("<salt>:<hash>").
std::string PasswordHash(const std::string& salt, const std::string& password);

}  // namespace shared
