// The picture-mask language of the data-aware tables: every mask the poller's tables declare against
// texts that match, can still match, or never can; and masks that do not parse.
#include <gtest/gtest.h>

#include "platform/db/PictureMask.h"
#include "platform/db/PictureMatcher.h"
#include "platform/rtl/Exception.h"

namespace db {
namespace {

constexpr auto C = TPictureMatch::Complete;
constexpr auto P = TPictureMatch::Prefix;
constexpr auto I = TPictureMatch::Invalid;

struct Case {
    const char* mask;
    const char* text;
    TPictureMatch expected;
};

const Case kCases[] = {
    // Names: a letter or digit, then anything.
    {"{?,#}*@", "L", C},
    {"{?,#}*@", "Location 1", C},
    {"{?,#}*@", "7 up", C},
    {"{?,#}*@", " Gate", I},
    {"{?,#}*@", "", P},
    {"{?,#}*@", "-", I},
    // Terminal numbers: one or two digits.
    {"#[#]", "7", C},
    {"#[#]", "07", C},
    {"#[#]", "123", I},
    {"#[#]", "a", I},
    {"#[#]", "", P},
    // Passwords and times in seconds: digits only, at least one.
    {"#*#", "1", C},
    {"#*#", "12345", C},
    {"#*#", "12a", I},
    {"#*#", "", P},
    // Bell schedule names: a letter or digit, then letters, digits and blanks.
    {"{#,?}*{#,?, }", "Day Bells 2", C},
    {"{#,?}*{#,?, }", " Day", I},
    {"{#,?}*{#,?, }", "Day-2", I},
    {"{#,?}*{#,?, }", "Day ", C},
    // Ring duration 0 to 32.
    {kDurationMask, "0", C},
    {kDurationMask, "9", C},
    {kDurationMask, "10", C},
    {kDurationMask, "32", C},
    {kDurationMask, "3", C},
    {kDurationMask, "33", I},
    {kDurationMask, "40", I},
    {kDurationMask, "100", I},
    {kDurationMask, "", P},
    // Ring times 0:00 to 23:59, with one or two hour digits.
    {kTimeOfDayMask, "9:05", C},
    {kTimeOfDayMask, "09:05", C},
    {kTimeOfDayMask, "23:59", C},
    {kTimeOfDayMask, "0:00", C},
    {kTimeOfDayMask, "24:00", I},
    {kTimeOfDayMask, "9:60", I},
    {kTimeOfDayMask, "2", P},
    {kTimeOfDayMask, "23:", P},
    {kTimeOfDayMask, "23:5", P},
    {kTimeOfDayMask, "3:", P},
    {kTimeOfDayMask, "30", I},
    {kTimeOfDayMask, "23:591", I},
    // Holiday times and durations.
    {"##:##", "08:00", C},
    {"##:##", "8:00", I},
    {"##:##", "08:0", P},
    {"#[#][#]", "120", C},
    {"#[#][#]", "1200", I},
    // Literals, escapes and nested groups.
    {"A-#", "A-1", C},
    {"A-#", "B", I},
    {";#;*", "#*", C},
    {";#", "1", I},
    {"{ab,a}c", "ac", C},
    {"{ab,a}c", "abc", C},
    {"[x[y]]z", "xyz", C},
    {"[x[y]]z", "yz", I},
    {"*{ab}", "ababab", C},
    {"*{ab}", "aba", P},
};

TEST(PictureMatcher, EveryMaskOfThePollerTables) {
    for (const Case& c : kCases) {
        const PictureMatcher matcher(c.mask);
        EXPECT_EQ(matcher.Match(c.text), c.expected) << c.mask << " with '" << c.text << "'";
        EXPECT_EQ(MatchPictureMask(c.mask, c.text), c.expected);
        // What a field may be left holding: nothing at all, or a whole match.
        EXPECT_EQ(matcher.Accepts(c.text), *c.text == 0 || c.expected == C) << c.mask << " with '" << c.text << "'";
        EXPECT_EQ(matcher.CanComplete(c.text), c.expected != I);
    }
}

TEST(PictureMatcher, MasksThatDoNotParse) {
    for (const char* mask : {"{#,?", "[#", "#]", "#}", "*", ";", "{a,[b}"}) {
        try {
            PictureMatcher matcher(mask);
            ADD_FAILURE() << mask << " parsed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Invalid picture mask: ") + mask);
        }
    }
}

}  // namespace
}  // namespace db
