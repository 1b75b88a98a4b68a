/*
 * Reads and writes alias keys with TRegistry under HKEY_LOCAL_MACHINE. AliasDataFolder builds on
 * AliasPhysicalName and sends the data source's aliases to the DataDirectory entry of the INI file
 * instead of their stored folder.
 */
#include "platform/win/DataAliases.h"

#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Registry.h"

namespace win {
namespace {

// An alias is one key name: a "\\" in it would reach another key.
bool ValidAlias(const std::string& alias) { return !alias.empty() && alias.find('\\') == std::string::npos; }

// An alias counts as the data source either by its name, or because its folder is the one stored
// for the data-source alias. When that alias's key is missing, only the name test applies.
bool IsDataSourceAlias(const std::string& alias, const std::string& physicalName) {
    if (SameName(alias, kDataSourceAlias)) return true;
    const auto source = AliasPhysicalName(kDataSourceAlias);
    return source && SameFolderName(*source, physicalName);
}

}  // namespace

std::optional<std::string> AliasDataFolder(const std::string& alias) {
    auto physicalName = AliasPhysicalName(alias);
    // A missing key passes through as nullopt, and an alias outside the data source gets its
    // stored folder.
    if (!physicalName || !IsDataSourceAlias(alias, *physicalName)) return physicalName;
    const std::string dataDirectory = TIniFile("ODBC.INI").ReadString(kDataSourceAlias, "DataDirectory", "");
    if (dataDirectory.empty()) return physicalName;
    return dataDirectory;
}

std::optional<std::string> AliasPhysicalName(const std::string& alias) {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // The short-circuit means an invalid alias never reaches the registry and reads as a missing
    // key.
    if (!ValidAlias(alias) || !reg.OpenKeyReadOnly(std::string(kAliasesKey) + "\\" + alias)) return std::nullopt;
    return reg.ReadString(kAliasFolderValue);
}

void SetAliasPhysicalName(const std::string& alias, const std::string& physicalName) {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // An invalid alias is refused with the same message a failed key creation gives.
    if (!ValidAlias(alias)) throw ERegistryException("Failed to create key " + std::string(kAliasesKey) + "\\" + alias);
    reg.OpenKey(std::string(kAliasesKey) + "\\" + alias, true);
    reg.WriteString(kAliasFolderValue, physicalName);
}

std::vector<std::string> AliasNames() {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // A missing Aliases key gives an empty list rather than an error.
    if (!reg.OpenKeyReadOnly(kAliasesKey)) return {};
    return reg.GetKeyNames();
}

}  // namespace win
