// What the accrual log viewer does with the lines of a log file, apart from its widgets: reading a file's
// text lines, the kind letter in column 10, the searches by kind and by text, and the status-bar text.
#pragma once

#include <string>
#include <vector>

namespace accruals {

// The text lines of a log file (CR LF or LF ends; no empty remainder after the last line end). Empty when
// the file cannot be read.
std::vector<std::string> ReadLogLines(const std::string& linuxPath);

// 'I', 'W' or 'E' when the line's tenth character is one of them, else 0.
char LogLineKind(const std::string& line);

enum class LogSearch { First, Next, Prior, Last };

// The line a search by kind selects: First from the first line down, Next from the line after `selected`
// down, Prior from the line before `selected` up, Last from the last line up. -1 when none is found (the
// selection then stays).
int FindLogKind(const std::vector<std::string>& lines, char kind, LogSearch search, int selected);

// Find: the first line containing `text` (letter case ignored), downward from the line after `selected` or
// upward from the line before it; -1 when none does.
int FindLogText(const std::vector<std::string>& lines, const std::string& text, int selected, bool down);

// "Line <n> of <lineCount>", n counting from 1 as the user counts the lines shown; "Line 0 of ..." when none is
// selected.
std::string LogStatusText(int selected, int lineCount);

}  // namespace accruals
