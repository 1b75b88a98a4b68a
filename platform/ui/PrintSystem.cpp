#include "platform/ui/PrintSystem.h"

#include <cups/cups.h>

#include <QPrinter>
#include <QString>
#include <chrono>
#include <cstdlib>

#include "platform/rtl/Exception.h"

namespace ui {

namespace {

constexpr int kDefaultSeconds = 10;

// A wait of the print system's connection that ran out: the print system gave no answer. Later waits of the
// same asking end at once, so that the requests still to come do not each wait the bound again.
int GiveUp(http_t* http, void* timedOut) {
    *static_cast<bool*>(timedOut) = true;
    httpSetTimeout(http, 0.001, &GiveUp, timedOut);
    return 0;
}

// libcups's words for its last request's outcome, or the status's name where it has none.
std::string LastWords() {
    const char* words = cupsLastErrorString();
    return words && *words ? words : ippErrorString(cupsLastError());
}

class Cups : public PrintSystem {
public:
    PrinterList Printers() override {
        PrinterList list;
        const std::string server = cupsServer();
        const int seconds = PrintSystemSeconds();
        const std::string where = "the print system at \"" + server + "\"";
        const auto start = std::chrono::steady_clock::now();
        http_t* http =
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, seconds * 1000, nullptr);
        if (!http) {
            list.timedOut = std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds);
            list.silence = list.timedOut ? where + " gave no answer within " + std::to_string(seconds) + " s"
                                         : where + " cannot be reached (" + LastWords() + ")";
            return list;
        }
        bool timedOut = false;
        httpSetTimeout(http, seconds, &GiveUp, &timedOut);
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http, &dests);
        const ipp_status_t status = cupsLastError();
        for (int i = 0; i < count; ++i) {
            std::string name = dests[i].name;
            if (dests[i].instance) name += std::string("/") + dests[i].instance;
            list.names.push_back(name);
        }
        const std::string words = LastWords();
        cupsFreeDests(count, dests);
        httpClose(http);
        // No printer is an answer too ("No destinations added."); a failed request is not.
        list.timedOut = timedOut;
        if (timedOut)
            list.silence = where + " gave no answer within " + std::to_string(seconds) + " s";
        else if (count == 0 && status >= IPP_STATUS_ERROR_INTERNAL)
            list.silence = where + " did not answer (" + words + ")";
        return list;
    }

    void Direct(QPrinter& device, const std::string& printer) override {
        device.setOutputFormat(QPrinter::NativeFormat);
        device.setPrinterName(QString::fromStdString(printer));
        // Qt keeps its former printer (or a PDF file) when its own list lacks the name.
        if (device.outputFormat() != QPrinter::NativeFormat || device.printerName().toStdString() != printer)
            throw rtl::Exception("Printer \"" + printer + "\" cannot be opened");
    }

    std::string Refusal() override {
        // Qt's CUPS engine submits the document with libcups on this thread when the painter ends, and libcups
        // keeps the answer to its last request: a refusal, or the acceptance that follows a refusal of earlier.
        return cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE ? std::string() : LastWords();
    }
};

PrintSystem*& Replacement() {
    static PrintSystem* system = nullptr;
    return system;
}

}  // namespace

PrintSystem& CurrentPrintSystem() {
    static Cups workstation;
    return Replacement() ? *Replacement() : workstation;
}

void SetPrintSystem(PrintSystem* system) { Replacement() = system; }

int PrintSystemSeconds() {
    const char* figure = std::getenv("HORALIS_PRINT_TIMEOUT");
    const int seconds = figure ? std::atoi(figure) : 0;
    return seconds > 0 ? seconds : kDefaultSeconds;
}

}  // namespace ui
