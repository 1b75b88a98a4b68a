/*
 * Splits the line in one forward pass with a single index: leading blanks are skipped, the program
 * is read under its own simpler rule, then each argument is built character by character. A
 * `quoted` flag lets blanks into an argument, and each run of backslashes is counted in full
 * before its meaning is decided.
 */
#include "platform/win/CommandLine.h"

namespace win {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SplitCommand SplitCommandLine(std::string_view line) {
    SplitCommand result;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && IsBlank(line[i])) ++i;

    if (i < n && line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') result.program += line[i++];
        if (i < n) ++i;  // the closing quote ends the program even when no blank follows
    } else {
        while (i < n && !IsBlank(line[i])) result.program += line[i++];
    }

    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        // Blanks at the end of the line are consumed above, so they never yield an empty argument.
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                size_t backslashes = 0;
                while (i < n && line[i] == '\\') ++backslashes, ++i;
                // Example: `a\\\"b` has three backslashes before a quote, so it gives one
                // backslash plus a literal quote: `a\"b`. With an even count, the quote is left
                // for the branch below to toggle quoting.
                if (i < n && line[i] == '"') {
                    arg.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(backslashes, '\\');
                }
            } else if (line[i] == '"') {
                // Inside a quoted part, "" gives one literal quote and quoting stays on. A lone ""
                // argument pushes an empty string.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        result.arguments.push_back(std::move(arg));
    }
    return result;
}

}  // namespace win
