/*
 * Maps INI-style section and identifier calls onto the TRegistry base. The constructor opens the
 * file-name key, and SectionPath turns each section into a sub-key path below it. Reads inspect a
 * freshly loaded hive, so a missing section or value yields the default without creating anything.
 * Writes go through UpdateHive's locked read-modify-write. Integers and Booleans are stored as
 * strings and read back through StrToInt.
 */
#include "platform/win/RegIniFile.h"

#include "platform/rtl/Conversions.h"
#include "platform/win/Paths.h"

namespace win {
namespace {

// Text of a value as ReadSectionValues lists it.
std::string ValueText(const RegistryValue& value) {
    // Integer values are listed in decimal, so an integer 12 named Count appears as "Count=12".
    return value.type == RegistryValue::Type::String ? value.text : std::to_string(value.number);
}

}  // namespace

TRegIniFile::TRegIniFile(const std::string& fileName, HKEY rootKey) : TRegistry(rootKey), fileName_(fileName) {
    // No key is open yet, so the name resolves from the root key. Creating it here gives later
    // section paths an existing parent.
    OpenKey(fileName, true);
}

std::string TRegIniFile::SectionPath(const std::string& section) const {
    // NormalPath drops stray separators: with "App" open, section "\Setup\" gives "App\Setup",
    // while an empty section stays on the open key itself.
    return section.empty() ? CurrentPath() : RegistryHive::NormalPath(CurrentPath() + "\\" + section);
}

const RegistryValue* TRegIniFile::Find(const RegistryHive& hive, const std::string& section,
                                       const std::string& ident) const {
    const RegistryKey* key = hive.Find(SectionPath(section));
    return key ? key->FindValue(ident) : nullptr;
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
    const RegistryHive hive = LoadHive();
    const RegistryValue* value = Find(hive, section, ident);
    if (!value) return defaultValue;
    if (value->type != RegistryValue::Type::String) throw ERegistryException("Invalid data type for '" + ident + "'");
    return value->text;
}

int TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
    const RegistryHive hive = LoadHive();
    const RegistryValue* value = Find(hive, section, ident);
    if (!value) return defaultValue;
    // Accepts both stored forms: WriteInteger leaves text such as "12", while
    // TRegistry::WriteInteger leaves a true integer.
    return value->type == RegistryValue::Type::Integer ? value->number : rtl::StrToInt(value->text);
}

bool TRegIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    // Checked here because this writes straight into the hive below the open key instead of going
    // through SetValue.
    if (!IsOpen() || IsReadOnly()) throw ERegistryException("Failed to set data for '" + ident + "'");
    const std::string path = SectionPath(section);
    UpdateHive([&](RegistryHive& hive) {
        // Create returns false for an existing section, so the lambda's own result, not Create's,
        // decides whether the file is rewritten.
        hive.Create(path);
        RegistryKey* key = hive.Find(path);
        if (RegistryValue* existing = key->FindValue(ident)) {
            // An identical string needs no rewrite. A differing or integer value becomes a string
            // in place, keeping its position and first spelling.
            if (existing->type == RegistryValue::Type::String && existing->text == value) return false;
            existing->type = RegistryValue::Type::String;
            existing->text = value;
            existing->number = 0;
        } else {
            key->values.push_back(RegistryValue{ident, RegistryValue::Type::String, value, 0});
        }
        return true;
    });
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

std::vector<std::string> TRegIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> names;
    const RegistryHive hive = LoadHive();
    if (const RegistryKey* key = hive.Find(SectionPath(section)))
        for (const auto& v : key->values) names.push_back(v.name);
    return names;
}

std::vector<std::string> TRegIniFile::ReadSections() const { return GetKeyNames(); }

std::vector<std::string> TRegIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> lines;
    const RegistryHive hive = LoadHive();
    if (const RegistryKey* key = hive.Find(SectionPath(section)))
        for (const auto& v : key->values) lines.push_back(v.name + "=" + ValueText(v));
    return lines;
}

void TRegIniFile::EraseSection(const std::string& section) {
    if (!section.empty()) TRegistry::DeleteKey(section);
}

void TRegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    if (IsReadOnly()) return;
    const std::string path = SectionPath(section);
    UpdateHive([&](RegistryHive& hive) {
        RegistryKey* key = hive.Find(path);
        // The file is rewritten only when erase_if removed at least one value whose name matches
        // without regard to case.
        return key && std::erase_if(key->values, [&](const RegistryValue& v) { return SameName(v.name, ident); }) > 0;
    });
}

}  // namespace win
