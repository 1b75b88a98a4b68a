// The poller's settings under the current user's registry key "vm4400" (section = sub-key), the clean-up of
// older values at start, and the program folder that holds its logs and the programs it starts.
#pragma once

#include <memory>
#include <string>

namespace win {
class TRegIniFile;
}

namespace poller {

// The registry key of the settings.
inline constexpr const char* kSettingsKey = "vm4400";

// Removes what older versions left: the sub-key "Notes"; the window position values of "Application";
// "Misc" "Hand Term Data" becomes "Log Raw Messages" with its contents, and "Bio Msg Log" goes.
void CleanUpSettings();

// Reads and writes the settings; a write happens only when the value differs from the one read with the
// same default.
class TPollerSettings {
public:
    TPollerSettings();
    ~TPollerSettings();
    TPollerSettings(const TPollerSettings&) = delete;
    TPollerSettings& operator=(const TPollerSettings&) = delete;

    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    void WriteInteger(const std::string& section, const std::string& key, int value, int defaultValue);
    void WriteBool(const std::string& section, const std::string& key, bool value, bool defaultValue);
    void WriteString(const std::string& section, const std::string& key, const std::string& value,
                     const std::string& defaultValue);

private:
    std::unique_ptr<win::TRegIniFile> reg_;
};

// The program folder: ODBC.INI [Time & Attendance] "DataDirectory2", else "DefaultDir" of the same section;
// when neither names an existing folder, the current folder. A folder from ODBC.INI keeps its Windows form
// and ends with "\"; the current folder is a Linux path ending with "/".
std::string FindProgramDir();

}  // namespace poller
