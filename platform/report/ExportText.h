// The text exports of the band sequence: ASCII text (each line of a band's items set in character
// columns, one per 6 points, the whole report as one flow), tab-separated text (the same lines, items
// separated by a tab) and paginated text (the ASCII lines in pages of a given number of lines, each
// with the page header and footer, a form feed before every page after the first). Lines end with
// CR LF.
#pragma once

#include <string>
#include <vector>

namespace report {

class BandSequence;

std::string WriteAsciiText(const BandSequence& sequence);
std::string WriteTabSeparatedText(const BandSequence& sequence);
// Each page holds `linesPerPage` lines: the page header's, the body's, blank lines, the page footer's;
// a page always gets at least one body line, so a header and footer taller than the page lengthen it.
std::string WritePaginatedText(const BandSequence& sequence, int linesPerPage);

}  // namespace report
