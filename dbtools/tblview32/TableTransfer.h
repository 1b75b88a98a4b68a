// Export and import of a table as tab-separated text: the first line holds the field names, every further
// line one row's values as text in field order, lines ended by CR LF. Values go through the data-access
// layer's text forms both ways, so an export imports back unchanged.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace tblview32 {

// Writes every row of the open table from the first on; answers the number of rows. The file is written to
// a temporary name and renamed, so a failed export leaves no cut file. A value that cannot be converted to
// text is written empty. Raises win::EFileError naming the file when it cannot be written.
int ExportTable(db::TtbTable& table, const std::string& path);

// The lines of an import file: split at CR LF (or LF alone); the line break after the last line ends it and
// adds no line. Raises win::EFileError naming the file when it cannot be read.
std::vector<std::string> ReadImportLines(const std::string& path);

struct TImportResult {
    int imported = 0;                   // rows posted
    int records = 0;                    // lines after the header
    std::vector<std::string> rejected;  // lines refused for a duplicate key, as read
};

// Appends one row per line after the header. Values are assigned by the header's field names at the same
// position; an unknown field, a missing value or a text the field cannot take leaves that field empty. A row
// refused for a duplicate key is cancelled and its line kept; any other error leaves here. `afterLine` runs
// after every line.
TImportResult ImportLines(db::TtbTable& table, const std::vector<std::string>& lines,
                          const std::function<void()>& afterLine = {});

// Writes the rejected lines, one per line, to "Error.Txt" in `folder` (Linux path), replacing an older one.
void WriteErrorFile(const std::string& folder, const std::vector<std::string>& lines);

}  // namespace tblview32
