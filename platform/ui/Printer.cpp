#include "platform/ui/Printer.h"

#include <unistd.h>

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/LineWrap.h"
#include "platform/ui/PageOrder.h"
#include "platform/ui/PrintSystem.h"
#include "platform/ui/PrintoutFiles.h"
#include "platform/ui/seams/PrinterNames.h"
#include "platform/win/AtomicFile.h"

namespace ui {

namespace {

std::string SafeFileName(const std::string& title) {
    std::string name;
    for (char c : title) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
    }
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
    return name.empty() ? "document" : name;
}

}  // namespace

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

std::vector<std::string> TPrinter::Printers() const {
    if (hasInjected_) return injected_;
    if (const char* listed = std::getenv("HORALIS_PRINTERS")) return rtl::SplitNonEmpty(listed, ';');
    // The print system's queues: asking for them needs no display, so an unattended run prints on the same
    // printers as an interactive one.
    return Asked().names;
}

const PrinterList& TPrinter::Asked() const {
    const int hold = PrinterListHold::Current();
    if (!asked_ || hold == 0 || hold != askedIn_) {
        asked_ = std::make_unique<PrinterList>(CurrentPrintSystem().Printers());
        askedIn_ = hold;
    }
    return *asked_;
}

std::string TPrinter::PrintSystemSilence() const {
    if (StandInPrinters() || !asked_) return {};
    return asked_->silence;
}

bool TPrinter::StandInPrinters() const { return hasInjected_ || std::getenv("HORALIS_PRINTERS") != nullptr; }

void TPrinter::SetPrinters(std::vector<std::string> names) {
    injected_ = std::move(names);
    hasInjected_ = true;
    printerIndex_ = -1;
}

void TPrinter::SetPrinterIndex(int index) {
    if (index < -1 || index >= static_cast<int>(Printers().size())) throw rtl::Exception("Printer index out of range");
    printerIndex_ = index;
    printFile_.clear();
}

bool TPrinter::SelectPrinter(const std::string& name) {
    const auto names = Printers();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            printerIndex_ = static_cast<int>(i);
            printFile_.clear();
            return true;
        }
    return false;
}

std::string TPrinter::PrinterName() const {
    if (PrintsToPdf()) return {};
    const auto names = Printers();
    return names[printerIndex_ < 0 ? 0 : printerIndex_];
}

std::string TPrinter::ChosenPrinter() const {
    if (!printFile_.empty()) return {};
    const auto names = Printers();
    if (names.empty()) return {};
    return names[printerIndex_ < 0 || printerIndex_ >= static_cast<int>(names.size()) ? 0 : printerIndex_];
}

bool TPrinter::PrintsToPdf() const { return !printFile_.empty() || StandInPrinters() || Printers().empty(); }

std::string TPrinter::PdfFolder() const {
    if (!pdfFolder_.empty()) return pdfFolder_;
    if (const char* folder = std::getenv("HORALIS_PRINTOUTS"); folder && *folder) return folder;
    return DefaultPrintoutFolder();
}

QPrinter& TPrinter::QtPrinter() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TPrinter::StartJob(const TPrintJob& job) {
    if (Printing()) throw rtl::Exception("Printing in progress");
    jobHold_.reset();
    jobHold_ = std::make_unique<PrinterListHold>();
    try {
        if (!job.PrinterName.empty() && !SelectPrinter(job.PrinterName)) {
            const std::string silence = PrintSystemSilence();
            throw rtl::Exception("Printer \"" + job.PrinterName + "\" " +
                                 (silence.empty() ? "is not installed" : "cannot be looked for: " + silence));
        }
        // A print system that is not running leaves the workstation without printers (the PDF folder takes
        // the document); one that holds its answers back would hold the device's own requests as well.
        if (printFile_.empty() && !StandInPrinters() && Asked().timedOut)
            throw rtl::Exception("Cannot print: " + Asked().silence);
        CheckCopies(job.Copies);
    } catch (...) {
        jobHold_.reset();
        throw;
    }
    job_ = job;
    job_.PrinterName = ChosenPrinter();
    textPages_.clear();
    sheets_ = 0;
}

void TPrinter::OpenDevice(QPrinter& printer) {
    device_ = &printer;
    printer.setDocName(QString::fromStdString(Title));
    outputFile_.clear();
    if (PrintsToPdf()) {
        // The printer writes into a file of ours made new beside the final file, never through a name
        // someone else prepared: in the private folder, or in the folder of the file the user chose.
        std::string folder, name;
        if (printFile_.empty()) {
            folder = PdfFolder();
            PreparePrintoutFolder(folder, folder == DefaultPrintoutFolder());
            name = SafeFileName(Title) + ".pdf";
            targetFile_ = folder + "/" + name;
        } else {
            const size_t slash = printFile_.rfind('/');
            folder = slash == 0 ? "/" : printFile_.substr(0, slash);
            name = printFile_.substr(slash + 1);
            targetFile_ = printFile_;
            if (::access(folder.c_str(), W_OK | X_OK) != 0)
                throw rtl::Exception("Cannot write " + printFile_ + ": " + std::strerror(errno));
        }
        ::close(CreatePartFile(folder, name, partFile_));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(partFile_));
    } else {
        targetFile_.clear();
        partFile_.clear();
        CurrentPrintSystem().Direct(printer, PrinterName());
    }
    // A device that cannot make copies (a PDF file) gets each copy painted.
    printer.setCopyCount(printer.supportsMultipleCopies() ? job_.Copies : 1);
    printer.setCollateCopies(job_.Collate);
}

void TPrinter::BeginDoc(const TPrintJob& job) {
    StartJob(job);
    try {
        BeginTextDevice();
    } catch (...) {
        jobHold_.reset();
        throw;
    }
}

void TPrinter::BeginTextDevice() {
    painted_ = false;
    QPrinter& printer = QtPrinter();
    OpenDevice(printer);
    BeginPainter(printer);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    painter_->setFont(font);
    const QFontMetrics metrics(font, &printer);
    lineHeight_ = metrics.lineSpacing();
    const int height = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // Two lines at the foot of each page hold the page number.
    linesPerPage_ = std::max(1, height / lineHeight_ - 2);
    textPages_.emplace_back();
    page_ = 1;
    line_ = 0;
}

void TPrinter::BeginPaintedDoc(const TPrintJob& job) {
    StartJob(job);
    try {
        BeginPaintedDevice(job);
    } catch (...) {
        jobHold_.reset();
        throw;
    }
}

void TPrinter::BeginPaintedDevice(const TPrintJob& job) {
    painted_ = true;
    // A printer object of its own, so that the job's page, orientation and copies stay out of the text
    // documents and the dialogs.
    paintedPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *paintedPrinter_;
    OpenDevice(printer);
    printer.setFullPage(true);
    const QPageLayout::Orientation orientation = job.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (job.PageWidth > 0 && job.PageHeight > 0) {
        // The paper as it stands in portrait; the orientation turns it.
        const QSizeF paper(std::min(job.PageWidth, job.PageHeight), std::max(job.PageWidth, job.PageHeight));
        printer.setPageLayout(
            QPageLayout(QPageSize(paper, QPageSize::Point), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    } else {
        printer.setPageOrientation(orientation);
    }
    BeginPainter(printer);
    page_ = 1;
    line_ = 0;
}

void TPrinter::BeginPainter(QPrinter& printer) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer)) {
        painter_.reset();
        if (!partFile_.empty()) std::remove(partFile_.c_str());
        throw rtl::Exception("Printer selected is not valid");
    }
}

QPainter& TPrinter::Canvas() {
    if (!Printing()) throw rtl::Exception("Printer is not currently printing");
    return *painter_;
}

int TPrinter::Resolution() { return device_ ? device_->resolution() : QtPrinter().resolution(); }

bool TPrinter::MakesCopies() { return (device_ ? device_ : &QtPrinter())->supportsMultipleCopies(); }

std::string TPrinter::WriteJobRecordPart(const std::string& path) const {
    const std::string record = "Printer=" + job_.PrinterName + "\n" + "Copies=" + std::to_string(job_.Copies) + "\n" +
                               "Collation=" + (job_.Collate ? "1" : "0") + "\n" +
                               "Orientation=" + (job_.Landscape ? "Landscape" : "Portrait") + "\n" +
                               "Pages=" + std::to_string(sheets_) + "\n";
    const size_t slash = path.rfind('/');
    std::string part;
    const int fd = CreatePartFile(path.substr(0, slash), path.substr(slash + 1), part);
    bool written = true;
    for (size_t done = 0; written && done < record.size();) {
        const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) written = false;
    if (!written) {
        std::remove(part.c_str());
        throw rtl::Exception("Cannot write " + path);
    }
    return part;
}

void TPrinter::PutPdfInPlace() {
    const std::string part = std::exchange(partFile_, std::string());
    if (!printFile_.empty()) {
        // The user's file is replaced whole, with the permissions of a file saved there; it gets no job
        // record, which only the printouts folder keeps.
        win::ReplaceFileWith(part, targetFile_);
        return;
    }
    // The PDF goes into place first and its job record after it: a record never stands without its PDF,
    // and a record that cannot follow takes the PDF away again.
    const std::string job = targetFile_ + ".job";
    std::string jobPart;
    try {
        jobPart = WriteJobRecordPart(job);
    } catch (...) {
        std::remove(part.c_str());
        throw;
    }
    if (std::rename(part.c_str(), targetFile_.c_str()) != 0) {
        std::remove(part.c_str());
        std::remove(jobPart.c_str());
        throw rtl::Exception("Cannot write " + targetFile_);
    }
    if (std::rename(jobPart.c_str(), job.c_str()) != 0) {
        std::remove(jobPart.c_str());
        std::remove(targetFile_.c_str());
        throw rtl::Exception("Cannot write " + job);
    }
}

void TPrinter::WriteLine(const std::string& text) {
    if (!Printing()) throw rtl::Exception("Printer is not currently printing");
    if (painted_) throw rtl::Exception("A painted document takes no lines");
    QString all = QString::fromStdString(text);
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A line wider than the page goes on over the next printed lines, indented, so that all of it is printed;
    // its pieces count as lines, so the page breaks and page numbers follow. They stay on one page where
    // they fit on one.
    const QFontMetricsF metrics(painter_->font(), device_);
    const auto advance = [&metrics](const QString& piece) { return metrics.horizontalAdvance(piece); };
    const double width = device_->pageLayout().paintRectPixels(device_->resolution()).width();
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        const std::vector<QString> pieces = WrapLine(line, width, advance, QStringLiteral("    "));
        const int count = static_cast<int>(pieces.size());
        if (line_ > 0 && line_ + count > linesPerPage_ && count <= linesPerPage_) NewPage();
        for (const QString& piece : pieces) {
            if (line_ >= linesPerPage_) NewPage();
            textPages_.back().push_back(piece.toStdString());
            ++line_;
        }
    }
}

void TPrinter::PaintTextPages() {
    const int pages = static_cast<int>(textPages_.size());
    const std::vector<int> order =
        PageOrder(pages, job_.FromPage, job_.ToPage, MakesCopies() ? 1 : job_.Copies, job_.Collate);
    if (order.empty()) CheckPageRange(pages, job_.FromPage, job_.ToPage);
    const int width = device_->pageLayout().paintRectPixels(device_->resolution()).width();
    const int ascent = painter_->fontMetrics().ascent();
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) device_->newPage();
        const std::vector<std::string>& lines = textPages_[static_cast<size_t>(order[i])];
        for (size_t l = 0; l < lines.size(); ++l)
            painter_->drawText(0, static_cast<int>(l) * lineHeight_ + ascent, QString::fromStdString(lines[l]));
        const QString footer = QStringLiteral("Page %1").arg(order[i] + 1);
        painter_->drawText((width - painter_->fontMetrics().horizontalAdvance(footer)) / 2,
                           (linesPerPage_ + 1) * lineHeight_ + ascent, footer);
    }
    sheets_ = static_cast<int>(order.size());
}

void TPrinter::NewPage() {
    if (!Printing()) throw rtl::Exception("Printer is not currently printing");
    if (painted_)
        device_->newPage();
    else
        textPages_.emplace_back();
    ++page_;
    line_ = 0;
}

void TPrinter::EndDoc() {
    if (!Printing()) throw rtl::Exception("Printer is not currently printing");
    const std::unique_ptr<PrinterListHold> hold = std::move(jobHold_);
    try {
        if (painted_)
            sheets_ = page_;
        else
            PaintTextPages();
    } catch (...) {
        Abort();
        throw;
    }
    painter_->end();
    painter_.reset();
    textPages_.clear();
    if (!partFile_.empty()) {
        PutPdfInPlace();
        outputFile_ = targetFile_;
        return;
    }
    // The device submitted the document to the print system as the painter ended; a refusal is a failed print.
    if (const std::string refusal = CurrentPrintSystem().Refusal(); !refusal.empty())
        throw rtl::Exception("The print system refused the document for the printer \"" + job_.PrinterName +
                             "\": " + refusal);
}

void TPrinter::Abort() {
    jobHold_.reset();
    if (!Printing()) return;
    device_->abort();
    painter_->end();
    painter_.reset();
    if (!partFile_.empty()) std::remove(partFile_.c_str());
    partFile_.clear();
    textPages_.clear();
    painted_ = false;
}

void TPrinter::Reset() {
    Abort();
    injected_.clear();
    hasInjected_ = false;
    printerIndex_ = -1;
    pdfFolder_.clear();
    printFile_.clear();
    Title.clear();
    outputFile_.clear();
}

TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}

}  // namespace ui
