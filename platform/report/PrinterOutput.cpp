#include "platform/report/PrinterOutput.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/report/ECrpeError.h"
#include "platform/report/Painter.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/PageOrder.h"
#include "platform/ui/Printer.h"
#include "platform/ui/seams/PrinterNames.h"

namespace report {

void PrintReport(const TReportDocument& document, const TCrpePrinter& printer, const std::string& title) {
    const std::string shown = printer.Name.empty() ? std::string("the default printer") : "\"" + printer.Name + "\"";
    ui::TPrinter& device = ui::Printer();
    const ui::PrinterListHold hold;
    if (!printer.Name.empty()) {
        const std::vector<std::string> installed = device.Printers();
        if (std::find(installed.begin(), installed.end(), printer.Name) == installed.end()) {
            const std::string silence = device.PrintSystemSilence();
            throw ECrpeError(
                TCrpeErrorNumber::ceOutput,
                "Printer " + shown + (silence.empty() ? " is not installed" : " cannot be looked for: " + silence));
        }
    }
    const int pages = static_cast<int>(document.Pages().size());
    try {
        ui::CheckCopies(printer.Copies, " on " + shown);
        ui::CheckPageRange(pages, printer.FromPage, printer.ToPage, " on " + shown);
    } catch (const rtl::Exception& refused) {
        throw ECrpeError(TCrpeErrorNumber::ceOutput, refused.Message());
    }
    ui::TPrintJob job;
    job.PrinterName = printer.Name;
    job.Copies = printer.Copies;
    job.Collate = printer.Collation;
    job.FromPage = printer.FromPage;
    job.ToPage = printer.ToPage;
    job.Landscape = document.Landscape();
    job.PageWidth = document.PageWidth();
    job.PageHeight = document.PageHeight();
    device.Title = title;
    try {
        device.BeginPaintedDoc(job);
        const std::vector<int> order = ui::PageOrder(pages, printer.FromPage, printer.ToPage,
                                                     device.MakesCopies() ? 1 : printer.Copies, printer.Collation);
        const double dpi = device.Resolution();
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0) device.NewPage();
            PaintPage(document, order[i], device.Canvas(), dpi, dpi);
        }
        device.EndDoc();
    } catch (const std::exception& error) {
        device.Abort();
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "Cannot print on " + shown + ": " + error.what());
    }
}

}  // namespace report
