// Scenario files: sections, escapes, and errors that name the file and the line.
#include "tools/termsim/Scenario.h"

#include <gtest/gtest.h>

#include "tools/termsim/CmiEngine.h"
#include "tools/termsim/HayesEngine.h"
#include "tools/termsim/KronosEngine.h"

namespace termsim {
namespace {

// Text before the first bracketed header forms its own section, so one [clock] gives two sections.
// Leading spaces are trimmed. A '#' starts a comment only at the start of a line, so it stays in
// `rest` and in words like "130#". Unescape turns named codes and two-digit hex codes into bytes
// ("<3C>" gives '<') and leaves unknown names such as "<nope>" as they are.
TEST(Scenario, SectionsLinesAndEscapes) {
    const Scenario scenario = Scenario::Parse(
        "# top\nblock-size 8\n\n[clock 5]\n  line A 1 2   # not a comment\n"
        "error 130# ERROR 22\n");
    ASSERT_EQ(scenario.Sections().size(), 2u);
    EXPECT_EQ(scenario.Sections()[1].kind, "clock");
    EXPECT_EQ(scenario.Sections()[1].name, "5");
    EXPECT_EQ(scenario.Sections()[1].lines[0].rest, "A 1 2   # not a comment");
    EXPECT_EQ(scenario.Sections()[1].lines[1].words[1], "130#");
    EXPECT_EQ(Unescape("AX<RS>b<US><1A><3C><nope>"), std::string("AX\x1e"
                                                                 "b\x1f\x1a<<nope>"));
}

// Each message begins with the name passed to Parse and the line number.
TEST(Scenario, MistakesNameTheFileAndTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"# clocks\n[clock x]\n", "clocks.scn, line 2: \"x\" is not a number"},
                 {"[clock 1]\nfault sometimes\n", "clocks.scn, line 2: unknown fault sometimes"},
                 {"speed 3\n", "clocks.scn, line 1: unknown setting speed"},
                 {"[terminal 1]\n", "clocks.scn, line 1: unknown section [terminal]"}};
    for (const auto& c : cases) {
        try {
            TKronosEngine engine(Scenario::Parse(c.text, "clocks.scn"));
            // Reached only if parsing and engine construction raised no error.
            ADD_FAILURE() << c.text;
        } catch (const EScenarioError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // A punch entry with too few fields is rejected when the CMI engine is built.
    EXPECT_THROW(TCmiEngine(Scenario::Parse("[terminal 0]\npunch 1 000123\n")), EScenarioError);
    try {
        TCmiEngine engine(Scenario::Parse("punch 1 000123 2603051407\n", "cmi.scn"));
        ADD_FAILURE() << "a punch outside a terminal";
    } catch (const EScenarioError& error) {
        EXPECT_EQ(std::string(error.what()), "cmi.scn, line 1: entries belong to a [terminal …] section");
    }
    // An attach naming an engine kind the modem does not know is rejected.
    EXPECT_THROW(THayesEngine(Scenario::Parse("[number 1]\nattach telex x.scn\n"), ""), EScenarioError);
    // Load reports a missing file with the same error type as a bad line.
    EXPECT_THROW(Scenario::Load("/no/such/scenario"), EScenarioError);
}

}  // namespace
}  // namespace termsim
