#include "platform/report/ExportBiff.h"

#include <algorithm>

#include "platform/report/CompoundDocument.h"
#include "platform/report/ECrpeError.h"

namespace report {

namespace {

constexpr const char* kDateFormat = "mm/dd/yyyy";
constexpr const char* kFontName = "Arial";
constexpr unsigned kFontHeight = 200;  // twips: 10 points

std::string ShortString(const std::string& text) {
    std::string out;
    PutU8(out, static_cast<unsigned>(text.size()));
    return out + text;
}

// Per version: the record numbers that differ.
struct Ids {
    unsigned bof, dimensions, number, label, font, format, xf;
};

Ids IdsOf(int version) {
    switch (version) {
        case 2:
            return {0x0009, 0x0000, 0x0003, 0x0004, 0x0031, 0x001E, 0x0043};
        case 3:
            return {0x0209, 0x0200, 0x0203, 0x0204, 0x0231, 0x001E, 0x0243};
        case 4:
            return {0x0409, 0x0200, 0x0203, 0x0204, 0x0231, 0x041E, 0x0443};
        default:
            return {0x0809, 0x0200, 0x0203, 0x0204, 0x0031, 0x041E, 0x00E0};
    }
}

std::string Bof(int version, unsigned type) {
    std::string body;
    switch (version) {
        case 2:
            PutU16(body, 0x0002);
            PutU16(body, type);
            break;
        case 3:
        case 4:
            PutU16(body, version == 3 ? 0x0300 : 0x0400);
            PutU16(body, type);
            PutU16(body, 0);
            break;
        default:
            PutU16(body, 0x0500);
            PutU16(body, type);
            PutU16(body, 0);     // build
            PutU16(body, 1993);  // year
            break;
    }
    return body;
}

std::string Font(int version) {
    std::string body;
    PutU16(body, kFontHeight);
    PutU16(body, 0);                         // options
    if (version >= 3) PutU16(body, 0x7FFF);  // automatic colour
    if (version >= 5) {
        PutU16(body, 400);  // weight: normal
        PutU16(body, 0);    // escapement
        PutU8(body, 0);     // underline
        PutU8(body, 2);     // family: swiss
        PutU8(body, 0);     // character set: ANSI
        PutU8(body, 0);
    }
    return body + ShortString(kFontName);
}

// Number formats: BIFF2 and BIFF3 number them by their order (0 General, 1 the date); BIFF4 too, with
// two unused bytes first; BIFF5 gives each its index (a user format from 164 on).
constexpr unsigned kBiff5DateFormat = 164;

std::string Format(int version, unsigned index, const std::string& text) {
    std::string body;
    if (version == 4) PutU16(body, 0);
    if (version >= 5) PutU16(body, index);
    return body + ShortString(text);
}

// A cell format with the given number format; `style` for the style formats BIFF5 starts with.
std::string Xf(int version, unsigned format, bool style) {
    std::string body;
    switch (version) {
        case 2:
            PutU8(body, 0);       // font
            PutU8(body, 0);       // not used
            PutU8(body, format);  // number format; not locked
            PutU8(body, 0);       // alignment general, no borders
            break;
        case 3:
            PutU8(body, 0);                    // font
            PutU8(body, format);               // number format
            PutU8(body, style ? 0x05 : 0x01);  // locked; style
            PutU8(body, 0);                    // attributes used
            PutU16(body, style ? 0xFFF0 : 0);  // alignment general; parent style (none for a style)
            PutU16(body, 0);                   // fill
            PutU32(body, 0);                   // borders
            break;
        case 4:
            PutU8(body, 0);
            PutU8(body, format);
            PutU16(body, style ? 0xFFF5 : 0x0001);  // locked, style, parent
            PutU8(body, 0);                         // alignment
            PutU8(body, 0);                         // attributes used
            PutU16(body, 0);                        // background
            PutU32(body, 0);                        // borders
            break;
        default:
            PutU16(body, 0);
            PutU16(body, format);
            PutU16(body, style ? 0xFFF5 : 0x0001);
            PutU8(body, 0x20);  // alignment general, vertical bottom
            PutU8(body, 0);     // orientation
            PutU32(body, 0);    // used attributes, background
            PutU32(body, 0);    // borders
            break;
    }
    return body;
}

void CheckSize(const std::vector<SheetRow>& rows, int version) {
    size_t columns = 0;
    for (const SheetRow& row : rows) columns = std::max(columns, row.size());
    if (rows.size() > kBiffRowLimit || columns > kBiffColumnLimit)
        throw ECrpeError(TCrpeErrorNumber::ceOutput,
                         "Export failed: " + std::to_string(rows.size()) + " rows of " + std::to_string(columns) +
                             " columns do not fit a BIFF" + std::to_string(version) + " worksheet (" +
                             std::to_string(kBiffRowLimit) + " rows of " + std::to_string(kBiffColumnLimit) + ")");
}

// DIMENSIONS, the cells and EOF of the worksheet; `general` and `date` are the cells' formats (in
// BIFF2 the cell format's index is also its number format's).
void Sheet(std::string& out, const std::vector<SheetRow>& rows, int version, unsigned general, unsigned date) {
    const Ids ids = IdsOf(version);
    size_t columns = 0;
    for (const SheetRow& row : rows) columns = std::max(columns, row.size());
    std::string dimensions;
    PutU16(dimensions, 0);
    PutU16(dimensions, static_cast<unsigned>(rows.size()));
    PutU16(dimensions, 0);
    PutU16(dimensions, static_cast<unsigned>(columns));
    if (version >= 3) PutU16(dimensions, 0);
    PutRecord(out, ids.dimensions, dimensions);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell& cell = rows[r][c];
            std::string body;
            PutU16(body, static_cast<unsigned>(r));
            PutU16(body, static_cast<unsigned>(c));
            const unsigned format = cell.kind == SheetCell::Kind::Date ? date : general;
            if (version == 2) {
                // Cell attributes: the cell format, its number format (font 0), alignment general.
                PutU8(body, format);
                PutU8(body, format);
                PutU8(body, 0);
            } else {
                PutU16(body, format);
            }
            if (cell.kind == SheetCell::Kind::Text) {
                if (version == 2)
                    PutU8(body, static_cast<unsigned>(cell.text.size()));
                else
                    PutU16(body, static_cast<unsigned>(cell.text.size()));
                body += cell.text;
                PutRecord(out, ids.label, body);
            } else {
                PutDouble(body, cell.number);
                PutRecord(out, ids.number, body);
            }
        }
    PutRecord(out, 0x000A, {});
}

}  // namespace

std::string WriteBiff(const std::vector<SheetRow>& rows, int version) {
    CheckSize(rows, version);
    const Ids ids = IdsOf(version);
    std::string codepage;
    PutU16(codepage, 1252);
    std::string out;
    if (version <= 4) {
        PutRecord(out, ids.bof, Bof(version, 0x0010));
        PutRecord(out, 0x0042, codepage);
        PutRecord(out, ids.font, Font(version));
        PutRecord(out, ids.format, Format(version, 0, "General"));
        PutRecord(out, ids.format, Format(version, 1, kDateFormat));
        PutRecord(out, ids.xf, Xf(version, 0, false));
        PutRecord(out, ids.xf, Xf(version, 1, false));
        Sheet(out, rows, version, 0, 1);
        return out;
    }
    // BIFF5: the globals, whose BOUNDSHEET points at the worksheet's BOF, then the worksheet.
    PutRecord(out, ids.bof, Bof(5, 0x0005));
    PutRecord(out, 0x0042, codepage);
    // Fonts 0 to 3 and 5 (the release skips index 4).
    for (int f = 0; f < 5; ++f) PutRecord(out, ids.font, Font(5));
    PutRecord(out, ids.format, Format(5, kBiff5DateFormat, kDateFormat));
    for (int x = 0; x < 15; ++x) PutRecord(out, ids.xf, Xf(5, 0, true));
    PutRecord(out, ids.xf, Xf(5, 0, false));                 // 15: the cells' general format
    PutRecord(out, ids.xf, Xf(5, kBiff5DateFormat, false));  // 16: dates
    std::string sheetName = "Sheet1";
    std::string boundsheet;
    const size_t offsetAt = out.size() + 4;
    PutU32(boundsheet, 0);  // the worksheet's BOF offset, filled in below
    PutU8(boundsheet, 0);   // visible
    PutU8(boundsheet, 0);   // worksheet
    boundsheet += ShortString(sheetName);
    PutRecord(out, 0x0085, boundsheet);
    PutRecord(out, 0x000A, {});
    const unsigned long sheetAt = out.size();
    for (int i = 0; i < 4; ++i) out[offsetAt + i] = static_cast<char>((sheetAt >> (8 * i)) & 0xFF);
    PutRecord(out, ids.bof, Bof(5, 0x0010));
    Sheet(out, rows, 5, 15, 16);
    return out;
}

std::string WriteExcelFile(const std::vector<SheetRow>& rows, int version) {
    std::string stream = WriteBiff(rows, version);
    if (version < 5) return stream;
    return WriteCompoundDocument("Book", stream);
}

}  // namespace report
