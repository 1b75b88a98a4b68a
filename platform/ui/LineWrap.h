// Breaking a printed text line that is wider than the page into pieces that each fit: the first at the
// margin, the others indented. A piece ends after a blank when one lies in its second half, so that words
// stay whole, else where the width ends. No character is dropped: the pieces without their indent, joined,
// give the line back.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace ui {

// `advance` measures a text as printed, in the unit of `width`. Every piece holds at least one character
// of the line, however narrow the width.
std::vector<QString> WrapLine(const QString& line, double width, const std::function<double(const QString&)>& advance,
                              const QString& indent);

}  // namespace ui
