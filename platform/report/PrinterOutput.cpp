#include "platform/report/PrinterOutput.h"

#include <QPainter>
#include <algorithm>

#include "platform/report/ECrpeError.h"
#include "platform/report/Painter.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/ui/Printer.h"

namespace report {

std::vector<int> CopyOrder(int pages, int copies, bool collate) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(std::max(0, pages)) * std::max(0, copies));
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = 0; p < pages; ++p) order.push_back(p);
    } else {
        for (int p = 0; p < pages; ++p)
            for (int c = 0; c < copies; ++c) order.push_back(p);
    }
    return order;
}

void PrintReport(const TReportDocument& document, const TCrpePrinter& printer, const std::string& title) {
    const std::string shown = printer.Name.empty() ? std::string("the default printer") : "\"" + printer.Name + "\"";
    ui::TPrinter& device = ui::Printer();
    if (!printer.Name.empty()) {
        const std::vector<std::string> installed = device.Printers();
        if (std::find(installed.begin(), installed.end(), printer.Name) == installed.end())
            throw ECrpeError(TCrpeErrorNumber::ceOutput, "Printer " + shown + " is not installed");
    }
    if (printer.Copies < 1)
        throw ECrpeError(TCrpeErrorNumber::ceOutput,
                         "Cannot print " + std::to_string(printer.Copies) + " copies on " + shown);
    ui::TPrintJob job;
    job.PrinterName = printer.Name;
    job.Copies = printer.Copies;
    job.Collate = printer.Collation;
    job.Landscape = document.Landscape();
    job.PageWidth = document.PageWidth();
    job.PageHeight = document.PageHeight();
    device.Title = title;
    try {
        device.BeginPaintedDoc(job);
        const int pages = static_cast<int>(document.Pages().size());
        const std::vector<int> order = CopyOrder(pages, device.MakesCopies() ? 1 : printer.Copies, printer.Collation);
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
