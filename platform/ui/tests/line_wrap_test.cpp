// Printed lines wider than the page: where they break, the indent of the pieces after the first, and that
// no character is lost.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ui/LineWrap.h"

namespace {

// Checks ui::WrapLine, which breaks a line into pieces that fit a width measured by the given
// advance function and prefixes each piece after the first with an indent. A blank in the second
// half of the available width ends the piece just after it. With no such blank, the piece breaks
// where the width runs out. Joining the pieces without their indents always gives the line back,
// and a two-unit character is never split.
TEST(LineWrapTest, PiecesFitTheWidthAndKeepEveryCharacter) {
    // One unit per character, as a fixed-pitch font measures.
    const auto advance = [](const QString& text) { return static_cast<double>(text.size()); };
    struct Case {
        const char* name;
        QString line;
        double width;
        QStringList pieces;
    };
    // At width 90 the first piece takes 90 characters, and each later one 88 after its
    // two-character indent: 90 + 88 + 88 = 266, leaving 34 for the last piece.
    const QString d300 = QString(300, QLatin1Char('x'));
    const Case cases[] = {
        {"a line that fits stays whole", "W12404 flag left set", 20, {"W12404 flag left set"}},
        {"an empty line", "", 10, {""}},
        {"without blanks it breaks where the width ends",
         "abcdefghijklmnopqrstuvwxyz",
         10,
         {"abcdefghij", "  klmnopqr", "  stuvwxyz"}},
        {"a blank in the second half ends the piece after it",
         "accrual flag was left set",
         12,
         {"accrual ", "  flag was ", "  left set"}},
        {"a blank in the first half does not", "a longwordthatgoeson", 10, {"a longword", "  thatgoes", "  on"}},
        {"narrower than the indent: one character a piece", "abc", 1, {"a", "  b", "  c"}},
        {"300 characters at 90 a line",
         d300,
         90,
         {d300.left(90), "  " + d300.mid(90, 88), "  " + d300.mid(178, 88), "  " + d300.mid(266)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width includes the indent, so every piece after the first holds width minus indent
        // characters.
        const std::vector<QString> pieces = ui::WrapLine(c.line, c.width, advance, "  ");
        EXPECT_EQ(QStringList(pieces.begin(), pieces.end()), c.pieces);
        QString joined;
        // Strips the two-character indent from each piece after the first. The result must equal
        // the original line.
        for (size_t i = 0; i < pieces.size(); ++i) joined += i == 0 ? pieces[i] : pieces[i].mid(2);
        EXPECT_EQ(joined, c.line);
    }
}

TEST(LineWrapTest, ACharacterOfTwoCodeUnitsIsNotSplit) {
    const auto advance = [](const QString& text) { return static_cast<double>(text.size()); };
    const QString clef = QString::fromUtf8(
        "ab\xF0\x9D\x84\x9E"
        "cd");  // a, b, U+1D11E (two units), c, d
    // At width 3 the two-unit character cannot join "ab" (2 + 2 = 4 > 3), so it opens the second
    // piece together with c.
    const std::vector<QString> pieces = ui::WrapLine(clef, 3, advance, "");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], "ab");
    EXPECT_EQ(pieces[1], QString::fromUtf8("\xF0\x9D\x84\x9E"
                                           "c"));
    EXPECT_EQ(pieces[2], "d");
}

}  // namespace
