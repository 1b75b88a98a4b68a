// Raw engine helpers of the maintenance program: the data directory from ODBC.INI, the folder check, a
// table's file through the dictionary's FILE.DDF, an empty copy of a live table's file, and fixed-width text.
//
// The raw calls run as an engine client of their own, so the stop that ends every clone releases only this
// client's files, never the tables the data-access layer holds open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vm7740 {

// ODBC.INI's section that names the suite's data folder, and the folder meant when it names none.
inline constexpr const char* kOdbcSection = "TIME & ATTENDANCE";
inline constexpr const char* kDefaultDataDirectory = "C:\\APPS\\HORALIS";

// ODBC.INI [TIME & ATTENDANCE] DATADIRECTORY as written (the default when absent), read afresh at every call.
std::string DataDirectorySetting();

// ODBC.INI [TIME & ATTENDANCE] DATADIRECTORY (default "C:\APPS\HORALIS"), read afresh at every call; "" when
// the folder fails ValidateDirectory (whose message is then shown).
std::string GetDataDirectory();

// True when the folder exists and can be entered; otherwise shows "ERROR: INVALID DIRECTORY SPECIFIED: " +
// folder and answers false. The process's current directory is never changed.
bool ValidateDirectory(const std::string& folder);

// Whether the folder (Windows or Linux path, either back-end) holds the suite's data: its dictionary can be
// read and the employee master's data file opens. What a folder must hold before the suite is switched to it.
bool HoldsSuiteData(const std::string& folder);

// The stored location of the dictionary entry named exactly `tableName` (as stored, with its padding, up to
// its first zero byte); "" when the name is empty, the dictionary cannot be opened or no entry has that name.
std::string GetTableLocation(const std::string& tableName);

// Creates, in `targetFolder`, an empty file with the file and key specification of the table's live file,
// named by the file-name part of its location (replacing a file of that name). False when a step failed.
bool CreateEmptyTableCopy(const std::string& tableName, const std::string& targetFolder);

// The file-name part of a location: what follows its last "\", "/" or ":" (trailing blanks removed). Every
// path that puts a table's file inside a folder of the maintenance program uses it, so that a location
// holding a folder or a drive never leads outside that folder.
std::string LocationFileName(std::string_view location);

// folder + "\" + name, without doubling a separator the folder ends with.
std::string JoinFolder(const std::string& folder, const std::string& name);

// Fixed-width text: `text` written as exactly `width` bytes (zero-filled, no terminator); a buffer field read
// back as at most `width` bytes ending at its first zero byte; a key text blank-padded to `width` (widths
// above 254 are not padded).
void StringToBuffer(const std::string& text, uint8_t* buffer, int width);
std::string BufferToString(const uint8_t* buffer, int width);
std::string PadKeyText(const std::string& text, int width);

}  // namespace vm7740
