// Splitting a Windows command line into a program and its arguments.
//
// The program is the first word: up to the first blank or tab, or between double quotes when it starts with
// one (no escapes there; the closing quote ends it). The arguments follow the C run-time's rules: blanks and tabs
// outside quotes separate them; a double quote opens or closes a quoted part; inside a quoted part "" is one literal
// quote; 2n backslashes before a quote become n backslashes and the quote keeps its meaning, 2n+1 backslashes before a
// quote become n backslashes and a literal quote; other backslashes are plain characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

struct SplitCommand {
    std::string program;  // as written, quotes removed ("D:\apps\horalis\VM5560.EXE")
    std::vector<std::string> arguments;
};

SplitCommand SplitCommandLine(std::string_view commandLine);

}  // namespace win
