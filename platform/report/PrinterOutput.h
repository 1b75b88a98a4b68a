// Printing a laid-out report through the printer object: the printer found by its exact name among the
// installed printers, the copies made by the device or painted again when it cannot make them itself.
#pragma once

#include <string>

namespace report {

class TReportDocument;
struct TCrpePrinter;

// Prints the pages of `document` that the printer settings' range holds, under the document name `title`.
// An empty printer name prints on the default printer (a PDF file when none is installed). Raises
// ECrpeError naming the printer when it is not installed, when the copies asked for are fewer than one or
// more than the printer layer takes, when the range holds none of the pages, or when the device fails;
// nothing is printed then.
void PrintReport(const TReportDocument& document, const TCrpePrinter& printer, const std::string& title);

}  // namespace report
