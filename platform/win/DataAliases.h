// The data-access layer's database aliases in the registry: one key per alias below
// HKEY_LOCAL_MACHINE "SOFTWARE\Titan\Btrieve\Aliases", its text value "PhysicalName" the folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win {

inline constexpr const char* kAliasesKey = "SOFTWARE\\Titan\\Btrieve\\Aliases";
inline constexpr const char* kAliasFolderValue = "PhysicalName";

// "PhysicalName" of the alias (compared without regard to case) as stored, in Windows form; nullopt when
// the alias key does not exist, "" when the value is missing or empty.
std::optional<std::string> AliasPhysicalName(const std::string& alias);

// Creates or changes the alias.
void SetAliasPhysicalName(const std::string& alias, const std::string& physicalName);

// Names of all aliases, sorted without regard to case.
std::vector<std::string> AliasNames();

}  // namespace win
