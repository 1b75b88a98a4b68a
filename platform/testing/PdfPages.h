// Reading a printout back: the pages of a PDF file and the page number each page prints, through the
// poppler tools (pdfinfo, pdftotext), which a test checks for with PdfToolsInstalled and skips without.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

bool PdfToolsInstalled();

// The number of pages pdfinfo reports; -1 when it cannot read the file.
int PdfPageCount(const std::string& pdf);

// The text of every page, as pdftotext reads it; "" when it cannot read the file.
std::string PdfText(const std::string& pdf);

// For each page of the file, the number after the first "Page " on it (0 when it has none).
std::vector<int> PdfPageNumbers(const std::string& pdf);

}  // namespace testsupport
