// The data-access layer's database aliases in the registry: one key per alias below
// HKEY_LOCAL_MACHINE "SOFTWARE\Titan\Btrieve\Aliases", its text value "PhysicalName" the folder.
//
// The suite's data source is the alias "Time & Attendance": the folder it leads to is the one ODBC.INI
// [Time & Attendance] DataDirectory names, so that the database maintenance program, which switches the
// suite to a restored archive by rewriting that key (and leaves the registry alone), switches every program.
// An alias whose "PhysicalName" names the same folder as that of "Time & Attendance" (HorAccruals) is the
// same data source and follows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win {

inline constexpr const char* kAliasesKey = "SOFTWARE\\Titan\\Btrieve\\Aliases";
inline constexpr const char* kAliasFolderValue = "PhysicalName";
inline constexpr const char* kDataSourceAlias = "Time & Attendance";

// "PhysicalName" of the alias (compared without regard to case) as stored, in Windows form; nullopt when
// the alias key does not exist, "" when the value is missing or empty.
std::optional<std::string> AliasPhysicalName(const std::string& alias);

// The folder the alias leads to now, in Windows form: for the data source's aliases ODBC.INI
// [Time & Attendance] DataDirectory as it reads at this moment (the "PhysicalName" when that key is missing or
// empty), for other aliases their "PhysicalName". nullopt when the alias key does not exist.
std::optional<std::string> AliasDataFolder(const std::string& alias);

// Creates or changes the alias.
void SetAliasPhysicalName(const std::string& alias, const std::string& physicalName);

// Names of all aliases, sorted without regard to case.
std::vector<std::string> AliasNames();

}  // namespace win
