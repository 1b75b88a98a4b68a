/*
 * Implements the profile functions on top of IniDocument. Reads map the name through
 * ProfileFilePath, parse the file into an IniDocument and treat a failed read as an empty file.
 * Writes first check every name and value, then make one locked read-change-replace pass through
 * UpdateFileLocked. The buffer copiers follow the Windows truncation rules.
 */
#include "platform/win/PrivateProfile.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

namespace win {
namespace {

// Copies `text` into a buffer of `size` characters as the profile functions do: at most size-1 characters.
unsigned CopyValue(std::string_view text, char* buffer, unsigned size) {
    if (!buffer || size == 0) return 0;
    // Keeps one byte for the NUL: text "abcdef" with size 4 copies "abc" and returns 3.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<unsigned>(n);
}

// Each name is followed by a NUL and the list by another. For names {"A","BC"} the list is
// "A\0BC\0" (5 bytes), which needs size 6; with size 5 it copies "A\0B", adds two NULs and returns
// 3.
unsigned CopyList(const std::vector<std::string>& names, char* buffer, unsigned size) {
    if (!buffer || size == 0) return 0;
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // For an empty list the first two bytes are both NUL, so a reader of the double-NUL list
        // stops at once.
        if (list.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<unsigned>(list.size());
    }
    // Size 1 has room for only one NUL, so the list cannot be cut with its double ending.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // The cut may split a name; the two NULs end both that name and the list.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

bool WritableName(std::string_view s, std::string_view forbidden) {
    return s.find_first_of(forbidden) == std::string_view::npos;
}

// Whether the names and value read back as written; no key stands for the whole section.
bool WritableEntry(std::string_view section, std::optional<std::string_view> key,
                   std::optional<std::string_view> value) {
    // A "]" would end the section header early, and a line break would split the entry across
    // lines.
    if (!WritableName(section, "]\r\n")) return false;
    // A key starting with '[' would read back as a section header, and one starting with ';' as a
    // comment.
    if (key && (!WritableName(*key, "=\r\n") || key->starts_with('[') || key->starts_with(';'))) return false;
    return !value || WritableName(*value, "\r\n");
}

// One locked read-change-replace cycle of the profile file; `change` answers whether the text changed.
bool UpdateProfile(std::string_view fileName, const std::function<bool(IniDocument&)>& change) {
    try {
        UpdateFileLocked(ProfileFilePath(fileName),
                         [&](const std::optional<std::string>& current) -> std::optional<std::string> {
                             IniDocument doc(current.value_or(std::string()));
                             // nullopt tells UpdateFileLocked that the change left the text as it
                             // was.
                             if (!change(doc)) return std::nullopt;
                             return doc.Text();
                         });
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

}  // namespace

std::string ProfileFilePath(std::string_view fileName) {
    if (fileName.find_first_of("\\/:") == std::string_view::npos) {
        // Called only so that the Windows directory exists before the file in it is read or
        // written.
        WindowsDirectoryPath();  // created when missing
        return MapPath(GetWindowsDirectory() + "\\" + std::string(fileName));
    }
    return MapPath(fileName);
}

IniDocument ReadProfile(std::string_view fileName) {
    try {
        return IniDocument(ReadFileContents(ProfileFilePath(fileName)).value_or(std::string()));
    } catch (const EFileError&) {
        return IniDocument();  // unreadable reads as missing, as on Windows
    }
}

unsigned GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 unsigned size, const char* fileName) {
    const IniDocument doc = ReadProfile(fileName ? fileName : "");
    if (!section) return CopyList(doc.Sections(), buffer, size);
    if (!key) return CopyList(doc.Keys(section), buffer, size);
    if (std::optional<std::string> value = doc.Value(section, key)) return CopyValue(*value, buffer, size);
    std::string_view def = defaultValue ? defaultValue : "";
    while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.remove_suffix(1);
    return CopyValue(def, buffer, size);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    unsigned bufferSize, std::string_view fileName) {
    // Size 0 returns "" without reading the file.
    if (bufferSize == 0) return std::string();
    std::string buffer(bufferSize, '\0');
    const unsigned n = GetPrivateProfileString(std::string(section).c_str(), std::string(key).c_str(),
                                               std::string(defaultValue).c_str(), buffer.data(), bufferSize,
                                               std::string(fileName).c_str());
    // Drops the unused NUL padding, keeping only the characters that were copied.
    buffer.resize(n);
    return buffer;
}

unsigned GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
    // The default is cast to unsigned, so -1 comes back as 4294967295.
    if (!section || !key) return static_cast<unsigned>(defaultValue);
    const std::optional<std::string> value = ReadProfile(fileName ? fileName : "").Value(section, key);
    if (!value || value->empty()) return static_cast<unsigned>(defaultValue);
    size_t i = 0;
    bool negative = false;
    if ((*value)[0] == '-' || (*value)[0] == '+') {
        negative = (*value)[0] == '-';
        ++i;
    }
    long long number = 0;
    for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])); ++i) {
        number = number * 10 + ((*value)[i] - '0');
        // The clamp keeps the long long from overflowing: "99999999999" gives 4294967295.
        if (number > 0xFFFFFFFFLL) number = 0xFFFFFFFFLL;
    }
    // The sign is applied only after the digits are read, so "-5" gives 0.
    if (negative) return 0;
    return static_cast<unsigned>(number);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
    if (!section || !fileName || !*fileName) return false;
    auto given = [](const char* text) -> std::optional<std::string_view> {
        if (!text) return std::nullopt;
        return text;
    };
    if (!WritableEntry(section, given(key), given(value))) return false;
    return UpdateProfile(fileName, [&](IniDocument& doc) {
        // A null key erases the section even when a value is given.
        return !key     ? doc.EraseSection(section)
               : !value ? doc.DeleteKey(section, key)
                        : doc.SetValue(section, key, value);
    });
}

bool WritePrivateProfileChanges(const std::vector<ProfileChange>& changes, std::string_view fileName) {
    if (fileName.empty()) return false;
    // Every change is checked before any file work, so one bad name writes nothing.
    for (const ProfileChange& c : changes)
        if (!WritableEntry(c.section, c.key, c.value ? std::optional<std::string_view>(*c.value) : std::nullopt))
            return false;  // nothing is written
    return UpdateProfile(fileName, [&](IniDocument& doc) {
        bool changed = false;
        for (const ProfileChange& c : changes)
            changed |= c.value ? doc.SetValue(c.section, c.key, *c.value) : doc.DeleteKey(c.section, c.key);
        return changed;
    });
}

}  // namespace win
