/*
 * Pins the string helpers to one-based positions and to how they treat indexes and counts outside
 * the string, ASCII-only case folding, and trimming of blanks and control bytes. Copy moves an
 * index of 0 or below to the first character, while Delete does nothing for it, so the two tables
 * differ at index 0. Comparisons read bytes as unsigned and fold case through upper case, and
 * SplitNonEmpty drops empty pieces.
 */
#include "platform/rtl/StringUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtilsTest, CopyCountsFromOneAndClipsToTheString) {
    // The {1, INT_MAX} case checks that a count reaching far past the end still yields the rest of
    // the string.
    struct Case {
        int index;
        int count;
        const char* expected;
    } cases[] = {
        {1, 3, "abc"}, {2, 2, "bc"},          {0, 2, "ab"},  // index 0 and below start at the first character
        {-5, 2, "ab"}, {5, 1, "e"},           {5, 9, "e"},   // count past the end is cut
        {6, 1, ""},    {100, 1, ""},          {2, 0, ""},    // past the end, nothing asked
        {2, -1, ""},   {1, INT_MAX, "abcde"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::Copy("abcde", c.index, c.count), c.expected) << c.index << "," << c.count;
    }
    // Without a count, Copy takes everything from the index to the end.
    EXPECT_EQ(rtl::Copy("abcde", 3), "cde");
    EXPECT_EQ(rtl::Copy("", 1, 1), "");
}

TEST(StringUtilsTest, PosIsOneBasedAndZeroWhenAbsent) {
    EXPECT_EQ(rtl::Pos("c", "abcabc"), 3);
    EXPECT_EQ(rtl::Pos("abc", "abcabc"), 1);
    EXPECT_EQ(rtl::Pos("x", "abc"), 0);
    // An empty search text answers 0, not 1.
    EXPECT_EQ(rtl::Pos("", "abc"), 0);
    EXPECT_EQ(rtl::Pos("abcd", "abc"), 0);
    EXPECT_EQ(rtl::Pos("B", "abc"), 0);  // case matters
}

TEST(StringUtilsTest, DeleteLeavesTheStringAloneOutsideIt) {
    struct Case {
        int index;
        int count;
        const char* expected;
    } cases[] = {
        {1, 1, "bcde"},   {2, 2, "ade"},   {5, 1, "abcd"},  {4, 100, "abc"},
        {0, 2, "abcde"},  // unlike Copy, index 0 deletes nothing
        {-1, 2, "abcde"}, {6, 1, "abcde"}, {2, 0, "abcde"}, {2, -3, "abcde"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, since Delete changes its argument in place.
        std::string s = "abcde";
        rtl::Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
    }
}

TEST(StringUtilsTest, TrimRemovesBlanksAndControlCharactersButNotLatin1) {
    // Trimming stops at the first printable byte from each side, so TrimLeft keeps the trailing
    // "\x01 \x1f" and TrimRight the leading "\t \r\n ".
    const std::string s = "\t \r\n x y\x01 \x1f";
    EXPECT_EQ(rtl::Trim(s), "x y");
    EXPECT_EQ(rtl::TrimLeft(s), "x y\x01 \x1f");
    EXPECT_EQ(rtl::TrimRight(s), "\t \r\n x y");
    EXPECT_EQ(rtl::Trim("\xa0\xe9 "), "\xa0\xe9");  // bytes above 127 are text
    EXPECT_EQ(rtl::Trim("   "), "");
    EXPECT_EQ(rtl::Trim(""), "");
}

TEST(StringUtilsTest, PadRightFillsWithBlanksAndKeepsALongerTextWhole) {
    EXPECT_EQ(rtl::PadRight("ab", 5), "ab   ");
    EXPECT_EQ(rtl::PadRight("abcde", 5), "abcde");
    // PadRight never shortens: a text longer than the width comes back unchanged.
    EXPECT_EQ(rtl::PadRight("abcdef", 5), "abcdef");
    EXPECT_EQ(rtl::PadRight("", 0), "");
}

TEST(StringUtilsTest, CaseFoldsAsciiOnly) {
    EXPECT_EQ(rtl::UpperCase("abc xyz 09 \xe9"), "ABC XYZ 09 \xe9");
    EXPECT_EQ(rtl::LowerCase("ABC XYZ @[ \xc9"), "abc xyz @[ \xc9");
}

TEST(StringUtilsTest, CompareTextIgnoresCaseAndOrdersByUpperCase) {
    EXPECT_EQ(rtl::CompareText("abc", "ABC"), 0);
    EXPECT_LT(rtl::CompareText("abc", "abd"), 0);
    EXPECT_GT(rtl::CompareText("abcd", "ABC"), 0);
    EXPECT_LT(rtl::CompareText("", "a"), 0);
    // Upper-cased: '_' (95) sorts after 'A'..'Z' (65..90) even where the lower-case letters come after it.
    EXPECT_LT(rtl::CompareText("a", "_"), 0);
    EXPECT_GT(rtl::CompareText("\xe9", "z"), 0);  // bytes compare unsigned
    EXPECT_TRUE(rtl::SameText("Time & Attendance", "TIME & attendance"));
    EXPECT_FALSE(rtl::SameText("abc", "abcd"));
    EXPECT_FALSE(rtl::SameText("\xe9", "\xc9"));  // no Latin-1 folding
}

}  // namespace

TEST(StringUtilsTest, SplitNonEmptyLeavesOutEmptyPieces) {
    using Pieces = std::vector<std::string>;
    // Empty pieces from a leading, doubled or trailing separator are dropped, and an empty input
    // gives no pieces at all.
    EXPECT_EQ(rtl::SplitNonEmpty("a;;b;", ';'), (Pieces{"a", "b"}));
    EXPECT_EQ(rtl::SplitNonEmpty(";xcb", ';'), (Pieces{"xcb"}));
    EXPECT_EQ(rtl::SplitNonEmpty("", ';'), Pieces{});
    EXPECT_EQ(rtl::SplitNonEmpty("one", ';'), (Pieces{"one"}));
}
