// The printer object: prints text lines with page breaks and a page number at the foot of every page on
// the printer chosen in the print dialogs, or painted pages (a report) on a named printer with its
// copies, collation and orientation, with or without a display. With no printer installed, or on the stand-in
// printers a test names (injected, or HORALIS_PRINTERS), it prints to a PDF file named after the document
// title in the PDF folder (HORALIS_PRINTOUTS, else the user's private
// "horalis-printouts-<user>" in the temporary folder); the file appears complete or not at all, readable
// by its owner only, with a job record beside it ("<file>.job": the chosen printer, copies, collation,
// orientation and page count, which the PDF itself cannot tell), which goes into place after the PDF, so
// that a record never stands without its file. A file chosen in a print dialog ("Print to File") takes
// the documents instead, replaced whole, without a job record: they are written beside it, never through the
// PDF folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace ui {

struct PrinterList;
class PrinterListHold;

// A document's settings.
struct TPrintJob {
    std::string PrinterName;  // one of Printers(); "" keeps the printer (or the file) chosen before
    int Copies = 1;           // 1 to kMaxCopies (PageOrder.h)
    bool Collate = true;
    // The pages to print, 1-based and inclusive; both 0 print every page.
    int FromPage = 0, ToPage = 0;
    // Painted documents only:
    bool Landscape = false;
    // The page in points as it is painted (already turned when landscape); 0 leaves the printer's paper.
    double PageWidth = 0, PageHeight = 0;
};

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Installed printers. Injectable; else the names in HORALIS_PRINTERS (separated by ";"; set and empty:
    // none), which a test gives a program it starts; else the print system's, with or without a display.
    // Injected and listed printers are stand-ins: what is printed on them goes to the PDF folder.
    // The print system is given a bounded time to answer (PrintSystem.h), and is asked once while a
    // PrinterListHold lives, as it does from the start of a document to its end.
    std::vector<std::string> Printers() const;
    // Why the print system gave no list at its last asking; "" when it answered or with stand-ins.
    std::string PrintSystemSilence() const;
    void SetPrinters(std::vector<std::string> names);
    // Index into Printers(); -1 is the default printer (the first). Raises rtl::Exception out of range.
    int PrinterIndex() const { return printerIndex_; }
    void SetPrinterIndex(int index);
    // Chooses a printer by name (a print dialog's answer), instead of a file chosen before; false when it
    // is not installed.
    bool SelectPrinter(const std::string& name);
    // Name of the printer a document goes to; "" when it goes to a PDF file.
    std::string PrinterName() const;
    // Name of the chosen printer (the first when none was chosen), also when the document goes to the PDF
    // folder; "" when no printer is installed or when a file was chosen, so that passing it on as a job's
    // printer keeps the file.
    std::string ChosenPrinter() const;
    bool PrintsToPdf() const;

    // The file a print dialog chose ("Print to File"): the documents go there as PDF until a printer is
    // chosen again. "" sends them to the printer, or to the PDF folder with no printer or a stand-in.
    const std::string& PrintFile() const { return printFile_; }
    void SetPrintFile(const std::string& path) { printFile_ = path; }

    std::string PdfFolder() const;
    void SetPdfFolder(const std::string& folder) { pdfFolder_ = folder; }

    // Title of the next document (also the PDF file's name).
    std::string Title;

    // Begins a text document on the job's printer with its copies and page range (its page settings are
    // the painted documents'). The pages are kept until EndDoc, which prints those of the range, again
    // for each copy the device does not make itself. Raises rtl::Exception for a printer that is not
    // installed, a number of copies the printer layer cannot take, or a device that cannot be opened.
    void BeginDoc(const TPrintJob& job = TPrintJob());
    // One line; a line that no longer fits starts a new page. "\r\n" and "\n" inside split it. A line wider
    // than the page goes on over the next printed lines, indented, each counting as a line of the page; they
    // start a new page together when they would not fit on the rest of this one.
    void WriteLine(const std::string& text);
    void NewPage();
    // Begins a painted document on the job's printer with its orientation, copies and collation; the
    // caller paints each page with Canvas() in device pixels (Resolution() dots per inch, origin at the
    // paper's corner) and calls NewPage between pages. Raises rtl::Exception for a printer that is not
    // installed, a number of copies the printer layer cannot take, or a device that cannot be opened. The
    // caller paints the pages of the job's range itself (PageOrder).
    void BeginPaintedDoc(const TPrintJob& job);
    QPainter& Canvas();
    int Resolution();
    // Whether the device makes the job's copies itself; when not (a PDF file), the caller paints the
    // pages once per copy.
    bool MakesCopies();
    // Ends the document. Raises rtl::Exception, with nothing written, when the page range of a text
    // document holds none of its pages or the file cannot be written; and with the print system's words when
    // it refused the document.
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
    bool StandInPrinters() const;
    void StartJob(const TPrintJob& job);
    void PaintTextPages();
    void OpenDevice(QPrinter& printer);
    void BeginTextDevice();
    void BeginPaintedDevice(const TPrintJob& job);
    void BeginPainter(QPrinter& printer);
    std::string WriteJobRecordPart(const std::string& path) const;
    void PutPdfInPlace();

    const PrinterList& Asked() const;

    mutable std::unique_ptr<PrinterList> asked_;  // the print system's last answer
    mutable int askedIn_ = 0;                     // the PrinterListHold it was asked in (0: none)
    std::unique_ptr<PrinterListHold> jobHold_;    // from the start of a document to its end
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPrinter> paintedPrinter_;
    QPrinter* device_ = nullptr;  // the printer of the document being printed
    std::unique_ptr<QPainter> painter_;
    std::vector<std::string> injected_;
    bool hasInjected_ = false;
    int printerIndex_ = -1;
    std::string pdfFolder_;
    std::string printFile_;
    std::string partFile_;
    std::string targetFile_;
    std::string outputFile_;
    std::vector<std::vector<std::string>> textPages_;  // the lines of a text document's pages
    int sheets_ = 0;                                   // pages that went to the device
    int page_ = 0;
    int line_ = 0;
    int linesPerPage_ = 0;
    int lineHeight_ = 0;
    bool painted_ = false;
    TPrintJob job_;
};

TPrinter& Printer();

}  // namespace ui
