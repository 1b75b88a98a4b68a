// Reading one value of an INI file of the Windows directory with the profile-string rules: sections and
// keys without regard to case, the first occurrence wins, ";" starts a comment line, values trimmed.
// A stop-gap for the user-id scramble until the platform's INI files serve it.
#pragma once

#include <string>
#include <string_view>

namespace shared {

// The value of [section] key in the Windows directory's file `fileName`; `defaultValue` when the file,
// the section or the key is missing.
std::string ReadWindowsIniValue(std::string_view fileName, std::string_view section, std::string_view key,
                                std::string_view defaultValue);

}  // namespace shared
