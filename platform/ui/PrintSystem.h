// The print system (CUPS) as the printer object uses it: the printers it has, asked with a bound, and its answer
// to a document that a device pointed at one of them has just ended. Qt's CUPS support submits the document
// but keeps the print system's answer to itself; libcups, which it submits through, still holds the answer
// right after. A test puts a print system of its own in place of the workstation's.
#pragma once

#include <string>
#include <vector>

class QPrinter;

namespace ui {

struct PrinterList {
    std::vector<std::string> names;
    // Why the print system gave no list ("" when it answered, with or without printers).
    std::string silence;
    // The silence of a print system that let the bound pass (not one that is not running).
    bool timedOut = false;
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual PrinterList Printers() = 0;
    // Points the device at one of the printers.
    virtual void Direct(QPrinter& device, const std::string& printer) = 0;
    // The print system's refusal, in its own words, of the document the device directed at a printer has just
    // ended; "" when it took the document.
    virtual std::string Refusal() = 0;
};

// The workstation's print system, or the one a test put in its place (null gives the workstation's back).
PrintSystem& CurrentPrintSystem();
void SetPrintSystem(PrintSystem* system);

// How long the print system is given to answer: HORALIS_PRINT_TIMEOUT in seconds, else 10.
int PrintSystemSeconds();

}  // namespace ui
