// The refusal of a command line: keywords in the wrong letter case (also a "NAME=" keyword inside a
// parameter) are named as keywords not recognised wherever they stand, any other word the program does not
// take as a parameter not recognised, with the command lines it takes; a launch guard keeps its own refusal
// of a wrong first word.
#include <gtest/gtest.h>

#include "platform/ui/CommandLine.h"

namespace ui {
namespace {

TEST(CommandLineTest, NamesMiscasedKeywordsElseTheWordsNotTaken) {
    // "P" first, then "RECALC" or a parameter holding "FROMDATE=".
    CommandLineWords words;
    words.keywords = {"P", "RECALC", "FROMDATE="};
    words.usage = "P [RECALC] [FROMDATE=<m/d/yyyy>]";
    words.takes = [](const std::vector<std::string>& parameters, size_t i) {
        const std::string& p = parameters[i];
        return i == 0 ? p == "P" : p == "RECALC" || p.find("FROMDATE=") != std::string::npos;
    };
    const std::string keywordList =
        " not recognised (keywords are case-sensitive: P, RECALC, FROMDATE=); nothing "
        "was run";
    const std::string usage =
        " not recognised (the command line is P [RECALC] [FROMDATE=<m/d/yyyy>]); nothing "
        "was run";
    const struct {
        std::vector<std::string> parameters;
        bool launchGuard;
        std::string refusal;
    } cases[] = {
        {{}, false, ""},
        {{"P", "RECALC", "FROMDATE=1/1/2026", "xFROMDATE="}, false, ""},
        {{"p", "RECALC"}, false, "keyword \"p\"" + keywordList},
        {{"p", "RECALC"}, true, "keyword \"p\"" + keywordList},
        {{"P", "RECALC", "fromdate=1/1/2026"}, false, "keyword \"fromdate=1/1/2026\"" + keywordList},
        {{"P", "Recalc", "extra"}, false, "keyword \"Recalc\"" + keywordList},
        {{"P", "RECALC", "extra"}, false, "parameter \"extra\"" + usage},
        {{"P", "RECALC", "FROMDATE", "P"}, false, "parameters \"FROMDATE\", \"P\"" + usage},
        {{"RECALC", "P"}, false, "parameters \"RECALC\", \"P\"" + usage},
        // Behind a launch guard a wrong first word is the guard's to refuse, but a miscased keyword is named.
        {{"RECALC", "P"}, true, ""},
        {{"X", "extra"}, true, ""},
        {{"X", "recalc"}, true, "keyword \"recalc\"" + keywordList},
    };
    for (const auto& c : cases) {
        words.launchGuard = c.launchGuard;
        std::string line;
        for (const std::string& p : c.parameters) line += p + " ";
        EXPECT_EQ(CommandLineRefusal(c.parameters, words), c.refusal) << line << c.launchGuard;
    }
    EXPECT_FALSE(MiscasedKeyword("FROMDATE", words.keywords)) << "without its \"=\"";
    EXPECT_FALSE(MiscasedKeyword("RECALCX", words.keywords));
}

}  // namespace
}  // namespace ui
