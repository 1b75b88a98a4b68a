// Printing a laid-out report through the printer object: the printer found by its exact name among the
// installed printers, the copies made by the device or painted again when it cannot make them itself.
#pragma once

#include <string>
#include <vector>

namespace report {

class TReportDocument;
struct TCrpePrinter;

// The order in which the pages of `copies` copies of a `pages`-page document are painted by hand:
// collated 0..n-1, 0..n-1; uncollated 0, 0, 1, 1, ...
std::vector<int> CopyOrder(int pages, int copies, bool collate);

// Prints every page of `document` under the document name `title`. An empty printer name prints on
// the default printer (a PDF file when none is installed). Raises ECrpeError naming the printer when
// it is not installed, when fewer than one copy is asked for, or when the device fails; nothing is
// printed then.
void PrintReport(const TReportDocument& document, const TCrpePrinter& printer, const std::string& title);

}  // namespace report
