/*
 * Turns the body of a band sequence into records of cells and writes them in five flat layouts.
 * BodyRecords gathers each printed band instance's text and field items, with their computed
 * value, printed text, alignment and place, sorted into reading order. Each writer asks CellText
 * for a cell's text under the two report-format options. The fixed-width writer also groups
 * records whose cells sit at the same places and gives each group shared column widths.
 */
#include "platform/report/ExportRecords.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/report/BandSequence.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/FormatDateTime.h"

namespace report {

namespace {

constexpr const char* kEndOfRecord = "\r\n";
constexpr double kPointsPerCharacter = 6;

// Tabs and line breaks inside a value would split it; they become blanks where nothing can quote them.
std::string Flat(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string Doubled(const std::string& text, const std::string& quote) {
    // An empty quote leaves the text as it is; searching for an empty string would match at every
    // position and the loop would never end.
    if (quote.empty()) return text;
    std::string out;
    size_t from = 0;
    // Each occurrence of the quote is written twice: with the quote ", the text a"b becomes a""b.
    for (size_t at = text.find(quote); at != std::string::npos; at = text.find(quote, from)) {
        out.append(text, from, at - from).append(quote).append(quote);
        from = at + quote.size();
    }
    return out.append(text, from, std::string::npos);
}

}  // namespace

std::vector<ExportRecord> BodyRecords(const BandSequence& sequence) {
    std::vector<ExportRecord> records;
    for (const BandInstance& instance : sequence.Instances()) {
        const Band& band = sequence.BandOf(instance);
        const std::vector<Value> values = sequence.Values(instance);
        ExportRecord record;
        // v counts only text and field items, so values holds one entry per such item, while
        // instance.texts is indexed by the item's position i in the band.
        size_t v = 0;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const Item& item = band.items[i];
            if (item.type != Item::Type::Text && item.type != Item::Type::Field) continue;
            ExportCell cell;
            cell.value = values[v++];
            cell.printed = instance.texts[i];
            cell.align = item.align;
            cell.x = item.x;
            cell.y = item.y;
            cell.width = item.width;
            record.push_back(std::move(cell));
        }
        // A band instance with no text or field item gives no record at all.
        if (record.empty()) continue;
        // Reading order: items whose tops lie within a point share a line.
        std::stable_sort(record.begin(), record.end(), [](const ExportCell& a, const ExportCell& b) {
            // Tops more than a point apart are ordered by top; closer tops count as one line and
            // are ordered by left edge, so cells at y 10 and 10.8 sort by x.
            if (std::fabs(a.y - b.y) > 1) return a.y < b.y;
            return a.x < b.x;
        });
        records.push_back(std::move(record));
    }
    return records;
}

bool IsNumericCell(const ExportCell& cell, bool reportNumbers) {
    // With the report's number format on, a number is written as its printed text instead.
    return !reportNumbers && cell.value.kind() == Value::Kind::Number;
}

bool IsDateCell(const ExportCell& cell, bool reportDates) {
    return !reportDates && cell.value.kind() == Value::Kind::Date;
}

std::string CellText(const ExportCell& cell, bool reportDates, bool reportNumbers) {
    switch (cell.value.kind()) {
        case Value::Kind::Number:
            return reportNumbers ? cell.printed : cell.value.AsText();
        case Value::Kind::Date:
            // Dates and times are held as numbers, which FormatDateTime writes in fixed patterns
            // regardless of the report's own formats.
            return reportDates ? cell.printed : rtl::FormatDateTime("yyyy-mm-dd", cell.value.AsNumber());
        case Value::Kind::Time:
            return reportDates ? cell.printed : rtl::FormatDateTime("hh:nn:ss", cell.value.AsNumber());
        default:
            return cell.printed;
    }
}

std::string WriteTabSeparated(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options) {
    std::string out;
    for (const ExportRecord& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0) out += '\t';
            // Tabs and line breaks are turned into blanks, since this layout has no quoting.
            out += Flat(CellText(record[i], options.UseReportDateFormat, options.UseReportNumberFormat));
        }
        out += kEndOfRecord;
    }
    return out;
}

std::string WriteCharacterSeparated(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options) {
    const std::string& quote = options.CharSepQuote;
    std::string out;
    for (const ExportRecord& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            // Every value is enclosed in the configured quote, with any quote inside it doubled;
            // an empty quote writes values bare.
            if (i > 0) out += options.CharSepSeparator;
            const std::string text = CellText(record[i], options.UseReportDateFormat, options.UseReportNumberFormat);
            out += quote + Doubled(text, quote) + quote;
        }
        out += kEndOfRecord;
    }
    return out;
}

std::string WriteCsv(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options) {
    std::string out;
    for (const ExportRecord& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0) out += ',';
            const std::string text = CellText(record[i], options.UseReportDateFormat, options.UseReportNumberFormat);
            // Only values holding a comma, a double quote, CR or LF get quoted: a,b becomes "a,b"
            // while 12 stays 12.
            if (text.find_first_of(",\"\r\n") != std::string::npos)
                out += "\"" + Doubled(text, "\"") + "\"";
            else
                out += text;
        }
        out += kEndOfRecord;
    }
    return out;
}

size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

int CharacterWidth(double points) {
    if (points <= 0) return 0;
    // Rounded to the nearest character: 40 points give lround(6.67) = 7; 2 points round to 0 and
    // are raised to 1.
    return std::max(1, static_cast<int>(std::lround(points / kPointsPerCharacter)));
}

namespace {

// A record's field texts padded to their widths, before the blanks that keep fields apart.
std::vector<std::string> PaddedFields(const ExportRecord& record, const std::vector<int>& widths,
                                      const TCrpeExportOptions& options) {
    std::vector<std::string> fields;
    for (size_t k = 0; k < record.size(); ++k) {
        const ExportCell& cell = record[k];
        const std::string text = Flat(CellText(cell, options.UseReportDateFormat, options.UseReportNumberFormat));
        const size_t length = CharacterCount(text);
        // A text already as wide as its field, or wider, gets no padding.
        const std::string pad(widths[k] > static_cast<int>(length) ? widths[k] - length : 0, ' ');
        // Centered text gets the smaller half of the padding before it: 5 blanks split into 2
        // before and 3 after.
        if (cell.align == Align::Right)
            fields.push_back(pad + text);
        else if (cell.align == Align::Center)
            fields.push_back(pad.substr(0, pad.size() / 2) + text + pad.substr(pad.size() / 2));
        else
            fields.push_back(text + pad);
    }
    return fields;
}

// The cells' places, which the records of one band share.
using Layout = std::vector<std::tuple<double, double, double, Align>>;

// Two records share a group only if they have the same number of cells and each cell matches in x,
// y, width and alignment.
Layout LayoutOf(const ExportRecord& record) {
    Layout layout;
    for (const ExportCell& cell : record) layout.emplace_back(cell.x, cell.y, cell.width, cell.align);
    return layout;
}

}  // namespace

// The records of one band share their columns, so that each field starts at the same character in all
// of them: a field is as wide as its item (one character per 6 points) or as the band's longest value
// in it, whichever is more, and one blank goes before a field wherever, in any of the band's records,
// its text would run into the text before it.
std::string WriteFixedRecords(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options) {
    // Records are grouped by layout in a map, but each line is stored at its record's index, so
    // the output keeps the records' order.
    std::map<Layout, std::vector<size_t>> bands;
    for (size_t r = 0; r < records.size(); ++r) bands[LayoutOf(records[r])].push_back(r);
    std::vector<std::string> lines(records.size());
    for (const auto& [layout, members] : bands) {
        std::vector<int> widths;
        // Starting widths come from the group's first record; every member has the same item
        // widths, because widths are part of the layout key.
        for (const ExportCell& cell : records[members.front()]) widths.push_back(CharacterWidth(cell.width));
        for (size_t r : members)
            for (size_t k = 0; k < layout.size(); ++k) {
                const ExportCell& cell = records[r][k];
                if (cell.width <= 0) continue;  // a field without a width takes its value's length
                const std::string text =
                    Flat(CellText(cell, options.UseReportDateFormat, options.UseReportNumberFormat));
                // A value longer than its item widens that column for the whole group.
                widths[k] = std::max(widths[k], static_cast<int>(CharacterCount(text)));
            }
        std::vector<std::vector<std::string>> fields;
        for (size_t r : members) fields.push_back(PaddedFields(records[r], widths, options));
        for (size_t k = 0; k < layout.size(); ++k) {
            bool blank = false;
            // The blank is decided once per column for all members: if any member's line so far
            // ends in a non-blank and its field starts with one, every member gets the blank.
            // Example: one record's line ends in "12" and its field is "ab", so all records of the
            // group get a blank before this column, even those whose field starts with blanks.
            for (size_t m = 0; m < members.size() && !blank; ++m) {
                const std::string& line = lines[members[m]];
                const std::string& field = fields[m][k];
                blank = !line.empty() && line.back() != ' ' && !field.empty() && field.front() != ' ';
            }
            for (size_t m = 0; m < members.size(); ++m) lines[members[m]] += (blank ? " " : "") + fields[m][k];
        }
    }
    std::string out;
    for (const std::string& line : lines) out += line + kEndOfRecord;
    return out;
}

std::string WriteDif(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options) {
    size_t columns = 0;
    // VECTORS gives the longest record's cell count; shorter records simply end early.
    for (const ExportRecord& record : records) columns = std::max(columns, record.size());
    auto string = [](const std::string& text) { return "\"" + Doubled(Flat(text), "\"") + "\""; };
    std::string out;
    auto entry = [&out](const std::string& head, const std::string& text) {
        out += head + kEndOfRecord + text + kEndOfRecord;
    };
    // Each header entry is its name, then its numbers, then an empty string value, each on its own
    // line.
    entry("TABLE", "0,1");
    out += string("") + kEndOfRecord;
    entry("VECTORS", "0," + std::to_string(columns));
    out += string("") + kEndOfRecord;
    entry("TUPLES", "0," + std::to_string(records.size()));
    out += string("") + kEndOfRecord;
    entry("DATA", "0,0");
    out += string("") + kEndOfRecord;
    for (const ExportRecord& record : records) {
        // Each record opens with the special entry -1,0 BOT, and the data ends with -1,0 EOD.
        entry("-1,0", "BOT");
        for (const ExportCell& cell : record) {
            const std::string text = CellText(cell, options.UseReportDateFormat, options.UseReportNumberFormat);
            // Numbers (when the number format is off) are written as type 0, with the value in the
            // header and V below it; all other cells are type 1 with a quoted string.
            if (IsNumericCell(cell, options.UseReportNumberFormat))
                entry("0," + text, "V");
            else
                entry("1,0", string(text));
        }
    }
    entry("-1,0", "EOD");
    return out;
}

}  // namespace report
