/*
 * Works on a log file's lines as plain strings, with no widgets involved. ReadLogLines loads the
 * file. LogLineKind reads the kind letter in column 10, which FindLogKind uses to step to lines of
 * one kind. FindLogText searches for text regardless of case, and LogStatusText formats the
 * selected line's position.
 */
#include "accruals/engine/AcrlLogSearch.h"

#include <fstream>
#include <sstream>

#include "platform/rtl/StringUtils.h"

namespace accruals {

std::vector<std::string> ReadLogLines(const std::string& linuxPath) {
    std::vector<std::string> lines;
    // Binary mode keeps any CR, which is stripped here, so CR LF and LF files yield the same
    // lines; a file that cannot be opened yields no lines.
    std::ifstream in(linuxPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

char LogLineKind(const std::string& line) {
    if (line.size() < 10) return 0;
    const char kind = line[9];
    return kind == 'I' || kind == 'W' || kind == 'E' ? kind : 0;
}

// A start outside the lines finds nothing, e.g. Next with selected at the last line, or Prior with
// selected 0.
int FindLogKind(const std::vector<std::string>& lines, char kind, LogSearch search, int selected) {
    const int count = static_cast<int>(lines.size());
    int from = 0, step = 1;
    switch (search) {
        case LogSearch::First:
            from = 0;
            step = 1;
            break;
        case LogSearch::Next:
            from = selected + 1;
            step = 1;
            break;
        case LogSearch::Prior:
            from = selected - 1;
            step = -1;
            break;
        case LogSearch::Last:
            from = count - 1;
            step = -1;
            break;
    }
    for (int i = from; i >= 0 && i < count; i += step)
        if (LogLineKind(lines[i]) == kind) return i;
    return -1;
}

// Both sides are upper-cased. An empty text matches the very next line in the search direction.
int FindLogText(const std::vector<std::string>& lines, const std::string& text, int selected, bool down) {
    const std::string wanted = rtl::UpperCase(text);
    const int count = static_cast<int>(lines.size());
    for (int i = down ? selected + 1 : selected - 1; i >= 0 && i < count; i += down ? 1 : -1)
        if (rtl::UpperCase(lines[i]).find(wanted) != std::string::npos) return i;
    return -1;
}

std::string LogStatusText(int selected, int lineCount) {
    return "Line " + std::to_string(selected + 1) + " of " + std::to_string(lineCount);
}

}  // namespace accruals
