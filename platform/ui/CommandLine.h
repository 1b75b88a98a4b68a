// A program's command lines, described once: the usage text, the check of a command line before anything runs
// and the launch guard's refusal all come from the same list of forms. Keywords are compared exactly and
// case-sensitively; a command line the program does not take refuses the start with one line (on standard
// error, and in the program's log where it keeps one) and a non-zero status, so that a mistyped scheduler
// line is never taken for another start, or for a job done.
#pragma once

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

// Why a command line is refused; empty text when the program takes it.
struct CommandLineVerdict {
    std::string refusal;
    // The first word is not one a launch-guarded program starts with: an interactive start with a display
    // shows the guard's box, any other start says `refusal` in one line.
    bool launchGuard = false;
    bool Taken() const { return refusal.empty(); }
};

// The command lines a program takes, each written as its usage shows it: "" (no parameter), "P",
// "A <schedule name>", "P RECALC [FROMDATE=<m/d/yyyy>]". A word in capitals is a keyword, which must be the
// whole parameter; one ending in "=" followed by a placeholder (FROMDATE=<m/d/yyyy>) a keyword that may stand
// anywhere inside a parameter, the text after its last "=" being its value; "<...>" a value of any non-blank
// text, in its place; "[...]" an optional word. The first word of a form stands first; the keywords after it
// may come in any order, each once.
class CommandLineForms {
public:
    // `launchGuard`: the program refuses a first word none of its forms starts with as the launch guard does.
    // `jobKeyword`: the keyword of the form that runs an unattended job ("RECALC", "A", "RUNBACKUP"), if any.
    CommandLineForms(std::string programName, std::vector<std::string> forms, bool launchGuard = false,
                     std::string jobKeyword = {});

    const std::string& ProgramName() const { return programName_; }
    const std::vector<std::string>& Forms() const { return forms_; }
    // The keywords, in the order the forms name them first: "P, RECALC, FROMDATE=".
    const std::vector<std::string>& Keywords() const { return keywords_; }
    // The forms as one text: "empty, P or RUNBACKUP", "P, or A <schedule name>".
    std::string Usage() const;

    // The verdict on `parameters` (without the program path).
    CommandLineVerdict Check(const std::vector<std::string>& parameters) const;
    // Whether `parameters` ask for the unattended job (they hold the job keyword).
    bool Unattended(const std::vector<std::string>& parameters) const;
    // The refusal to say in one line before anything runs, "" when the start goes on: every refusal but the
    // launch guard's of an interactive start with a display, which shows the guard's box. Nobody would see
    // the box of an unattended or headless start.
    std::string LineRefusal(const std::vector<std::string>& parameters) const;

private:
    struct Word;
    struct Form;
    std::string programName_;
    std::vector<std::string> forms_;
    std::vector<std::string> keywords_;
    bool launchGuard_;
    std::string jobKeyword_;
};

// Writes "<programName>: <text>" as one line on standard error.
void WriteRefusal(const std::string& programName, const std::string& text);

}  // namespace ui
