// The record exports: one record per printed band instance of the report body (page headers and
// footers are not in the band sequence), its values in reading order (top to bottom, then left to
// right). Tab-separated, character-separated, CSV, fixed-width records (whole values, columns shared
// by the records of a band, a blank between fields) and the Data Interchange Format; every record ends
// with CR LF. docs/report-definitions.md describes each layout.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/report/Value.h"

namespace report {

class BandSequence;
struct TCrpeExportOptions;

struct ExportCell {
    Value value;          // as computed
    std::string printed;  // as the report prints it (its mask or date format applied)
    Align align = Align::Left;
    double x = 0, y = 0;  // points from the band's top left
    double width = 0;     // points; 0: to the page's right edge
};
using ExportRecord = std::vector<ExportCell>;

// The body's records; instances without a text or field item give none.
std::vector<ExportRecord> BodyRecords(const BandSequence& sequence);

// A cell's text: as printed when the report's date format (dates and times) or number format (numbers)
// is on for its kind; else dates as yyyy-mm-dd, times as hh:nn:ss and numbers without grouping, with "."
// before their decimals; texts and truth values always as printed.
std::string CellText(const ExportCell& cell, bool reportDates, bool reportNumbers);

// Whether a cell is written as a number: a number while the report's number format is off.
bool IsNumericCell(const ExportCell& cell, bool reportNumbers);
// Whether a cell is written as a date: a date while the report's date format is off.
bool IsDateCell(const ExportCell& cell, bool reportDates);

std::string WriteTabSeparated(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options);
std::string WriteCharacterSeparated(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options);
std::string WriteCsv(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options);
std::string WriteFixedRecords(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options);
std::string WriteDif(const std::vector<ExportRecord>& records, const TCrpeExportOptions& options);

// Characters (code points) of a UTF-8 text.
size_t CharacterCount(const std::string& text);
// The width of a cell in characters: one per 6 points, at least 1; 0 for a cell without a width.
int CharacterWidth(double points);

}  // namespace report
