// The printer object: prints text lines with page breaks and a page number at the foot of every page on
// the printer chosen in the print dialogs. Without a display, or with no printer installed, it prints to
// a PDF file named after the document title in the PDF folder (HORALIS_PRINTOUTS, else a temporary
// folder); the file appears complete or not at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace ui {

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Installed printers. Injectable; by default the system's, and none without a display.
    std::vector<std::string> Printers() const;
    void SetPrinters(std::vector<std::string> names);
    // Index into Printers(); -1 is the default printer (the first). Raises rtl::Exception out of range.
    int PrinterIndex() const { return printerIndex_; }
    void SetPrinterIndex(int index);
    // Chooses a printer by name (a print dialog's answer); false when it is not installed.
    bool SelectPrinter(const std::string& name);
    // Name of the printer a document goes to; "" when it goes to a PDF file.
    std::string PrinterName() const;
    bool PrintsToPdf() const;

    std::string PdfFolder() const;
    void SetPdfFolder(const std::string& folder) { pdfFolder_ = folder; }

    // Title of the next document (also the PDF file's name).
    std::string Title;

    void BeginDoc();
    // One line; a line that no longer fits starts a new page. "\r\n" and "\n" inside split it.
    void WriteLine(const std::string& text);
    void NewPage();
    void EndDoc();
    // Drops the document being printed (no PDF file is left).
    void Abort();
    bool Printing() const { return painter_ != nullptr; }
    int PageNumber() const { return page_; }
    int LinesPerPage() const { return linesPerPage_; }
    // The PDF file of the last finished document ("" when it went to a printer).
    const std::string& OutputFile() const { return outputFile_; }

    QPrinter& QtPrinter();
    // Forgets injected printers, choice and title; for test fixtures.
    void Reset();

private:
    void FinishPage();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::vector<std::string> injected_;
    bool hasInjected_ = false;
    int printerIndex_ = -1;
    std::string pdfFolder_;
    std::string partFile_;
    std::string targetFile_;
    std::string outputFile_;
    int page_ = 0;
    int line_ = 0;
    int linesPerPage_ = 0;
    int lineHeight_ = 0;
};

TPrinter& Printer();

}  // namespace ui
