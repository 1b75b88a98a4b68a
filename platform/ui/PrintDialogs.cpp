#include "platform/ui/PrintDialogs.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/ui/Printer.h"

namespace ui {

namespace {

// The system dialog on the printer object's printer or file; the chosen printer, or the file typed under
// "Print to File", becomes the printer object's.
bool RunSystemPrintDialog(QWidget* parent, const std::string& title, int* copies, int* fromPage, int* toPage,
                          int minPage, int maxPage) {
    QPrinter& printer = Printer().QtPrinter();
    printer.setPrinterName(QString::fromStdString(Printer().PrinterName()));
    // The file chosen last time, never the temporary file a document was last written to.
    printer.setOutputFileName(QString::fromStdString(Printer().PrintFile()));
    if (!Printer().PrintFile().empty()) printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer, parent);
    if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
    if (maxPage > 0) dialog.setMinMax(minPage, maxPage);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (const QString file = printer.outputFileName(); !file.isEmpty())
        Printer().SetPrintFile(QFileInfo(file).absoluteFilePath().toStdString());
    else
        Printer().SelectPrinter(printer.printerName().toStdString());
    if (copies) *copies = printer.copyCount();
    if (fromPage) *fromPage = printer.fromPage();
    if (toPage) *toPage = printer.toPage();
    return true;
}

}  // namespace

void TPrintDialog::SetScriptedValue(const std::string& value) { Printer().SelectPrinter(value); }

TModalResult TPrintDialog::RunDialog() {
    return RunSystemPrintDialog(DialogParent(), Title, &Copies, &FromPage, &ToPage, MinPage, MaxPage) ? mrOk : mrCancel;
}

void TPrinterSetupDialog::SetScriptedValue(const std::string& value) { Printer().SelectPrinter(value); }

TModalResult TPrinterSetupDialog::RunDialog() {
    return RunSystemPrintDialog(DialogParent(), Title, nullptr, nullptr, nullptr, 0, 0) ? mrOk : mrCancel;
}

}  // namespace ui
