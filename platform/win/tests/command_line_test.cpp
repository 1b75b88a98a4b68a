/*
 * Checks how SplitCommandLine cuts a Windows command line into the program and its arguments, one
 * table row per rule, from plain and quoted programs to backslash runs, doubled quotes and
 * unterminated quotes.
 */
#include <gtest/gtest.h>

#include "platform/win/CommandLine.h"

namespace {

TEST(SplitCommandLine, FollowsTheWindowsRules) {
    struct Case {
        const char* line;
        const char* program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"D:\\apps\\horalis\\VM5560.EXE", "D:\\apps\\horalis\\VM5560.EXE", {}},
        {"C:\\HORALIS\\vm4401.exe P", "C:\\HORALIS\\vm4401.exe", {"P"}},
        {"  C:\\HORALIS\\Vm4401.Exe \t P  ", "C:\\HORALIS\\Vm4401.Exe", {"P"}},
        {"\"C:\\Program Files\\Horalis\\CmiDesk.Exe\" L C:\\Program Files\\app.cmi",
         "C:\\Program Files\\Horalis\\CmiDesk.Exe",
         {"L", "C:\\Program", "Files\\app.cmi"}},
        {"\"C:\\My Apps\\VM4400.EXE\"A \"Night run\"", "C:\\My Apps\\VM4400.EXE", {"A", "Night run"}},
        {"x.exe \"a b\"c d\"e f\"", "x.exe", {"a bc", "de f"}},
        {"x.exe \"\"", "x.exe", {""}},
        {"x.exe \"say \"\"hi\"\"\"", "x.exe", {"say \"hi\""}},
        {"x.exe a\\\\b a\\\"b", "x.exe", {"a\\\\b", "a\"b"}},
        {"x.exe \"C:\\dir\\\\\" next", "x.exe", {"C:\\dir\\", "next"}},
        {"x.exe a\\\\\\\"b", "x.exe", {"a\\\"b"}},
        {"\"C:\\a\\\" b", "C:\\a\\", {"b"}},
        {"\"unterminated program", "unterminated program", {}},
        {"x.exe \"open quote", "x.exe", {"open quote"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        const auto split = win::SplitCommandLine(c.line);
        EXPECT_EQ(split.program, c.program) << c.line;
        EXPECT_EQ(split.arguments, c.arguments) << c.line;
    }
}

}  // namespace
