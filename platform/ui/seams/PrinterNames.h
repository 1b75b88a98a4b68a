// The installed printers as widget-free code sees them (a report's printer target, the report wizard's
// printer list). The class library's printer object supplies them once it is linked into the program;
// without it there are none.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

std::vector<std::string> InstalledPrinters();
// Why the print system gave no list at its last asking ("" when it answered, or when no print system was
// asked: the printers are stand-ins).
std::string PrinterListSilence();
void SetPrinterNamesSource(std::function<std::vector<std::string>()> source,
                           std::function<std::string()> silence = nullptr);

// While one lives, the print system is asked for its printers once, however many steps of a job need them:
// its answer, or its silence, is kept until the last one ends. A job that meets a print system that does not
// answer thus waits for it once.
class PrinterListHold {
public:
    PrinterListHold();
    ~PrinterListHold();
    PrinterListHold(const PrinterListHold&) = delete;
    PrinterListHold& operator=(const PrinterListHold&) = delete;

    // Which hold is in force: 0 when none, another number for each outermost hold.
    static int Current();
};

}  // namespace ui
