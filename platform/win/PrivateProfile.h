// The Windows profile functions over INI files (GetPrivateProfileString and its writer).
//
// A file name without a folder ("VM3370.INI") names a file of the Windows directory; any other name is a
// Windows or Linux path and is mapped through MapPath. Reads take the file as it is on disk (writers
// replace it atomically, so a reader never sees half a file); a missing or unreadable file reads as empty.
// Writes lock "<file>.lock", read the file, change it and replace it, so that concurrent writers of one
// file, in any process, lose nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/IniDocument.h"

namespace win {

// Linux path of the INI file a profile function or TIniFile works on.
std::string ProfileFilePath(std::string_view fileName);

// The INI file's text as it is on disk; empty when the file is missing or unreadable.
IniDocument ReadProfile(std::string_view fileName);

// Copies the value of `key` in `section` (or `defaultValue` without its trailing blanks when the file,
// section or key is missing) into `buffer` of `size` characters, keeping at most size-1 characters and
// a terminating NUL; returns the number of characters copied. A null `key` lists the section's key names,
// a null `section` the file's section names, each name NUL-terminated and the list ended by another NUL
// (when the list does not fit it is cut and size-2 is returned).
unsigned GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 unsigned size, const char* fileName);

// The same through a string: the value as read through a buffer of `bufferSize` characters.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    unsigned bufferSize, std::string_view fileName);

// The leading decimal number of the value ("12abc" gives 12, "abc" gives 0), `defaultValue` when the
// key is missing or empty; a negative number gives 0.
unsigned GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Sets the key (creating the file, section or key as needed); a null `value` deletes the key, a null
// `key` deletes the whole section. Returns false when the file cannot be written or a name or value
// would not read back as written (a line break in it, "]" in a section name, "=" in a key name).
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// One key of a profile file set to `value`, or deleted when there is none.
struct ProfileChange {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Makes every change, in order, in one replacement of the file: a reader, and a writer killed at any moment,
// leave the file with all of them or none. False, with nothing written, when the file cannot be written or
// any name or value would not read back as written (the same rules as WritePrivateProfileString).
bool WritePrivateProfileChanges(const std::vector<ProfileChange>& changes, std::string_view fileName);

}  // namespace win
