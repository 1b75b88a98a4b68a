// The refusal of a command line, from the forms a program takes: keywords in the wrong letter case (also a
// "NAME=" keyword inside a parameter) are named as keywords not recognised wherever they stand, any other word
// the program does not take as a parameter not recognised, a keyword given twice or a word left out by name,
// each with the command lines the program takes; a launch guard refuses a wrong first word in its own words.
#include <gtest/gtest.h>

#include "platform/ui/CommandLine.h"

namespace ui {
namespace {

struct Case {
    std::vector<std::string> parameters;
    std::string refusal;
    bool launchGuard = false;
};

void ExpectVerdicts(const CommandLineForms& forms, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string line = forms.ProgramName();
        for (const std::string& p : c.parameters) line += " " + p;
        const CommandLineVerdict verdict = forms.Check(c.parameters);
        EXPECT_EQ(verdict.refusal, c.refusal) << line;
        EXPECT_EQ(verdict.launchGuard, c.launchGuard) << line;
    }
}

TEST(CommandLineTest, AGuardedProgramWithAnUnattendedJob) {
    const CommandLineForms forms("VM8800", {"P", "P RECALC [FROMDATE=<m/d/yyyy>]"}, true, "RECALC");
    EXPECT_EQ(forms.Usage(), "P, or P RECALC [FROMDATE=<m/d/yyyy>]");
    EXPECT_EQ(forms.Keywords(), (std::vector<std::string>{"P", "RECALC", "FROMDATE="}));
    const std::string keywords = " not recognised (keywords are case-sensitive: P, RECALC, FROMDATE=); nothing was run";
    const std::string usage = " (the command line is P, or P RECALC [FROMDATE=<m/d/yyyy>]); nothing was run";
    const std::string denied = " (you must execute this program under the Horalis Menu); nothing was run";
    ExpectVerdicts(
        forms,
        {
            {{"P"}, ""},
            {{"P", "RECALC"}, ""},
            {{"P", "RECALC", "FROMDATE=1/1/2026"}, ""},
            {{"P", "FROMDATE=", "RECALC"}, ""},
            {{"P", "RECALC", "xFROMDATE=1/1/2026"}, ""},  // the keyword may stand inside the parameter
            {{"p", "RECALC"}, "keyword \"p\"" + keywords},
            {{"P", "RECALC", "fromdate=1/1/2026"}, "keyword \"fromdate=1/1/2026\"" + keywords},
            {{"P", "Recalc", "extra"}, "keyword \"Recalc\"" + keywords},
            {{"X", "recalc"}, "keyword \"recalc\"" + keywords},
            {{"P", "RECALC", "extra"}, "parameter \"extra\" not recognised" + usage},
            {{"P", "RECALC", "FROMDATE", "P"}, "parameters \"FROMDATE\", \"P\" not recognised" + usage},
            {{"P", "FROMDATE=1/1/2026"}, "parameter \"FROMDATE=1/1/2026\" not recognised" + usage},
            {{"P", "RECALC", "FROMDATE=1/1/2026", "FROMDATE=2/2/2026"},
             "parameter \"FROMDATE=2/2/2026\" repeats FROMDATE=" + usage},
            {{"P", "RECALC", "FROMDATE=1/1/2026", "xFROMDATE="}, "parameter \"xFROMDATE=\" repeats FROMDATE=" + usage},
            {{"P", "RECALC", "RECALC"}, "parameter \"RECALC\" repeats RECALC" + usage},
            // A wrong first word, or none, meets the launch guard.
            {{}, "Access Denied: no parameter, not P" + denied, true},
            {{"RECALC"}, "Access Denied: the first parameter is \"RECALC\", not P" + denied, true},
            {{"X", "RECALC"}, "Access Denied: the first parameter is \"X\", not P" + denied, true},
        });
    EXPECT_TRUE(forms.Unattended({"X", "RECALC"}));
    EXPECT_FALSE(forms.Unattended({"P", "FROMDATE=1/1/2026"}));
    EXPECT_FALSE(MiscasedKeyword("FROMDATE", forms.Keywords())) << "without its \"=\"";
    EXPECT_FALSE(MiscasedKeyword("RECALCX", forms.Keywords()));
}

TEST(CommandLineTest, ValuesStandInTheirPlaceAndMustNotBeBlank) {
    const CommandLineForms poller("VM4400", {"P", "A <schedule name>"}, true, "A");
    EXPECT_EQ(poller.Usage(), "P, or A <schedule name>");
    const std::string usage = " (the command line is P, or A <schedule name>); nothing was run";
    ExpectVerdicts(
        poller,
        {
            {{"A", "Nightly"}, ""},
            {{"A", "P"}, ""},  // a schedule may be named so
            {{"A"}, "parameter <schedule name> missing after \"A\"" + usage},
            {{"A", "  "}, "parameter <schedule name> missing after \"A\"" + usage},
            {{"A", "Nightly", "extra"}, "parameter \"extra\" not recognised" + usage},
            {{"a", "Nightly"}, "keyword \"a\" not recognised (keywords are case-sensitive: P, A); nothing was run"},
            {{"X", "A"},
             "Access Denied: the first parameter is \"X\", not P or A (you must execute this program under "
             "the Horalis Menu); nothing was run",
             true},
        });

    const CommandLineForms report("VM6600", {"P", "P A <start week> <start time>"}, false, "A");
    const std::string reportUsage = " (the command line is P, or P A <start week> <start time>); nothing was run";
    ExpectVerdicts(report, {
                               {{"P", "A", "3", "600"}, ""},
                               {{}, "no parameter" + reportUsage},
                               {{"P", "A", "3"}, "parameter <start time> missing after \"3\"" + reportUsage},
                               {{"P", "3", "A", "600"}, "parameter \"3\" not recognised" + reportUsage},
                               {{"X"}, "parameter \"X\" not recognised" + reportUsage},
                           });

    const CommandLineForms editor("CmiDesk", {"", "P", "L <file>"});
    EXPECT_EQ(editor.Usage(), "empty, P or L <file>");
    ExpectVerdicts(
        editor,
        {
            {{}, ""},
            {{"L", "DEMO.cmi"}, ""},
            {{"L"}, "parameter <file> missing after \"L\" (the command line is empty, P or L <file>); nothing was run"},
            {{"RECALC", "P"},
             "parameters \"RECALC\", \"P\" not recognised (the command line is empty, P or L <file>); nothing was run"},
        });
}

}  // namespace
}  // namespace ui
