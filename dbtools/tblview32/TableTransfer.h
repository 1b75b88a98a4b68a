// Export and import of a table as tab-separated text: the first line holds the field names, every further
// line one row's values as text in field order, lines ended by CR LF. Values go through the data-access
// layer's text forms both ways, so an export imports back unchanged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"

namespace db {
class TtbTable;
}

namespace tblview32 {

struct TExportResult {
    int rows = 0;            // rows written
    int blanked = 0;         // values that held a tab, CR or LF
    int firstRow = 0;        // the first such value: its row (from 1, in the table's order) ...
    std::string firstField;  // ... and its field
};

// Writes every row of the open table from the first on. The file is written to a temporary name and
// renamed, so a failed export leaves no cut file. A value that cannot be converted to text is written empty.
// The format has no escape for a tab or a line break inside a value, so each tab, CR and LF in a value is
// written as a blank and the value counted. Raises win::EFileError naming the file when it cannot be written.
TExportResult ExportTable(db::TtbTable& table, const std::string& path);

// What the export says when it ends: "Successfully exported <rows> record(s).", followed, when values held a
// tab or a line break, by how many and where the first one was.
std::string ExportMessage(const TExportResult& result);

// The lines of an import file: split at CR LF (or LF alone); the line break after the last line ends it and
// adds no line. Raises win::EFileError naming the file when it cannot be read.
std::vector<std::string> ReadImportLines(const std::string& path);

struct TImportResult {
    int imported = 0;                   // rows posted
    int records = 0;                    // lines after the header
    std::vector<std::string> rejected;  // lines refused, as read
    std::vector<std::string> reasons;   // why each was refused: "line <n>: <reason>", n counting the header
};

// An import file whose header does not fit the table: nothing was written.
class EImportRefused : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Appends one row per line after the header, all in one transaction of the table's database: an error other
// than a refused line (a full disk, a file-size limit) undoes every row of the file and raises, so a second
// import of the same file after the cause is mended imports each row once. A commit whose outcome the database
// server could not tell (status 38) is said to have maybe stored the rows, not to have undone them. Every header column
// must name a field of the table (EImportRefused before any row otherwise). Values are assigned by the header's field
// names at the same position; an empty value leaves its field empty. A line is refused, and kept with its reason, when
// it has more or fewer fields than the header (a value cut at a tab or a line break), when a value does not fit
// its field (a text longer than the field, a number, date or time that does not read), or when its row's key is
// already in the table. `afterLine` runs after every line.
TImportResult ImportLines(db::TtbTable& table, const std::vector<std::string>& lines,
                          const std::function<void()>& afterLine = {});

// What the import says when it ends: "Successfully imported <rows> of <lines> records.", followed, when lines
// were refused, by how many went to Error.Txt and the reasons of the first of them.
std::string ImportMessage(const TImportResult& result);

// Writes the rejected lines, one per line, to "Error.Txt" in `folder` (Linux path), replacing an older one.
void WriteErrorFile(const std::string& folder, const std::vector<std::string>& lines);

}  // namespace tblview32
