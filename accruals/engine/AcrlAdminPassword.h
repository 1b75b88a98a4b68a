// The administrator password that opens the policy page and the technical-support tools. It is a setting,
// never kept in the clear: VM8800.INI (Windows directory), [Administrator] "Password Hash" holds
// "<salt>:<SHA-256 of salt + password>" in hexadecimal. A missing or unreadable setting means the
// installation's default password "2831". The check and the write are the shared ones
// (shared/password/PasswordSetting.h).
#pragma once

#include <string>

namespace accruals {

// True when `entered` is the administrator password.
bool IsAdminPassword(const std::string& entered);

// Stores a new administrator password as a freshly salted hash (installation and tests).
void SetAdminPassword(const std::string& password);

// The stored form of `password` under `salt` ("<salt>:<hash>").
std::string AdminPasswordHash(const std::string& salt, const std::string& password);

}  // namespace accruals
