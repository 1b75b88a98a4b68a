/*
 * Writes rows of sheet cells as one worksheet in the release 2 record layout. It first finds the
 * widest row and refuses rows or columns beyond the sheet's limits. It then writes a BOF record, a
 * RANGE record of the used area, one record per cell in row-major order, and an EOF record.
 * Example: 3 rows whose longest has 5 cells give a range from column 0, row 0 to column 4, row 2.
 */
#include "platform/report/ExportLotus.h"

#include <algorithm>

#include "platform/report/ECrpeError.h"

namespace report {

namespace {

constexpr unsigned kGeneral = 0x71;  // special format, general
constexpr unsigned kDate = 0x72;     // special format, day-month-year

}  // namespace

std::string WriteLotus(const std::vector<SheetRow>& rows, bool wks) {
    size_t columns = 0;
    for (const SheetRow& row : rows) columns = std::max(columns, row.size());
    if (rows.size() > kLotusRowLimit || columns > kLotusColumnLimit)
        throw ECrpeError(TCrpeErrorNumber::ceOutput,
                         "Export failed: " + std::to_string(rows.size()) + " rows of " + std::to_string(columns) +
                             " columns do not fit a " + (wks ? "WKS" : "WK1") + " worksheet (" +
                             std::to_string(kLotusRowLimit) + " rows of " + std::to_string(kLotusColumnLimit) + ")");
    std::string out;
    std::string bof;
    PutU16(bof, wks ? 0x0404 : 0x0406);
    PutRecord(out, 0x0000, bof);
    std::string range;
    PutU16(range, 0);
    PutU16(range, 0);
    // Empty input still gets a range, that of the single cell at column 0, row 0.
    PutU16(range, columns == 0 ? 0 : static_cast<unsigned>(columns - 1));
    PutU16(range, rows.empty() ? 0 : static_cast<unsigned>(rows.size() - 1));
    PutRecord(out, 0x0006, range);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell& cell = rows[r][c];
            std::string body;
            // The format byte goes before column and row; only date cells get the date format,
            // while numbers and texts get the general one.
            PutU8(body, cell.kind == SheetCell::Kind::Date ? kDate : kGeneral);
            PutU16(body, static_cast<unsigned>(c));
            PutU16(body, static_cast<unsigned>(r));
            if (cell.kind == SheetCell::Kind::Text) {
                body += '\'';  // left aligned
                body += cell.text;
                body += '\0';
                PutRecord(out, 0x000F, body);
            } else {
                PutDouble(body, cell.number);
                PutRecord(out, 0x000E, body);
            }
        }
    PutRecord(out, 0x0001, {});
    return out;
}

}  // namespace report
