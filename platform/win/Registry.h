// TRegistry: the class library's registry object over the emulation kept in the Windows directory
// (format and storage in RegistryHive.h). Nothing is cached: every call reads the root key's file, every
// change locks it, rewrites it and lands before the call returns, so processes share one registry.
//
// Key paths use "\" and compare without regard to case. A path starting with "\" is taken from the root
// key, any other from the open key (from the root key when none is open).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/RegistryHive.h"

namespace win {

enum HKEY : unsigned { HKEY_CURRENT_USER = 0x80000001u, HKEY_LOCAL_MACHINE = 0x80000002u };

class TRegistry {
public:
    TRegistry();  // root key HKEY_CURRENT_USER, no key open
    explicit TRegistry(HKEY rootKey);
    virtual ~TRegistry() = default;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY rootKey);  // closes the open key
    // Path of the open key below the root key ("" when none is open or the root key is open).
    const std::string& CurrentPath() const { return currentPath_; }

    // Opens the key, creating it with its missing ancestors when `canCreate`; false when it does not exist.
    bool OpenKey(const std::string& key, bool canCreate);
    // Opens an existing key for reading; writes and deletions through it then fail.
    bool OpenKeyReadOnly(const std::string& key);
    bool CreateKey(const std::string& key);
    bool KeyExists(const std::string& key) const;
    void CloseKey();

    bool ValueExists(const std::string& name) const;
    // "" for a missing value; ERegistryException "Invalid data type for 'name'" for an integer value.
    std::string ReadString(const std::string& name) const;
    // ERegistryException "Failed to get data for 'name'" when missing, "Invalid data type for 'name'" for text.
    int ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const;  // ReadInteger != 0
    // ERegistryException "Failed to set data for 'name'" when no key is open, it is read-only or it was deleted.
    // A value written again keeps its place in the order.
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int value);
    void WriteBool(const std::string& name, bool value);  // 1 or 0
    // Gives the value `newName` the contents of `oldName` and deletes `oldName`, when `oldName` exists and
    // `newName` does not.
    void RenameValue(const std::string& oldName, const std::string& newName);

    // Value names of the open key in the order first written.
    std::vector<std::string> GetValueNames() const;
    // Names of the open key's sub-keys, sorted without regard to case.
    std::vector<std::string> GetKeyNames() const;
    bool DeleteValue(const std::string& name);
    // Deletes the key with all its sub-keys and values.
    bool DeleteKey(const std::string& key);

protected:
    // Normal path of `key` as OpenKey resolves it.
    std::string ResolvePath(const std::string& key) const;
    RegistryHive LoadHive() const;
    // Locked read-modify-write of the root key's file; `change` returns false to leave it unwritten.
    void UpdateHive(const std::function<bool(RegistryHive&)>& change);
    bool IsOpen() const { return open_; }
    bool IsReadOnly() const { return readOnly_; }

private:
    std::string FilePath() const;
    void SetValue(const std::string& name, RegistryValue value);

    HKEY rootKey_;
    std::string currentPath_;
    bool open_ = false;
    bool readOnly_ = false;
};

// Root key name as the registry file names it: "HKEY_LOCAL_MACHINE".
std::string RootKeyName(HKEY rootKey);

}  // namespace win
