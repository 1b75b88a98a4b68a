// Layout of a band sequence into pages. Text is measured with the definition's fonts at a fixed
// resolution of 72 dots per inch, so that a layout is the same on every machine. Bands go top to
// bottom between the page header and footer; a band that does not fit in the space left moves to the
// next page, one taller than a whole page is split between two lines of text; an item whose text is
// wider than its box grows its band by further lines, broken between words. A group's new page
// starts a page (unless the page holds nothing yet), and the header of a group whose header repeats
// prints again at the top of every page its group goes on to (the subreports in the header included),
// followed by the report header of a subreport whose details go on when that header repeats. Group
// headers and repeating subreport headers printed one after the other stay on the page of the band
// that follows them: an inner group's new page comes before the outer group's header, and headers
// that would end a page move to the next. Page number and count are filled in once the last page is
// known. A page turned narrower than the definition's (a landscape report printed in portrait) holds the
// layout of the definition's width scaled down to fit, with as many more lines as that leaves room for.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDocument.h"

namespace report {

struct PageGeometry {
    double width = 0, height = 0;  // the paper (turned when landscape)
};

std::vector<ReportPage> LayOut(const BandSequence& sequence, bool landscape, PageGeometry& geometry);

// The lines a text takes in a box `width` points wide (no limit for 0), broken between words; a word
// wider than the box is broken between characters.
std::vector<std::string> WrapText(const std::string& text, const std::string& fontName, double fontSize, bool bold,
                                  double width);
// Height of one line of text in points.
double LineHeight(const std::string& fontName, double fontSize, bool bold);

}  // namespace report
