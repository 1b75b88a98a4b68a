// The filter expression editor driven through the modal seam on small installations, with the history in
// the registry emulation: what it loads, what each control inserts, and what it writes back on OK, Cancel
// and close; a history that cannot be written fails the freeing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Registry.h"
#include "selfilt/FilterHistory.h"
#include "selfilt/TfrmExpression.h"
#include "selfilt/tests/SelfiltFixture.h"

namespace selfilt {
namespace {

using Strings = std::vector<std::string>;
using testing::Fields;

// Index 3 and indexes 5 to 8 are empty, so the names list shows blank rows, and double-clicking
// one can show that an empty name inserts nothing.
const Fields kNames = {"Union Local", "Shift", "Dept Code", "", "Uniform", "", "", "", "", "Language"};

// Reads the entries in display order as std::string, so they compare directly against a Strings
// literal.
Strings Items(const ui::ListBox& list) {
    Strings items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
    return items;
}

Strings Items(const ui::ComboBox& combo) {
    Strings items;
    for (int i = 0; i < combo.Count(); ++i) items.push_back(combo.Items(i).toStdString());
    return items;
}

// A user's click and double click on a list item.
void Click(ui::ListBox& list, int row) {
    // ASSERT_NE in a void helper returns early, so a missing row fails the test without a click on
    // a null item.
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr);
    // Clicking the centre of the item's rectangle in the viewport goes through the list's own
    // mouse handling, so the selection and click handlers run as they would for a user.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

void DoubleClick(ui::ListBox& list, int row) {
    // The row is clicked first so it is current when the double click arrives, as it would be
    // after a user's first click.
    Click(list, row);
    QListWidgetItem* item = list.item(row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

// A choice of the user in the drop-down.
void Choose(ui::ComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which in Qt comes only from user interaction;
    // emitting it by hand runs the handlers tied to a user's choice.
    emit combo.activated(index);
}

// QPlainTextEdit reports line breaks as "\n", so stored "\r\n" text reads back with "\n" here.
std::string EditorText(const TfrmExpression& form) { return form.memExpression->toPlainText().toStdString(); }

class ExpressionEditorTest : public testing::SelfiltTest {
protected:
    // The installation with names, a few employees' fields, and committed.
    void InstallWithRows() {
        // 1001 and 1003 share Dept Code "SALES" while 1002 has "Sales", and 1004 leaves Language
        // empty; the values-list tests depend on these rows.
        Install();
        AddNames(kNames);
        AddFields("1001", {"L12", "DAY", "SALES", "", "M", "", "", "", "", "Men's Wear"});
        AddFields("1002", {"L12", "NIGHT", "Sales", "", "L", "", "", "", "", "ENGLISH"});
        AddFields("1003", {"L7", "DAY", "SALES", "", "M", "", "", "", "", "SPANISH"});
        AddFields("1004", {"", "DAY", "ADMIN", "", "", "", "", "", "", ""});
        Commit();
    }

    // Writes history values in the given order.
    static void WriteHistory(const std::vector<std::pair<std::string, std::string>>& values) {
        win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
        // The true argument lets the key be created; the leading backslash names the key from the
        // root of HKEY_LOCAL_MACHINE.
        ASSERT_TRUE(registry.OpenKey("\\" + FilterHistoryKey(), true));
        for (const auto& [name, value] : values) registry.WriteString(name, value);
    }

    // The history key's values as "name=value", in the order listed.
    static Strings StoredHistory() {
        win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
        // "<no key>" keeps a missing key apart from an existing empty one, which the first test
        // tells apart.
        if (!registry.OpenKey("\\" + FilterHistoryKey(), false)) return {"<no key>"};
        Strings values;
        // The tests rely on GetValueNames giving the values in the order they were written, not
        // sorted by name.
        for (const std::string& name : registry.GetValueNames())
            values.push_back(name + "=" + registry.ReadString(name));
        return values;
    }

    // Runs the editor with the responder answering it with answer.
    bool Run(std::function<ui::TModalResult(TfrmExpression&)> answer, std::string& text) {
        // The responder answers the next modal TfrmExpression by calling answer with the live
        // form; the button clicks inside answer are what end the dialog.
        responder.AnswerModalAs<TfrmExpression>("TfrmExpression", std::move(answer));
        // True on OK, with text set to the editor's text; otherwise false, and the tests expect
        // text left as passed in.
        return RunExpressionEditor(text);
    }

    ui::TGTestResponder responder;
};

// Cancel stores nothing but still creates the key; a later OK on an empty editor stores one empty
// entry.
TEST_F(ExpressionEditorTest, AFirstUseCreatesTheEmptyKeyAndOkWithAnEmptyEditorStoresAnEmptyEntry) {
    InstallWithRows();
    std::string text = "untouched";
    EXPECT_FALSE(Run(
        [](TfrmExpression& form) {
            EXPECT_EQ(form.Caption(), "User Defined Expression Filter");
            EXPECT_EQ(form.cmbPastFilters->Count(), 0);
            EXPECT_TRUE(form.cmbPastFilters->Text().isEmpty());
            EXPECT_TRUE(EditorText(form).empty());
            form.btnCancel->click();
            return ui::mrNone;
        },
        text));
    EXPECT_EQ(text, "untouched");
    // An empty list, not "<no key>": the cancelled first run has already created the key.
    EXPECT_EQ(StoredHistory(), Strings{});

    EXPECT_TRUE(Run(
        [](TfrmExpression& form) {
            form.btnOk->click();
            return ui::mrNone;
        },
        text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(StoredHistory(), Strings{"Filter0="});
}

TEST_F(ExpressionEditorTest, AnOlderEntryChosenAndConfirmedKeepsItsPlace) {
    InstallWithRows();
    // Filter1 holds a "\r\n" line break, which the editor shows as "\n".
    WriteHistory({{"Filter0", "[Shift] = 'DAY'"}, {"Filter1", "([Dept Code] = 'SALES')\r\nOR TRUE"}, {"Filter2", "c"}});
    std::string text;
    EXPECT_TRUE(Run(
        [](TfrmExpression& form) {
            EXPECT_EQ(Items(*form.cmbPastFilters),
                      (Strings{"[Shift] = 'DAY'", "([Dept Code] = 'SALES')\r\nOR TRUE", "c"}));
            Choose(*form.cmbPastFilters, 1);
            EXPECT_EQ(EditorText(form), "([Dept Code] = 'SALES')\nOR TRUE");
            form.btnOk->click();
            return ui::mrNone;
        },
        text));
    // The result carries "\r\n" again, so line breaks are converted back when the editor's text is
    // taken on OK.
    EXPECT_EQ(text, "([Dept Code] = 'SALES')\r\nOR TRUE");
    // The confirmed entry keeps index 1 instead of moving to the front, and nothing is duplicated.
    EXPECT_EQ(StoredHistory(),
              (Strings{"Filter0=[Shift] = 'DAY'", "Filter1=([Dept Code] = 'SALES')\r\nOR TRUE", "Filter2=c"}));
}

TEST_F(ExpressionEditorTest, TextTypedIntoTheDropDownChangesNothing) {
    InstallWithRows();
    WriteHistory({{"Filter0", "a"}, {"Filter1", "b"}});
    std::string text;
    EXPECT_TRUE(Run(
        [](TfrmExpression& form) {
            // Only the expression editor's text counts: the letters typed into the drop-down's
            // line edit neither change the editor nor reach the history.
            QTest::keyClicks(form.memExpression, "typed");
            QTest::keyClicks(form.cmbPastFilters->lineEdit(), "b");
            EXPECT_EQ(EditorText(form), "typed");
            form.btnOk->click();
            return ui::mrNone;
        },
        text));
    EXPECT_EQ(text, "typed");
    // The new text becomes Filter0 and each loaded entry moves down one name: a to Filter1, b to
    // Filter2.
    EXPECT_EQ(StoredHistory(), (Strings{"Filter0=typed", "Filter1=a", "Filter2=b"}));
}

// The list may grow to 21 on OK, but only 20 entries are written, so the oldest loaded entry is
// dropped.
TEST_F(ExpressionEditorTest, TwentyOneEntriesGiveTwentyWrittenBackInListOrder) {
    InstallWithRows();
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < 20; ++i) values.emplace_back("Filter" + std::to_string(i), "old" + std::to_string(i));
    WriteHistory(values);
    std::string text;
    EXPECT_TRUE(Run(
        [](TfrmExpression& form) {
            EXPECT_EQ(form.cmbPastFilters->Count(), 20);
            // Listed in the order written: Filter10 after Filter9.
            EXPECT_EQ(form.cmbPastFilters->Items(10).toStdString(), "old10");
            QTest::keyClicks(form.memExpression, "new");
            form.btnOk->click();
            // By the time OK has been handled, the new text has been put at the front of the list,
            // making 21 entries.
            EXPECT_EQ(form.cmbPastFilters->Count(), 21);
            return ui::mrNone;
        },
        text));
    EXPECT_EQ(text, "new");
    Strings expected = {"Filter0=new"};
    // For i from 1 to 19, Filter<i> holds old<i-1>, so old19, the 21st entry, is not written.
    for (int i = 1; i < 20; ++i) expected.push_back("Filter" + std::to_string(i) + "=old" + std::to_string(i - 1));
    EXPECT_EQ(StoredHistory(), expected);
}

TEST_F(ExpressionEditorTest, CancelAndCloseRewriteTheKeyAsItWasLoaded) {
    InstallWithRows();
    // Written out of order, with a value of another case, and an entry holding its own value name.
    WriteHistory({{"Filter3", "Filter3=x"}, {"filter1", "b"}, {"Filter0", "a"}});
    // The second pass loads what the first one wrote, Filter0 to Filter2 holding "Filter3=x", "b"
    // and "a". It lists the same three items, so the same expectations hold for both passes.
    for (bool viaClose : {false, true}) {
        SCOPED_TRACE(viaClose ? "close" : "Cancel");
        std::string text = "untouched";
        EXPECT_FALSE(Run(
            [viaClose](TfrmExpression& form) {
                // Items follow the written order, whatever the value names are; "Filter3=x" is
                // just a value's text.
                EXPECT_EQ(Items(*form.cmbPastFilters), (Strings{"Filter3=x", "b", "a"}));
                QTest::keyClicks(form.memExpression, "never stored");
                if (viaClose)
                    form.Close();
                else
                    form.btnCancel->click();
                return ui::mrNone;
            },
            text));
        EXPECT_EQ(text, "untouched");
        // Closing without OK rewrites the loaded entries under Filter0, Filter1 and Filter2 in
        // list order, and never stores the typed text.
        EXPECT_EQ(StoredHistory(), (Strings{"Filter0=Filter3=x", "Filter1=b", "Filter2=a"}));
    }
}

TEST_F(ExpressionEditorTest, ButtonsAndListsInsertAtTheCaretReplacingTheSelection) {
    InstallWithRows();
    WriteHistory({{"Filter0", "[Shift] = 'DAY'"}, {"Filter1", "FIELD1 = 'L12'"}});
    std::string text;
    EXPECT_TRUE(Run(
        [](TfrmExpression& form) {
            // Each operator button's caption, tooltip and the text it inserts, checked in one
            // loop.
            const struct {
                QPushButton* button;
                const char* caption;
                const char* hint;
            } buttons[] = {
                {form.btnEqual, "=", "Equal to"},
                {form.btnGreaterThan, ">", "Greater than"},
                {form.btnGreaterThanEqualTo, ">=", "Greater than or Equal to"},
                {form.btnLessThan, "<", "Less than"},
                {form.btnLessThanEqualTo, "<=", "Less than or Equal to"},
                {form.btnNotEqualTo, "<>", "Not Equal to"},
                {form.btnAnd, "AND", "Logical AND"},
                {form.btnOr, "OR", "Logical Or"},
                {form.btnOpenParen, "(", ""},
                {form.btnCloseParen, ")", ""},
                {form.btnInt, "ASINTEGER", "Integer function"},
                {form.btnDate, "ASDATE", "Date function"},
            };
            for (const auto& b : buttons) {
                EXPECT_EQ(b.button->text().toStdString(), b.caption);
                EXPECT_EQ(b.button->toolTip().toStdString(), b.hint);
                // No button may be default or auto-default, so none takes the dialog's Enter key.
                EXPECT_FALSE(b.button->isDefault() || b.button->autoDefault());
                // The editor is cleared before each click, so each result shows one button's
                // insertion alone.
                form.memExpression->clear();
                b.button->click();
                // A button inserts its caption with one space on each side, for example " AND ".
                EXPECT_EQ(EditorText(form), std::string(" ") + b.caption + " ");
            }
            EXPECT_EQ(form.btnOk->text(), "&Ok");
            EXPECT_EQ(form.btnCancel->text(), "&Cancel");
            EXPECT_FALSE(form.btnOk->isDefault() || form.btnOk->autoDefault());

            // A selection is replaced.
            form.memExpression->setPlainText("abc");
            // Selects the "b" of "abc" (positions 1 to 2), so the AND button must replace it: "a"
            // + " AND " + "c" gives "a AND c".
            QTextCursor cursor = form.memExpression->textCursor();
            cursor.setPosition(1);
            cursor.setPosition(2, QTextCursor::KeepAnchor);
            form.memExpression->setTextCursor(cursor);
            form.btnAnd->click();
            EXPECT_EQ(EditorText(form), "a AND c");

            // Names in brackets, nothing for an empty name; values in quotes with inner quotes doubled.
            form.memExpression->clear();
            EXPECT_EQ(Items(*form.lsbUserDefinedFields),
                      (Strings{"Union Local", "Shift", "Dept Code", "", "Uniform", "", "", "", "", "Language"}));
            // Index 2 is "Dept Code": names are inserted in brackets, with no spaces around them.
            DoubleClick(*form.lsbUserDefinedFields, 2);
            EXPECT_EQ(EditorText(form), "[Dept Code]");
            // Index 3 is an empty name, so the text stays as it was.
            DoubleClick(*form.lsbUserDefinedFields, 3);
            EXPECT_EQ(EditorText(form), "[Dept Code]");
            // Double-clicking Language (index 9) also makes it the chosen field, so the values
            // list is refilled from the Language column, with 1004's empty value last.
            form.btnEqual->click();
            DoubleClick(*form.lsbUserDefinedFields, 9);
            EXPECT_EQ(Items(*form.lsbUserDefinedFieldValues), (Strings{"Men's Wear", "ENGLISH", "SPANISH", ""}));
            form.memExpression->clear();
            // The apostrophe in "Men's Wear" is doubled inside the single quotes that wrap the
            // value.
            DoubleClick(*form.lsbUserDefinedFieldValues, 0);
            EXPECT_EQ(EditorText(form), "'Men''s Wear'");
            // Row 3 is the empty value, so nothing more is inserted.
            DoubleClick(*form.lsbUserDefinedFieldValues, 3);
            EXPECT_EQ(EditorText(form), "'Men''s Wear'");

            // The values of the chosen field: distinct with case counting, in table order, unsorted.
            Click(*form.lsbUserDefinedFields, 2);
            // From 1001 to 1004: "SALES", then "Sales" (it differs in case), then 1003's repeated
            // "SALES" is dropped, then "ADMIN".
            EXPECT_EQ(Items(*form.lsbUserDefinedFieldValues), (Strings{"SALES", "Sales", "ADMIN"}));
            form.memExpression->setPlainText("([Dept Code] = 'SALES')\nOR ([Dept Code] = 'Sales')");
            // The saved screenshot shows the form with a two-line expression and the Dept Code
            // values listed.
            ui::SaveScreenshot(form, "selfilt_expression_editor");
            // Choosing a history entry replaces the whole editor text, not just the part at the
            // caret.
            Choose(*form.cmbPastFilters, 1);
            EXPECT_EQ(EditorText(form), "FIELD1 = 'L12'");
            form.btnOk->click();
            return ui::mrNone;
        },
        text));
    EXPECT_EQ(text, "FIELD1 = 'L12'");
}

TEST_F(ExpressionEditorTest, TheValuesListIsEmptyUntilANameIsChosenAndNamesWithoutRowsLeaveBothEmpty) {
    // No names row is written, so the names list is empty, and the one fields row cannot show in
    // the values list until a name is chosen.
    Install();
    AddFields("1001", {"A", "B", "C", "", "", "", "", "", "", ""});
    Commit();
    std::string text;
    EXPECT_FALSE(Run(
        [](TfrmExpression& form) {
            EXPECT_EQ(form.lsbUserDefinedFields->Count(), 0);
            EXPECT_EQ(form.lsbUserDefinedFieldValues->Count(), 0);
            // The handlers are called directly because there is no row to click.
            form.lsbUserDefinedFieldsDblClick();  // nothing chosen: nothing inserted
            form.lsbUserDefinedFieldValuesDblClick();
            EXPECT_EQ(EditorText(form), "");
            EXPECT_EQ(form.lsbUserDefinedFieldValues->Count(), 0);
            form.btnCancel->click();
            return ui::mrNone;
        },
        text));
}

// Removing custflds.btr while the form is open makes the click on a field name fail. The failure
// is shown in one message box and the form stays open, so OK still returns the text typed
// afterwards.
TEST_F(ExpressionEditorTest, AnErrorInAHandlerIsShownAndTheEditorStaysOpen) {
    InstallWithRows();
    // Answers the single expected message box with OK, so the handler can carry on.
    responder.ExpectBox(ui::mrOk);
    std::string text;
    EXPECT_TRUE(Run(
        [this](TfrmExpression& form) {
            // The table file is removed from inside the answer, after the form has opened
            // successfully.
            std::filesystem::remove(root.File("drive_c/APPS/HORALIS/custflds.btr"));
            Click(*form.lsbUserDefinedFields, 1);
            EXPECT_TRUE(form.isVisible());
            QTest::keyClicks(form.memExpression, "FIELD2 = 'DAY'");
            form.btnOk->click();
            return ui::mrNone;
        },
        text));
    EXPECT_EQ(text, "FIELD2 = 'DAY'");
    ASSERT_EQ(responder.Boxes().size(), 1u);
    // Only the status text inside the message is checked; the full message is printed if it is
    // missing.
    EXPECT_NE(responder.Boxes()[0].Box.Text.find("Btrieve Status 12"), std::string::npos)
        << responder.Boxes()[0].Box.Text;
}

// With usrnames.btr gone, building the editor throws before any modal is shown, and text is never
// assigned.
TEST_F(ExpressionEditorTest, ATableThatCannotBeOpenedFailsTheCreation) {
    InstallWithRows();
    std::filesystem::remove(root.File("drive_c/APPS/HORALIS/usrnames.btr"));
    std::string text = "untouched";
    EXPECT_THROW(RunExpressionEditor(text), rtl::Exception);
    EXPECT_EQ(text, "untouched");
    // No modal was recorded, which shows the throw came before the form was shown.
    EXPECT_TRUE(responder.Modals().empty());
}

TEST_F(ExpressionEditorTest, AHistoryThatCannotBeWrittenFailsTheFreeing) {
    InstallWithRows();
    WriteHistory({{"Filter0", "a"}});
    std::string text = "untouched";
    responder.AnswerModalAs<TfrmExpression>("TfrmExpression", [this](TfrmExpression& form) {
        // A folder where the registry's lock file belongs: reading works, every write fails.
        const std::string lock = WindowsFile("REGISTRY/HKEY_LOCAL_MACHINE.reg.lock");
        // The lock path is cleared first, so create_directory cannot fail because a file is
        // already there.
        std::filesystem::remove(lock);
        std::filesystem::create_directory(lock);
        QTest::keyClicks(form.memExpression, "b");
        form.btnOk->click();
        return ui::mrNone;
    });
    // The OK is accepted, but the failed history write during the freeing propagates as
    // EFileError, so RunExpressionEditor neither returns true nor assigns text.
    EXPECT_THROW(RunExpressionEditor(text), win::EFileError);
    EXPECT_EQ(text, "untouched");
    // The lock directory is removed before the history is read back; Filter0=a alone shows that
    // the failed write left the stored key as it was.
    std::filesystem::remove(WindowsFile("REGISTRY/HKEY_LOCAL_MACHINE.reg.lock"));
    EXPECT_EQ(StoredHistory(), Strings{"Filter0=a"});
}

}  // namespace
}  // namespace selfilt
