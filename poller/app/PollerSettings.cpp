/*
 * Wraps a registry-backed ini object rooted at kSettingsKey for typed reads and change-only
 * writes. It also removes older values from that key and finds the program folder from ODBC.INI or
 * the current folder. Each Write method first reads the key with the caller's default and writes
 * only when the answer differs.
 */
#include "poller/app/PollerSettings.h"

#include <unistd.h>

#include <filesystem>

#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/RegIniFile.h"
#include "platform/win/Registry.h"

namespace poller {

void CleanUpSettings() {
    win::TRegistry reg;
    const std::string root = kSettingsKey;
    if (reg.KeyExists(root + "\\Notes")) reg.DeleteKey(root + "\\Notes");
    if (reg.OpenKey(root + "\\Application", false)) {
        // Only these five window-position values are deleted; any other value under Application
        // stays.
        for (const char* name : {"top", "left", "width", "height", "state"}) reg.DeleteValue(name);
        reg.CloseKey();
    }
    if (reg.OpenKey(root + "\\Misc", false)) {
        reg.RenameValue("Hand Term Data", "Log Raw Messages");
        reg.DeleteValue("Bio Msg Log");
        reg.CloseKey();
    }
}

TPollerSettings::TPollerSettings() : reg_(std::make_unique<win::TRegIniFile>(kSettingsKey)) {}
TPollerSettings::~TPollerSettings() = default;

int TPollerSettings::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
    return reg_->ReadInteger(section, key, defaultValue);
}
bool TPollerSettings::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    return reg_->ReadBool(section, key, defaultValue);
}
std::string TPollerSettings::ReadString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const {
    return reg_->ReadString(section, key, defaultValue);
}
void TPollerSettings::WriteInteger(const std::string& section, const std::string& key, int value, int defaultValue) {
    // A value equal to what the read answers is not written. Where the read falls back to the
    // default, storing the default therefore leaves the key as it was.
    if (ReadInteger(section, key, defaultValue) != value) reg_->WriteInteger(section, key, value);
}
void TPollerSettings::WriteBool(const std::string& section, const std::string& key, bool value, bool defaultValue) {
    if (ReadBool(section, key, defaultValue) != value) reg_->WriteBool(section, key, value);
}
void TPollerSettings::WriteString(const std::string& section, const std::string& key, const std::string& value,
                                  const std::string& defaultValue) {
    if (ReadString(section, key, defaultValue) != value) reg_->WriteString(section, key, value);
}

namespace {
bool IsFolder(const std::string& path) {
    // The error_code overload answers false instead of throwing for a path that cannot be checked;
    // an empty path is refused before mapping.
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(win::MapPath(path), error);
}
}  // namespace

std::string FindProgramDir() {
    std::string folder;
    try {
        folder = win::GetPrivateProfileString("Time & Attendance", "DataDirectory2", "", 260, "ODBC.INI");
        // DefaultDir is read only when DataDirectory2 is empty. A non-empty DataDirectory2 that
        // names no folder goes straight to the current folder.
        if (folder.empty())
            folder = win::GetPrivateProfileString("Time & Attendance", "DefaultDir", "", 260, "ODBC.INI");
    } catch (const std::exception&) {
        folder.clear();  // an unreadable ODBC.INI is no folder
    }
    if (!IsFolder(folder)) {
        folder = std::filesystem::current_path().string();
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    // The separator added matches the path's form: "C:\TA" becomes "C:\TA\", "/srv/ta" becomes
    // "/srv/ta/", and a path already ending in either separator is left as it is.
    if (folder.back() != '\\' && folder.back() != '/') folder += folder.front() == '/' ? '/' : '\\';
    return folder;
}

}  // namespace poller
