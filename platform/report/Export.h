// Exports of a finished run: the format names and file extensions of the engine's file types, the
// bytes of the chosen format, and the destinations (a disk file, an application started with the file,
// mail through the system's sendmail interface). Every file is written under a temporary name beside
// its place and then renamed.
#pragma once

#include <string>

namespace report {

class BandSequence;
class TReportDocument;
struct TCrpeExportOptions;

// The format's name as profiles show it ("Comma-separated values (CSV)", "Microsoft Excel 5.0").
std::string ExportFormatName(const TCrpeExportOptions& options);
// The format's file extension with its dot (".csv", ".xls").
std::string ExportExtension(const TCrpeExportOptions& options);

// The exported file's bytes. Raises ECrpeError "Export format not supported: <name>" for a format that
// is not written.
std::string ExportContent(const BandSequence& sequence, const TReportDocument& document, const std::string& title,
                          const TCrpeExportOptions& options);

// The name of a mail's attachment that has no file name of its own: the title with every character
// other than letters, digits, blank, "-" and "_" replaced by "_", cut to 64 characters ("Report" when
// nothing is left), then the extension.
std::string AttachmentName(const std::string& title, const std::string& extension);

// Checks what can be checked before anything is exported: a destination that is not supported, a
// mail without a recipient, a mail header value holding a line break. Raises ECrpeError.
void CheckExportDestination(const TCrpeExportOptions& options);
// Writes `content` to the destination of `options`. Raises ECrpeError; a file destination then leaves
// no file behind, a mail leaves no temporary folder.
void DeliverExport(const std::string& content, const std::string& title, const TCrpeExportOptions& options);

}  // namespace report
