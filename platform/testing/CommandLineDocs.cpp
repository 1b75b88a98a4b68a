/*
 * Reads docs pages and the README from the source tree and compares the backquoted command lines
 * they show for a program with the forms the caller passes. Lines loads a file, Cells splits a
 * table row on '|', Spans picks the backquoted texts that begin with the program's name, and
 * Sorted lets the lists compare regardless of order while still counting duplicates. The docs
 * table is read from below its separator line down to the first line that is not a row; in the
 * README only the program's own row is searched.
 */
#include "platform/testing/CommandLineDocs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/testing/BuildPaths.h"

namespace testsupport {
namespace {

std::vector<std::string> Lines(const std::string& relative) {
    std::ifstream in(SourcePath(relative.c_str()));
    // A missing file is reported but not fatal; the caller then compares an empty list, so the
    // mismatch is shown as well.
    EXPECT_TRUE(in) << relative;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The cells of a table row "| a | b |".
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    // Dropping the leading '|' turns "| a | b |" into the untrimmed cells " a " and " b "; nothing
    // after the last bar adds no cell.
    std::stringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    return cells;
}

// The `quoted` spans of a text that name `program`, after any "./" or "PROGRAMS/" before it.
std::vector<std::string> Spans(const std::string& text, const std::string& program) {
    std::vector<std::string> spans;
    // The search resumes after each closing backquote, so a closing mark is never taken as the
    // next opening.
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        std::string span = text.substr(open + 1, close - open - 1);
        // The prefixes are tried in turn on the already shortened span, so "./PROGRAMS/x" loses
        // both and becomes "x".
        for (const char* prefix : {"./", "PROGRAMS/"})
            if (span.rfind(prefix, 0) == 0) span = span.substr(std::string(prefix).size());
        // The span must be the name alone or the name and a blank, so a longer program name that
        // only begins with `program` is not taken.
        if (span == program || span.rfind(program + " ", 0) == 0) spans.push_back(span);
        open = close + 1;
    }
    return spans;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

void ExpectCommandLinesDocumented(const std::string& program, const std::vector<std::string>& forms,
                                  const std::string& page) {
    std::vector<std::string> expected;
    // An empty form stands for the bare name, with no trailing blank.
    for (const std::string& form : forms) expected.push_back(form.empty() ? program : program + " " + form);

    std::vector<std::string> documented;
    const std::vector<std::string> lines = Lines("docs/" + page);
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.rfind("| Command line |", 0) == 0; });
    ASSERT_NE(header, lines.end()) << page << " has no command-line table";
    // header + 2 skips the header row and the separator row beneath it; only the first cell of
    // each row is searched.
    for (auto row = header + 2; row != lines.end() && !row->empty() && row->front() == '|'; ++row)
        for (const std::string& span : Spans(Cells(*row).at(0), program)) documented.push_back(span);
    EXPECT_EQ(Sorted(documented), Sorted(expected)) << "docs/" << page;

    std::vector<std::string> readme;
    for (const std::string& line : Lines("README.md")) {
        if (line.rfind("| " + program + " |", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        // Cells 0 and 1, the program's name and the cell after it, are not searched.
        for (size_t i = 2; i < cells.size(); ++i)
            for (const std::string& span : Spans(cells[i], program)) readme.push_back(span);
    }
    EXPECT_EQ(Sorted(readme), Sorted(expected)) << "README.md, the row of " << program;
}

}  // namespace testsupport
