/*
 * Tests PictureMask, which lays a picture string out as fixed literals and editable places. It
 * converts a value holding only the editable characters into the displayed text and back. It also
 * normalizes raw text and edits an EditState of text plus cursor through Type, Backspace, Delete
 * and Erase. PictureEdit is a line edit driven by such a mask: it raises OnChange for each
 * accepted edit and OnRangeError when focus leaves with a value outside its range.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/PictureMask.h"

namespace ui {
namespace {

struct ConversionCase {
    const char* picture;
    const char* value;    // editable places only
    const char* display;  // what the field shows and its owner converts
};

// Values put into a field and the displayed text they give, and back.
const ConversionCase kConversions[] = {
    {"hh:mm", "", "  :  "},
    {"hh:mm", "    ", "  :  "},
    {"hh:mm", "0830", "08:30"},
    {"HH:MM", "2359", "23:59"},
    {"hh:mm", "08", "08:  "},
    {"hh:mm", "  30", "  :30"},
    {"hh:mm", "0 3 ", "0 :3 "},
    {"mm/dd/yyyy", "03071999", "03/07/1999"},
    {"mm/dd/yyyy", "0307", "03/07/    "},
    {"MM/DD", "", "  /  "},
    {"MM/DD", "1231", "12/31"},
    {"AA-99", "ab12", "AB-12"},
    {"\\h9", "7", "h7"},
};

TEST(PictureMaskTest, ValueAndDisplayedTextConvertBothWays) {
    // Each case must give its display text. Converting that text back must equal converting the
    // round-tripped value, which also covers short values padded with blanks.
    for (const auto& c : kConversions) {
        const PictureMask mask{QString(c.picture)};
        EXPECT_EQ(mask.DisplayFromValue(c.value), QString(c.display)) << c.picture << " " << c.value;
        // Back from the display, every editable place is there, blanks included.
        EXPECT_EQ(mask.ValueFromDisplay(c.display), mask.ValueFromDisplay(mask.DisplayFromValue(c.value)));
    }
    const PictureMask time{QString("hh:mm")};
    EXPECT_EQ(time.ValueFromDisplay("08:30"), "0830");
    EXPECT_EQ(time.ValueFromDisplay("  :  "), "    ");
    // A display shorter than the picture still yields all four places, the missing ones as blanks.
    EXPECT_EQ(time.ValueFromDisplay("0"), "0   ");
}

TEST(PictureMaskTest, CharactersAPlaceRefusesBecomeBlanks) {
    const PictureMask time{QString("hh:mm")};
    // The characters x and y are refused by their places and shown as blanks, so "0x3y" becomes "0
    // :3 ".
    EXPECT_EQ(time.DisplayFromValue("0x3y"), "0 :3 ");
    // Normalize works position by position. A character on a literal's position becomes that
    // literal, and characters past the end are dropped. So "123456" keeps 1 and 2, loses 3 to the
    // colon, keeps 4 and 5, and drops 6.
    EXPECT_EQ(time.Normalize("1a;45"), "1 :45");
    EXPECT_EQ(time.Normalize("12"), "12:  ");
    EXPECT_EQ(time.Normalize("123456"), "12:45");
    EXPECT_EQ(PictureMask(QString("!X")).Normalize("b;"), "B;");
}

TEST(PictureMaskTest, TypingOverwritesSkipsLiteralsAndRefusesWrongCharacters) {
    const PictureMask time{QString("hh:mm")};
    PictureMask::EditState state{time.EmptyText(), 0};
    // The digit 0 fills place 0, x is refused, and 8 fills place 1. The cursor then jumps over the
    // colon to 3.
    for (QChar ch : QString("0x8")) time.Type(state, ch);
    EXPECT_EQ(state.text, "08:  ");
    EXPECT_EQ(state.cursor, 3);
    EXPECT_TRUE(time.Type(state, '3'));
    EXPECT_TRUE(time.Type(state, '0'));
    // With the cursor at the end (5) there is no place left, so Type refuses.
    EXPECT_FALSE(time.Type(state, '1'));
    EXPECT_EQ(state.text, "08:30");
    // From cursor 5, the three backspaces blank place 4, then place 3, then skip the colon and
    // blank place 1. That leaves "0 :  " with the cursor at 1.
    time.Backspace(state);
    time.Backspace(state);
    time.Backspace(state);
    EXPECT_EQ(state.text, "0 :  ");
    EXPECT_EQ(state.cursor, 1);

    // A typed separator moves past the literal; Delete blanks the place after the cursor.
    state = {time.EmptyText(), 0};
    time.Type(state, '8');
    // At cursor 1 a typed colon jumps past the literal to 3. A second colon at 3 has no literal to
    // skip and is refused.
    EXPECT_TRUE(time.Type(state, ':'));
    EXPECT_EQ(state.cursor, 3);
    EXPECT_FALSE(time.Type(state, ':'));
    EXPECT_EQ(state.cursor, 3);
    time.Type(state, '1');
    EXPECT_EQ(state.text, "8 :1 ");
    state.cursor = 2;
    // With the cursor at 2, which is the colon, Delete blanks the next editable place, 3, and
    // removes the typed 1.
    time.Delete(state);
    EXPECT_EQ(state.text, "8 :  ");
    // Erasing the range 0 to 5 blanks every place and puts the cursor at the start.
    time.Erase(state, 0, 5);
    EXPECT_EQ(state.text, "  :  ");
    EXPECT_EQ(state.cursor, 0);
}

TEST(PictureEditTest, KeysEditTheDisplayedTextAndRaiseOnChange) {
    PictureEdit edit("hh:mm");
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    EXPECT_EQ(edit.Text(), "  :  ");
    edit.setFocus();
    edit.setCursorPosition(0);
    // The letter a is refused, so only the four digits land.
    QTest::keyClicks(&edit, "0a830");
    EXPECT_EQ(edit.Text(), "08:30");
    EXPECT_EQ(edit.Value(), "0830");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "08:3 ");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), " 8:3 ");
    // Six changes: four accepted digits, one Backspace and one Delete. The refused letter raised
    // none.
    EXPECT_EQ(changes, 6);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), "  :  ");

    edit.SetValue("0915");
    EXPECT_EQ(edit.Text(), "09:15");
    // A new picture replaces the text with that picture's empty display, whose only non-blank
    // character is the literal.
    edit.SetPicture("MM/DD");
    EXPECT_EQ(edit.Text(), "  /  ");
    EXPECT_EQ(edit.Text().trimmed(), "/");
}

TEST(PictureEditTest, LeavingAValueOutsideTheRangeRaisesTheErrorAndKeepsTheFocus) {
    QWidget window;
    auto* time = new PictureEdit("hh:mm", &window);
    auto* address = new PictureEdit("999", &window);
    auto* other = new QLineEdit(&window);
    time->SetRange("00:00", "23:59");
    address->SetRange("0", "255");
    int timeErrors = 0, addressErrors = 0;
    time->OnRangeError = [&] { ++timeErrors; };
    address->OnRangeError = [&] { ++addressErrors; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        PictureEdit* edit;
        const char* typed;
        bool error;
    };
    // With the range 00:00 to 23:59, both 2400 and 0960 are out of range, while an empty field is
    // not an error. The 999 field is checked against 0 to 255, so 256 fails.
    const Case cases[] = {{time, "2400", true}, {time, "0960", true},   {time, "2359", false},   {time, "0000", false},
                          {time, "", false},    {address, "256", true}, {address, "255", false}, {address, "7", false}};
    for (const Case& c : cases) {
        const int before = timeErrors + addressErrors;
        c.edit->Clear();
        c.edit->setFocus();
        c.edit->setCursorPosition(0);
        QTest::keyClicks(c.edit, c.typed);
        other->setFocus();
        EXPECT_EQ(timeErrors + addressErrors - before, c.error ? 1 : 0) << c.edit->Text().toStdString();
        // An out-of-range value keeps the focus in its edit. A valid one lets the focus move to
        // the other field.
        EXPECT_EQ(QApplication::focusWidget(), c.error ? static_cast<QWidget*>(c.edit) : other)
            << c.edit->Text().toStdString();
        EXPECT_EQ(c.edit->OutOfRange(), c.error);
    }
    // Empty bounds turn range checking off, so even 9999 is not flagged.
    time->SetRange("", "");
    time->SetValue("9999");
    EXPECT_FALSE(time->OutOfRange());
}

}  // namespace
}  // namespace ui
