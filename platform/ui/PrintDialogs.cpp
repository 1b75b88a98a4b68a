#include "platform/ui/PrintDialogs.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/ui/Printer.h"
#include "platform/ui/seams/PrinterNames.h"

namespace ui {

namespace {

// The system dialog on the printer object's printer or file; the chosen printer, or the file typed under
// "Print to File", becomes the printer object's. The print dialog `choice` gives the copies, collation and
// pages shown and takes the user's; without it (printer setup) only the printer is chosen.
bool RunSystemPrintDialog(QWidget* parent, const std::string& title, TPrintDialog* choice) {
    // One answer of the print system for the printer shown and the one chosen.
    const PrinterListHold hold;
    QPrinter& printer = Printer().QtPrinter();
    printer.setPrinterName(QString::fromStdString(Printer().PrinterName()));
    // The file chosen last time, never the temporary file a document was last written to.
    printer.setOutputFileName(QString::fromStdString(Printer().PrintFile()));
    if (!Printer().PrintFile().empty()) printer.setOutputFormat(QPrinter::PdfFormat);
    if (choice) {
        printer.setCopyCount(choice->Copies);
        printer.setCollateCopies(choice->Collate);
        if (choice->FromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(choice->FromPage, choice->ToPage);
        } else {
            printer.setPrintRange(QPrinter::AllPages);
            printer.setFromTo(0, 0);
        }
    }
    QPrintDialog dialog(&printer, parent);
    if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
    if (choice && choice->MaxPage > 0) dialog.setMinMax(choice->MinPage, choice->MaxPage);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (const QString file = printer.outputFileName(); !file.isEmpty())
        Printer().SetPrintFile(QFileInfo(file).absoluteFilePath().toStdString());
    else
        Printer().SelectPrinter(printer.printerName().toStdString());
    if (choice) {
        choice->Copies = printer.copyCount();
        choice->Collate = printer.collateCopies();
        const bool range = printer.printRange() == QPrinter::PageRange;
        choice->FromPage = range ? printer.fromPage() : 0;
        choice->ToPage = range ? printer.toPage() : 0;
    }
    return true;
}

}  // namespace

void TPrintDialog::SetScriptedValue(const std::string& value) { Printer().SelectPrinter(value); }

TModalResult TPrintDialog::RunDialog() { return RunSystemPrintDialog(DialogParent(), Title, this) ? mrOk : mrCancel; }

TPrintJob TPrintDialog::Job() const {
    TPrintJob job;
    job.Copies = Copies;
    job.Collate = Collate;
    job.FromPage = FromPage;
    job.ToPage = ToPage;
    return job;
}

void TPrinterSetupDialog::SetScriptedValue(const std::string& value) { Printer().SelectPrinter(value); }

TModalResult TPrinterSetupDialog::RunDialog() {
    return RunSystemPrintDialog(DialogParent(), Title, nullptr) ? mrOk : mrCancel;
}

}  // namespace ui
