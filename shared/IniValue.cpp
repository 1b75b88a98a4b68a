/*
 * Finds one key's value in an INI file under the Windows directory by scanning it line by line.
 * Blank lines and lines starting with ";" are skipped, and a bracketed line switches the current
 * section. Within the matching section, the first "key=value" line whose trimmed key matches gives
 * its trimmed value. A missing file, section or key yields the default.
 */
#include "shared/IniValue.h"

#include <fstream>

#include "platform/win/Paths.h"

namespace shared {
namespace {

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // For "  ab \r", first is 2 and the last non-blank is 3, giving substr(2, 2) = "ab". An
    // all-blank line gives an empty view.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string ReadWindowsIniValue(std::string_view fileName, std::string_view section, std::string_view key,
                                std::string_view defaultValue) {
    // Binary mode leaves a trailing '\r' on each line, and Trim removes it.
    std::ifstream in(win::MapPath(win::GetWindowsDirectory() + "\\" + std::string(fileName)), std::ios::binary);
    if (!in) return std::string(defaultValue);
    std::string raw;
    bool inSection = false;
    bool sectionSeen = false;
    while (std::getline(in, raw)) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For "[Log In]", close is 7 and substr(1, 6) is "Log In". Without a ']', npos takes
            // the rest of the line.
            const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
            // Only the first section of a name counts, as with the profile-string functions.
            if (inSection) sectionSeen = true;
            // sectionSeen is only set when a header ends the matching section, so every later
            // section of that name stays closed.
            inSection = !sectionSeen && win::SameName(name, section);
            continue;
        }
        if (!inSection) continue;
        const size_t equals = line.find('=');
        // A line inside the section that has no '=' is skipped.
        if (equals == std::string_view::npos) continue;
        if (win::SameName(Trim(line.substr(0, equals)), key)) return std::string(Trim(line.substr(equals + 1)));
    }
    return std::string(defaultValue);
}

}  // namespace shared
