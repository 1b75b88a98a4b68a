/*
 * Implements TRegistry without a cached hive. Each read parses the root key's file through
 * LoadHive. Each change goes through UpdateHive, which hands a freshly parsed hive to a callback
 * under the file lock and writes it back only when the callback reports a change. The object keeps
 * only the root key, the resolved open path and the open and read-only flags. Value calls need a
 * successful OpenKey or OpenKeyReadOnly first, and SetRootKey closes the open key because a path
 * belongs to one root's file.
 */
#include "platform/win/Registry.h"

#include <filesystem>

#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

namespace win {

std::string RootKeyName(HKEY rootKey) {
    // Any root other than HKEY_LOCAL_MACHINE maps to the current-user name, and so to that file.
    return rootKey == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

TRegistry::TRegistry() : TRegistry(HKEY_CURRENT_USER) {}

TRegistry::TRegistry(HKEY rootKey) : rootKey_(rootKey) {}

void TRegistry::SetRootKey(HKEY rootKey) {
    CloseKey();
    rootKey_ = rootKey;
}

std::string TRegistry::FilePath() const {
    // One file per root key, for example REGISTRY\HKEY_CURRENT_USER.reg below the Windows
    // directory, mapped to its Linux form.
    return MapPath(GetWindowsDirectory() + "\\REGISTRY\\" + RootKeyName(rootKey_) + ".reg");
}

RegistryHive TRegistry::LoadHive() const {
    const std::string path = FilePath();
    const std::optional<std::string> text = ReadFileContents(path);
    // A missing file reads as a hive holding only the root key, so reads of a never-written
    // registry find nothing instead of failing.
    return text ? RegistryHive::Parse(*text, path) : RegistryHive();
}

void TRegistry::UpdateHive(const std::function<bool(RegistryHive&)>& change) {
    WindowsDirectoryPath();
    const std::string path = FilePath();
    std::error_code ec;
    // The REGISTRY folder may not exist yet. Errors from creating it are not reported here.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    UpdateFileLocked(path, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
        RegistryHive hive = text ? RegistryHive::Parse(*text, path) : RegistryHive();
        // Returning nullopt leaves the file untouched, so a call that changes nothing does not
        // rewrite it.
        if (!change(hive)) return std::nullopt;
        return hive.Text(RootKeyName(rootKey_));
    });
}

std::string TRegistry::ResolvePath(const std::string& key) const {
    // Example: with "Software" open, "App" resolves to "Software\App" and "\App" to "App".
    if (!key.empty() && key[0] == '\\') return RegistryHive::NormalPath(key);
    if (!open_ || currentPath_.empty()) return RegistryHive::NormalPath(key);
    return RegistryHive::NormalPath(currentPath_ + "\\" + key);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const std::string path = ResolvePath(key);
    // Create reports false for an existing key, leaving the file unwritten. Either way the key
    // exists afterwards.
    if (canCreate)
        UpdateHive([&](RegistryHive& hive) { return hive.Create(path); });
    else if (!LoadHive().Find(path))
        return false;
    currentPath_ = path;
    open_ = true;
    // Reopening for writing clears a read-only state left by OpenKeyReadOnly.
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    const std::string path = ResolvePath(key);
    if (!LoadHive().Find(path)) return false;
    currentPath_ = path;
    open_ = true;
    readOnly_ = true;
    return true;
}

bool TRegistry::CreateKey(const std::string& key) {
    const std::string path = ResolvePath(key);
    UpdateHive([&](RegistryHive& hive) { return hive.Create(path); });
    // Returns true whenever nothing throws, including when the key existed already.
    return true;
}

bool TRegistry::KeyExists(const std::string& key) const { return LoadHive().Find(ResolvePath(key)) != nullptr; }

void TRegistry::CloseKey() {
    currentPath_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::ValueExists(const std::string& name) const {
    if (!open_) return false;
    const RegistryHive hive = LoadHive();
    const RegistryKey* key = hive.Find(currentPath_);
    return key && key->FindValue(name);
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!open_) return std::string();
    const RegistryHive hive = LoadHive();
    const RegistryKey* key = hive.Find(currentPath_);
    const RegistryValue* value = key ? key->FindValue(name) : nullptr;
    if (!value) return std::string();
    if (value->type != RegistryValue::Type::String) throw ERegistryException("Invalid data type for '" + name + "'");
    return value->text;
}

int TRegistry::ReadInteger(const std::string& name) const {
    // With no key open, no file is read, and the lookup falls through to the missing-value
    // exception.
    const RegistryHive hive = open_ ? LoadHive() : RegistryHive();
    const RegistryKey* key = open_ ? hive.Find(currentPath_) : nullptr;
    const RegistryValue* value = key ? key->FindValue(name) : nullptr;
    if (!value) throw ERegistryException("Failed to get data for '" + name + "'");
    if (value->type != RegistryValue::Type::Integer) throw ERegistryException("Invalid data type for '" + name + "'");
    return value->number;
}

bool TRegistry::ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }

void TRegistry::SetValue(const std::string& name, RegistryValue value) {
    auto fail = [&] { return ERegistryException("Failed to set data for '" + name + "'"); };
    if (!open_ || readOnly_) throw fail();
    value.name = name;
    // Cleared inside the callback when the open key has been deleted since opening, perhaps by
    // another process. The file then stays unwritten, and the set-data error is raised after
    // UpdateHive returns.
    bool found = true;
    UpdateHive([&](RegistryHive& hive) {
        RegistryKey* key = hive.Find(currentPath_);
        if (!key) {
            found = false;
            return false;
        }
        if (RegistryValue* existing = key->FindValue(name)) {
            value.name = existing->name;  // the first spelling stays
            // All three fields are compared. Writing integer 12 over integer 12 changes nothing,
            // while writing text "12" over it converts the type.
            if (existing->type == value.type && existing->text == value.text && existing->number == value.number)
                return false;
            *existing = value;
        } else {
            key->values.push_back(value);
        }
        return true;
    });
    if (!found) throw fail();
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    RegistryValue v;
    v.type = RegistryValue::Type::String;
    v.text = value;
    SetValue(name, std::move(v));
}

void TRegistry::WriteInteger(const std::string& name, int value) {
    RegistryValue v;
    v.type = RegistryValue::Type::Integer;
    v.number = value;
    SetValue(name, std::move(v));
}

void TRegistry::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::RenameValue(const std::string& oldName, const std::string& newName) {
    if (!open_ || readOnly_) return;
    UpdateHive([&](RegistryHive& hive) {
        RegistryKey* key = hive.Find(currentPath_);
        // Only case differs between the two names, so FindValue(newName) would match the old value
        // itself. The rename is refused.
        if (!key || SameName(oldName, newName)) return false;
        RegistryValue* old = key->FindValue(oldName);
        if (!old || key->FindValue(newName)) return false;
        RegistryValue renamed = *old;
        renamed.name = newName;
        // The renamed value moves to the end of the order instead of taking the old one's place.
        std::erase_if(key->values, [&](const RegistryValue& v) { return SameName(v.name, oldName); });
        key->values.push_back(std::move(renamed));
        return true;
    });
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    if (!open_) return names;
    const RegistryHive hive = LoadHive();
    if (const RegistryKey* key = hive.Find(currentPath_))
        for (const auto& v : key->values) names.push_back(v.name);
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    if (!open_) return {};
    return LoadHive().SubKeyNames(currentPath_);
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (!open_ || readOnly_) return false;
    bool deleted = false;
    UpdateHive([&](RegistryHive& hive) {
        RegistryKey* key = hive.Find(currentPath_);
        // erase_if's count becomes the bool that both decides the rewrite and is returned.
        deleted = key && std::erase_if(key->values, [&](const RegistryValue& v) { return SameName(v.name, name); });
        return deleted;
    });
    return deleted;
}

bool TRegistry::DeleteKey(const std::string& key) {
    // No open key is required. With none open, the path resolves from the root key, and DeleteTree
    // refuses the empty root path.
    if (readOnly_) return false;
    const std::string path = ResolvePath(key);
    bool deleted = false;
    UpdateHive([&](RegistryHive& hive) { return deleted = hive.DeleteTree(path); });
    return deleted;
}

}  // namespace win
