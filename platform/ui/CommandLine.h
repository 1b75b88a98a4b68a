// A program's command line read against the words it takes, before anything runs. Keywords are compared
// exactly and case-sensitively; a parameter the program does not take where it stands refuses the start
// with one line (on standard error, and in the program's log where it keeps one) and a non-zero status, so
// that a mistyped scheduler line is never taken for another start, or for a job done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// Whether `parameter` is one of `keywords` in another letter case ("runbackup" for "RUNBACKUP"). A keyword
// ending in "=" ("FROMDATE=") stands anywhere inside a parameter: "fromdate=1/1/2026" holds it miscased.
bool MiscasedKeyword(const std::string& parameter, const std::vector<std::string>& keywords);

// The parameters that are keywords in the wrong letter case (MiscasedKeyword), in command-line order.
std::vector<std::string> MiscasedKeywords(const std::vector<std::string>& parameters,
                                          const std::vector<std::string>& keywords);

// The text saying that `miscased` were not recognised as keywords, listing the program's keywords.
std::string KeywordsNotRecognised(const std::vector<std::string>& miscased, const std::vector<std::string>& keywords);

// What a program takes on its command line.
struct CommandLineWords {
    std::vector<std::string> keywords;  // compared exactly; named when a parameter holds one miscased
    std::string usage;                  // the command lines it takes: "P [RECALC] [FROMDATE=<m/d/yyyy>]"
    // Whether the program takes parameters[index] where it stands.
    std::function<bool(const std::vector<std::string>& parameters, size_t index)> takes;
    // A program with a launch guard refuses a first parameter it does not take in its own way ("Access
    // Denied"): unless that parameter is a miscased keyword, only miscased keywords are refused here.
    bool launchGuard = false;
};

// The refusal of `parameters` (without the program path), "" when the program takes them. When keywords
// in the wrong letter case are among the parameters it does not take, the text names those (the rest of the
// line follows from them); otherwise it names every parameter not taken, with the command lines it takes.
std::string CommandLineRefusal(const std::vector<std::string>& parameters, const CommandLineWords& words);

// Writes "<programName>: <text>" as one line on standard error.
void WriteRefusal(const std::string& programName, const std::string& text);

}  // namespace ui
