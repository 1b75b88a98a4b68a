/*
 * Converts between list texts and line vectors; reading accepts CR LF, a lone CR or a lone LF,
 * while writing always uses CR LF, so a round trip normalizes the line breaks.
 */
#include "shared/selection/RangeSelection.h"

namespace selection {

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty text gives no lines, and a trailing break adds no empty last line.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A line break is CR LF, or a lone CR or LF.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::string LinesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace selection
