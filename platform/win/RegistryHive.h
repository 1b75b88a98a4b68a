// One root key of the registry emulation (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER) and its text file.
//
// Each root key is one file, "REGISTRY\<root name>.reg" in the Windows directory, replaced whole on
// every change (lock file, temporary file, rename: see AtomicFile.h). The format is our own:
//
//     ; Horalis registry: HKEY_LOCAL_MACHINE
//     [SOFTWARE\Titan\Btrieve\Aliases\HorAccruals]
//     PhysicalName=s:C:\HORALIS\ACCRUALS
//     Count=d:12
//
// Lines starting with ';' are comments, blank lines are ignored. A "[path]" line starts a key (path
// components joined by "\", spelled as first created); every key is listed, ancestors included, in the
// order the keys were created. The lines after it are the key's values in the order written: the name,
// "=", "s:" and the text of a string value or "d:" and the decimal number of an integer value. In names,
// texts and paths '%' and control characters (CR, LF) are written as %XX; in value names also '=', ';'
// and '['. The root key itself has the path "" ("[]").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace win {

// A registry error; the messages are those of the class library ("Failed to set data for 'x'").
class ERegistryException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct RegistryValue {
    enum class Type { String, Integer };
    std::string name;
    Type type = Type::String;
    std::string text;
    std::int32_t number = 0;
};

struct RegistryKey {
    std::string path;  // "" for the root key
    std::vector<RegistryValue> values;
    RegistryValue* FindValue(std::string_view name);
    const RegistryValue* FindValue(std::string_view name) const;
};

class RegistryHive {
public:
    RegistryHive();
    // Throws ERegistryException naming `fileName` and the line when the text is not in the format above.
    static RegistryHive Parse(std::string_view text, const std::string& fileName);
    std::string Text(std::string_view rootName) const;

    // `path` in normal form (NormalPath); key names compare without regard to case.
    RegistryKey* Find(std::string_view path);
    const RegistryKey* Find(std::string_view path) const;
    // Creates the key and its missing ancestors; returns false when it existed already.
    bool Create(std::string_view path);
    // Names of the key's direct sub-keys, sorted without regard to case.
    std::vector<std::string> SubKeyNames(std::string_view path) const;
    // Deletes the key and its whole sub-tree; the root key cannot be deleted.
    bool DeleteTree(std::string_view path);

    // Components joined by single "\", without leading or trailing "\".
    static std::string NormalPath(std::string_view path);

private:
    std::vector<RegistryKey> keys_;  // keys_[0] is the root key
};

}  // namespace win
