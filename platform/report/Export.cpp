/*
 * Maps each TCrpeExportFileType to the name profiles show, its file extension and the writer that
 * produces its bytes. ExportContent picks the input each writer needs: the delimited, record and
 * spreadsheet formats take the body records of the band sequence, the plain-text formats take the
 * sequence itself, and RTF, Word and HTML take the laid-out document. The spreadsheet formats
 * first turn the records into sheet rows cut to their format's text limit. A file type with a name
 * and extension but no writer reaches Refuse, whose message names the format through
 * ExportFormatName.
 */
#include "platform/report/Export.h"

#include "platform/report/BandSequence.h"
#include "platform/report/ECrpeError.h"
#include "platform/report/ExportBiff.h"
#include "platform/report/ExportDocument.h"
#include "platform/report/ExportLotus.h"
#include "platform/report/ExportRecords.h"
#include "platform/report/ExportText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"

namespace report {

namespace {

using Type = TCrpeExportFileType;

// ExcelVersion is used as a zero-based index. It picks the name from kExcel and, plus 2, the BIFF
// version passed to WriteExcelFile. So index 0 gives "Microsoft Excel 2.1" and BIFF2, and index 3
// gives "Microsoft Excel 5.0" and BIFF5.
int ExcelIndex(const TCrpeExportOptions& options) { return static_cast<int>(options.ExcelVersion); }

// Never returns. It raises ceOutput with the same name profiles show, e.g. "Export format not
// supported: Crystal Reports (RPT)".
[[noreturn]] void Refuse(const TCrpeExportOptions& options) {
    throw ECrpeError(TCrpeErrorNumber::ceOutput, "Export format not supported: " + ExportFormatName(options));
}

}  // namespace

std::string ExportFormatName(const TCrpeExportOptions& options) {
    // The entries are in the order of ExcelVersion's index, one per BIFF version from 2 to 5.
    static const char* const kExcel[] = {"Microsoft Excel 2.1", "Microsoft Excel 3.0", "Microsoft Excel 4.0",
                                         "Microsoft Excel 5.0"};
    switch (options.FileType) {
        case Type::TabSeparated:
            return "Tab-separated values";
        case Type::CharacterSeparated:
            return "Character-separated values";
        case Type::Csv:
            return "Comma-separated values (CSV)";
        case Type::Ascii:
            return "ASCII Text";
        case Type::TabSeparatedText:
            return "Tab-separated Text";
        case Type::PaginatedText:
            return "Paginated tab-separated Text";
        case Type::Records:
            return "Records";
        case Type::CrystalReportRPT:
            return "Crystal Reports (RPT)";
        case Type::Dif:
            return "Data Interchange Format (DIF)";
        case Type::RTF:
            return "Rich Text Format";
        case Type::WordForWindows:
            return "Microsoft Word for Windows";
        case Type::ExcelXLS:
            // Only this file type's name depends on another option, so the returned name also
            // tells which Excel release was chosen.
            return kExcel[ExcelIndex(options)];
        case Type::LotusWK1:
            return "Lotus 1-2-3 WK1";
        case Type::LotusWK3:
            return "Lotus 1--2-3 WK3";
        case Type::LotusWKS:
            return "Lotus 1-2-3 WKS";
        case Type::HTML30:
            return "HTML 3.0";
        case Type::HTML32ext:
            return "Internet Explorer HTML";
        case Type::HTML32std:
            return "Netscape HTML";
    }
    // Reached only when FileType holds a value that no case names; the caller then gets an empty
    // name.
    return {};
}

std::string ExportExtension(const TCrpeExportOptions& options) {
    switch (options.FileType) {
        case Type::TabSeparated:
            return ".tsv";
        case Type::CharacterSeparated:
            return ".chr";
        case Type::Csv:
            return ".csv";
        case Type::Ascii:
        // Both text formats share ".txt", so the extension alone does not tell them apart.
        case Type::PaginatedText:
            return ".txt";
        case Type::TabSeparatedText:
            return ".ttx";
        case Type::Records:
            return ".rec";
        case Type::CrystalReportRPT:
            return ".rpt";
        case Type::Dif:
            return ".dif";
        case Type::RTF:
            return ".rtf";
        case Type::WordForWindows:
            return ".doc";
        case Type::ExcelXLS:
            return ".xls";
        case Type::LotusWK1:
            return ".wk1";
        case Type::LotusWK3:
            return ".wk3";
        case Type::LotusWKS:
            return ".wks";
        case Type::HTML30:
        case Type::HTML32ext:
        case Type::HTML32std:
            return ".htm";
    }
    // Reached only for a FileType that no case names; the result is then an empty extension.
    return {};
}

std::string ExportContent(const BandSequence& sequence, const TReportDocument& document, const std::string& title,
                          const TCrpeExportOptions& options) {
    switch (options.FileType) {
        case Type::TabSeparated:
            // The record-based writers get the options as well, unlike the layout-based text
            // writers below.
            return WriteTabSeparated(BodyRecords(sequence), options);
        case Type::CharacterSeparated:
            return WriteCharacterSeparated(BodyRecords(sequence), options);
        case Type::Csv:
            return WriteCsv(BodyRecords(sequence), options);
        case Type::Records:
            return WriteFixedRecords(BodyRecords(sequence), options);
        case Type::Dif:
            return WriteDif(BodyRecords(sequence), options);
        case Type::Ascii:
            return WriteAsciiText(sequence);
        case Type::TabSeparatedText:
            return WriteTabSeparatedText(sequence);
        case Type::PaginatedText:
            // LinesPerPage is the only option the paginated writer receives.
            return WritePaginatedText(sequence, options.LinesPerPage);
        case Type::RTF:
        // Word for Windows is written as RTF; only its ".doc" extension and its name differ.
        case Type::WordForWindows:
            return WriteRtf(document);
        case Type::HTML30:
            return WriteHtml(document, title, HtmlType::Html30);
        case Type::HTML32ext:
            return WriteHtml(document, title, HtmlType::Html32Extended);
        case Type::HTML32std:
            return WriteHtml(document, title, HtmlType::Html32Standard);
        case Type::ExcelXLS:
            // BIFF rows are built with a 255-character text limit. WriteExcelFile also raises
            // ceOutput when the rows exceed the BIFF sheet's row or column limit.
            return WriteExcelFile(SheetRows(BodyRecords(sequence), kBiffTextLimit), ExcelIndex(options) + 2);
        case Type::LotusWK1:
            // The flag is true only for WKS, so WK1 and WKS share one writer.
            return WriteLotus(SheetRows(BodyRecords(sequence), kLotusTextLimit), false);
        case Type::LotusWKS:
            return WriteLotus(SheetRows(BodyRecords(sequence), kLotusTextLimit), true);
        // These types have a name and an extension but no writer, so they break out to Refuse.
        case Type::CrystalReportRPT:
        case Type::LotusWK3:
            break;
    }
    // Also reached for a FileType outside the case labels; Refuse is noreturn, so the function
    // needs no return after it.
    Refuse(options);
}

}  // namespace report
