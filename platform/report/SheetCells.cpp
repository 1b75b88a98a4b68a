#include "platform/report/SheetCells.h"

#include <bit>
#include <cstring>

#include "platform/report/CodePage1252.h"

namespace report {

std::vector<SheetRow> SheetRows(const std::vector<ExportRecord>& records, size_t textLimit) {
    std::vector<SheetRow> rows;
    rows.reserve(records.size());
    for (const ExportRecord& record : records) {
        SheetRow row;
        for (const ExportCell& cell : record) {
            SheetCell out;
            switch (cell.value.kind()) {
                case Value::Kind::Number:
                    out.kind = SheetCell::Kind::Number;
                    out.number = cell.value.AsNumber();
                    break;
                case Value::Kind::Date:
                    out.kind = SheetCell::Kind::Date;
                    out.number = cell.value.AsNumber();
                    break;
                default:
                    out.text = ToCp1252(cell.printed);
                    if (out.text.size() > textLimit) out.text.resize(textLimit);
                    break;
            }
            row.push_back(std::move(out));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PutU8(std::string& out, unsigned value) { out += static_cast<char>(value & 0xFF); }

void PutU16(std::string& out, unsigned value) {
    PutU8(out, value);
    PutU8(out, value >> 8);
}

void PutU32(std::string& out, unsigned long value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, (value >> 16) & 0xFFFF);
}

void PutDouble(std::string& out, double value) {
    static_assert(sizeof(double) == 8 && std::endian::native == std::endian::little);
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);
    out.append(reinterpret_cast<const char*>(bytes), 8);
}

void PutRecord(std::string& out, unsigned id, const std::string& body) {
    PutU16(out, id);
    PutU16(out, static_cast<unsigned>(body.size()));
    out += body;
}

}  // namespace report
