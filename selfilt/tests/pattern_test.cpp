#include "selfilt/Pattern.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"

namespace {

using selfilt::FindPattern;
using selfilt::MakePattern;

const std::string kFilterPrefix = "^FILTER[0-9]*=";
const std::string kBracket = "\\[[\\:\\!\\@\\#\\$\\%\\^\\&\\*\\(\\)\\-\\+\\-\\_0-9 A-Z]*\\]";

// A set holding every byte from first to 255 ("]" and "\\" escaped, "-" last so that it stays literal).
std::string SetOfBytes(int first) {
    std::string set = "[";
    for (int c = first; c <= 255; ++c) {
        if (c == '-') continue;
        if (c == ']' || c == '\\') set += '\\';
        set += static_cast<char>(c);
    }
    return set + "-]";
}

struct PatternCase {
    std::string pattern;
    std::string text;
    int from;
    int position;  // 0: no match
    int length;
};

TEST(PatternTest, FindsTheFirstMatch) {
    const PatternCase cases[] = {
        {kFilterPrefix, "Filter12=abc", 1, 1, 9},
        {kFilterPrefix, "xFilter0=abc", 1, 0, 0},
        {kFilterPrefix, "FILTER=abc", 1, 1, 7},
        {kFilterPrefix, "filter3=Filter3=x", 1, 1, 8},
        {kBracket, "[Dept Code] = 'A'", 1, 1, 11},
        {kBracket, "[dept code] = 'A'", 1, 1, 11},
        {kBracket, "x = [a.b]", 1, 0, 0},
        {kBracket, "[]", 1, 1, 2},
        {kBracket, "([Dept]='A') OR ([Dept]='B')", 1, 2, 6},
        {kBracket, "([Dept]='A') OR ([Dept]='B')", 3, 18, 6},
        {kBracket, "[P&L (net) #1-2]", 1, 1, 16},
        {kBracket, "[a.b] [c]", 1, 7, 3},
        // A start past the end, and an empty text, find nothing.
        {"a", "abc", 4, 0, 0},
        {"a", "", 1, 0, 0},
        {".*", "", 1, 0, 0},
        // A pattern that can match nothing matches with length 0 at the first position tried.
        {"[x]*", "abc", 2, 2, 0},
        // "*" first is a literal star.
        {"*a", "x*a", 1, 2, 2},
        {"a*b", "xaaab", 1, 2, 4},
        {"a*b", "xb", 1, 2, 1},
        {"a.c", "xabc", 1, 2, 3},
        {"a.*c", "abcbc", 1, 1, 5},  // greedy
        // Escapes and ranges.
        {"\\.", "a.b", 1, 2, 1},
        {"a\\tb", "a\tb", 1, 1, 3},
        {"a\\", "xa\\", 1, 2, 2},
        {"[a-c]*", "cabd", 1, 1, 3},
        {"[\\]]", "x]", 1, 2, 1},
        {"[a\\-c]", "b-", 1, 2, 1},
        {"[c-a]", "b-", 1, 2, 1},  // backwards: literal c, - and a
        {"[-a]", "x-", 1, 2, 1},
        {"[0-9]*x", "12x", 1, 1, 3},
        {"x^", "x^", 1, 1, 2},
        {"$x", "$x", 1, 1, 2},
        // The end anchor is already satisfied at the last character; a negated set never takes it.
        {"ab$", "abc", 1, 1, 2},
        {"bc$", "abc", 1, 2, 2},
        {"[^x]", "xa", 1, 0, 0},
        {"[^x]", "xab", 1, 2, 1},
        // An unterminated set adds nothing.
        {"a[bc", "xa", 1, 2, 1},
        // 255 characters fit the set's count.
        {SetOfBytes(1), "a", 1, 1, 1},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern + " in " + c.text);
        const std::string code = MakePattern(c.pattern, 1);
        ASSERT_FALSE(code.empty());
        int length = -1;
        EXPECT_EQ(FindPattern(c.text, c.from, code, false, length), c.position);
        EXPECT_EQ(length, c.length);
    }
}

TEST(PatternTest, CompilesToTheCodeString) {
    EXPECT_EQ(MakePattern("^FILTER[0-9]*=", 1), std::string("^@F@I@L@T@E@R*[\x0a") + "0123456789@=");
    EXPECT_EQ(MakePattern("a.$"), "@a.$");
    EXPECT_EQ(MakePattern("[^ab]"), std::string("!\x02"
                                                "ab",
                                                4));
    EXPECT_EQ(MakePattern("[]"), std::string("[\0", 2));
    EXPECT_EQ(MakePattern("xa*", 2), "*@a");
    EXPECT_EQ(MakePattern("*"), "@*");
}

TEST(PatternTest, InvalidPatternsGiveAnEmptyCode) {
    EXPECT_EQ(MakePattern("^*a"), "");  // a repeated start of text
    EXPECT_EQ(MakePattern("a**"), "");  // a repetition of a repetition
    EXPECT_EQ(MakePattern("[a]**"), "");
    EXPECT_EQ(MakePattern(SetOfBytes(1) + "x*").size(), 2 + 255 + 3u);
    // 256 characters do not fit the set's one-byte count.
    EXPECT_EQ(MakePattern(SetOfBytes(0)), "");
    EXPECT_EQ(MakePattern(SetOfBytes(0) + "x"), "");
}

TEST(PatternTest, CaseIsIgnoredUnlessExact) {
    const std::string code = MakePattern("ab[c-d]");
    int length = 0;
    EXPECT_EQ(FindPattern("xABD", 1, code, false, length), 2);
    EXPECT_EQ(FindPattern("xABD", 1, code, true, length), 0);
    EXPECT_EQ(FindPattern("xabd", 1, code, true, length), 2);
}

TEST(PatternTest, AnUnknownCodeByteIsAnError) {
    int length = 0;
    EXPECT_THROW(FindPattern("abc", 1, "#", false, length), rtl::Exception);
}

}  // namespace
