// The worksheet exports in the BIFF versions of the spreadsheet's releases 2.1 to 5.0.
//
// BIFF2, BIFF3 and BIFF4 are single-worksheet files, a plain record stream: BOF, CODEPAGE (1252), the
// fonts, formats and cell formats the version needs, DIMENSIONS, one NUMBER or LABEL record per cell,
// EOF. BIFF5 is a workbook: a globals substream (BOF, CODEPAGE, FONT, FORMAT, the 16 cell formats the
// release expects and one for dates, BOUNDSHEET) and one worksheet substream, stored as the "Book"
// stream of a compound document. docs/report-definitions.md describes each record.
#pragma once

#include <string>
#include <vector>

#include "platform/report/SheetCells.h"

namespace report {

// Text cells hold at most this many characters in every BIFF version.
inline constexpr size_t kBiffTextLimit = 255;
// Rows and columns a BIFF2 to BIFF5 worksheet holds.
inline constexpr size_t kBiffRowLimit = 16384;
inline constexpr size_t kBiffColumnLimit = 256;

// The record stream of a worksheet (versions 2, 3, 4) or a workbook (5). Raises ECrpeError when the
// rows do not fit the sheet.
std::string WriteBiff(const std::vector<SheetRow>& rows, int version);
// The file of an Excel export of the given version (2 to 5): the stream itself, or for 5 the compound
// document that holds it.
std::string WriteExcelFile(const std::vector<SheetRow>& rows, int version);

}  // namespace report
