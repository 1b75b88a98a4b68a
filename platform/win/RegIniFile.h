// TRegIniFile: a registry key read and written like an INI file. The object opens (creating it) the
// key named by the file name; each section is a sub-key of it and each identifier a value of that
// sub-key. Reads never create anything; a write creates its section.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Registry.h"

namespace win {

class TRegIniFile : public TRegistry {
public:
    // Opens `fileName` ("vm4400") below the root key, HKEY_CURRENT_USER unless given.
    explicit TRegIniFile(const std::string& fileName, HKEY rootKey = HKEY_CURRENT_USER);

    const std::string& FileName() const { return fileName_; }

    using TRegistry::DeleteKey;
    using TRegistry::ReadBool;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteBool;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

    // The value, or the default when the section or value is missing. An empty section names the open key.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // An integer value, or a text value through StrToInt (EConvertError when it is not an integer).
    int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    // Integers and Booleans are stored as text ("12", "1"/"0"), as the class library's object stores them.
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    void WriteBool(const std::string& section, const std::string& ident, bool value);

    // Value names of the section in the order written.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // The sections, i.e. the sub-keys of the open key.
    std::vector<std::string> ReadSections() const;
    // "name=value" for each value of the section.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    // Deletes the section's key with everything below it.
    void EraseSection(const std::string& section);
    // Deletes one value of the section.
    void DeleteKey(const std::string& section, const std::string& ident);

private:
    const RegistryValue* Find(const RegistryHive& hive, const std::string& section, const std::string& ident) const;
    std::string SectionPath(const std::string& section) const;

    std::string fileName_;
};

}  // namespace win
