// Which pages of a document go to the printer, and how often: the page range and the copies a print
// dialog or a report's settings ask for, checked against what the printer layer can take.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The most copies one document may ask for: the print spooler's own limit. Copies painted again by hand
// (a PDF file) multiply the pages by this much at most.
constexpr int kMaxCopies = 9999;

// Raises rtl::Exception "Cannot print <n> copies<where>: from 1 to 9999 copies can be printed" unless
// 1 <= copies <= kMaxCopies. `where` completes the text (" on \"Office\"").
void CheckCopies(int copies, const std::string& where = {});

// The pages (0-based) of a `pages`-page document to paint, in order: those from `fromPage` to `toPage`
// (1-based, inclusive; both 0 for every page; a range reaching past the end stops at the last page),
// `copies` times, collated (2, 3, 2, 3) or not (2, 2, 3, 3). Empty when the range holds none of the pages.
std::vector<int> PageOrder(int pages, int fromPage, int toPage, int copies, bool collate);

// Raises rtl::Exception "Cannot print pages <from> to <to><where>: the document has <n> pages" when the
// range holds none of the document's pages.
void CheckPageRange(int pages, int fromPage, int toPage, const std::string& where = {});

}  // namespace ui
