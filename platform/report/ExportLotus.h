// The worksheet exports of the spreadsheet's release 2 record format: WK1 (BOF 0x0406) and WKS (BOF
// 0x0404). Records: BOF, RANGE (the used cells), one NUMBER or LABEL per cell, EOF; a number in the
// general format, a date in the day-month-year format, a label with its alignment prefix. Texts in the
// Windows-1252 code page, cut at the label limit.
#pragma once

#include <string>
#include <vector>

#include "platform/report/SheetCells.h"

namespace report {

inline constexpr size_t kLotusTextLimit = 240;
inline constexpr size_t kLotusRowLimit = 8192;
inline constexpr size_t kLotusColumnLimit = 256;

// Raises ECrpeError when the rows do not fit the sheet.
std::string WriteLotus(const std::vector<SheetRow>& rows, bool wks);

}  // namespace report
