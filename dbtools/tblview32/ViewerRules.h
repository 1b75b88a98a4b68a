// The table viewer's rules that need no window: its settings file, the path of a file the engine did not
// find, the search through a table's rows, the search history, and the command lines the program takes.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/CommandLine.h"

namespace db {
class TtbTable;
}

namespace win {
class TIniFile;
}

namespace tblview32 {

// tblview32.ini in the Windows directory, and its sections and keys.
inline constexpr const char* kSettingsFile = "tblview32.ini";
inline constexpr const char* kDatabaseSection = "Database";
inline constexpr const char* kNameKey = "Name";
inline constexpr const char* kTableKey = "Table";
inline constexpr const char* kAltPathKey = "Alt Path";
inline constexpr const char* kDefaultAltPath = "c:\\horalis";
inline constexpr const char* kViewerSection = "tblview32";
inline constexpr const char* kRememberPasswordKey = "RememberPassword";
inline constexpr const char* kQueryOpenTableKey = "query open table";
inline constexpr const char* kFindHistorySection = "Find History";
inline constexpr int kFindHistoryKeys = 20;

// The database chosen first: the saved name ("" means "Time & Attendance") when it is in the list, else the
// list's first entry; -1 for an empty list.
int InitialDatabaseIndex(const std::vector<std::string>& databases, const std::string& savedName);

// The table chosen first: the saved one when the list holds it, else the first table of the database that
// holds a row (a table that cannot be opened counts as empty), else the list's first entry; -1 for an empty
// list.
int InitialTableIndex(const std::string& databaseName, const std::vector<std::string>& tables,
                      const std::string& savedTable);

// True for an engine error text that says a file was not found ("Btrieve Status 12").
bool IsFileNotFoundText(const std::string& errorText);
// The path between the first "[" of the error text and the "]" after it; "" when the text names none.
std::string ExtractTablePath(const std::string& errorText);
// The file name of a path (after its last "\" or "/"), joined to the alternative folder with "\".
std::string AlternativeTablePath(const std::string& altFolder, const std::string& path);
// The box that keeps a table in read-only mode because its file at `path` is damaged (db::DataFileDamage:
// every page read, every record held against its keys); "" when the file is whole.
std::string DamagedTableRefusal(const std::string& path);

// Moves the cursor forward from its current row to the first row whose field value, trimmed and in capitals,
// equals `upperText`; true when one was found. Without one the table stands at its end.
bool SearchForward(db::TtbTable& table, const std::string& fieldName, const std::string& upperText);

// The history as it is kept: keys "Find1" to "Find20", empty ones skipped.
std::vector<std::string> ReadFindHistory(const win::TIniFile& settings);
// `text` to the front: moved there when the history holds it, else inserted there.
void AddToFindHistory(std::vector<std::string>& history, const std::string& text);
// Writes the first twenty entries under the twenty keys, empty texts for missing entries.
void WriteFindHistory(win::TIniFile& settings, const std::vector<std::string>& history);

// The command lines the viewer takes: nothing, or the suite menu's "P".
const ui::CommandLineForms& CommandLines();

}  // namespace tblview32
