// The cells of the spreadsheet exports: one row per record of the record exports (rows may be ragged),
// numbers and dates as numeric cells (a date as its day serial), every other value as text, texts in
// the Windows-1252 code page ("?" for a character it lacks) and cut at the format's cell limit.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ExportRecords.h"

namespace report {

struct SheetCell {
    enum class Kind { Number, Date, Text };
    Kind kind = Kind::Text;
    double number = 0;  // Number and Date (days since 1899-12-30, the spreadsheets' serial)
    std::string text;   // Text, in Windows-1252
};
using SheetRow = std::vector<SheetCell>;

std::vector<SheetRow> SheetRows(const std::vector<ExportRecord>& records, size_t textLimit);

// Little-endian writers for the binary records.
void PutU8(std::string& out, unsigned value);
void PutU16(std::string& out, unsigned value);
void PutU32(std::string& out, unsigned long value);
void PutDouble(std::string& out, double value);
// A record of the BIFF and Lotus worksheets: its number and length (16 bits each), then its body.
void PutRecord(std::string& out, unsigned id, const std::string& body);

}  // namespace report
