// The list view's four styles keep items, selection and item data; captions edited in place go through
// OnEdited, which may change the kept text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTest>

#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListView.h"

namespace ui {
namespace {

// Makes a 32 by 32 transparent pixmap with a 24 by 24 square inset 4 px, big enough for both icon
// sizes tested below.
QIcon Square(QColor color) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(4, 4, 24, 24, color);
    return QIcon(pixmap);
}

class ListViewStylesTest : public ::testing::Test {
protected:
    // Four items, each with two sub-item texts and data 100 + i, so item 1 carries 101. Icons
    // alternate green and blue by parity. The list is shown and events are run so the views have
    // geometry before the tests click on them.
    void SetUp() override {
        list.resize(320, 160);
        list.AddColumn("Name", 120);
        list.AddColumn("Owner", 80);
        list.AddColumn("Modified", 90);
        int i = 0;
        for (const char* name : {"Weekly hours", "Overtime", "Exceptions", "Labor distribution"}) {
            list.AddItem(name, {"ADMIN", "03/07/1999"}, 100 + i);
            list.SetItemIcon(i, Square(i % 2 ? Qt::darkBlue : Qt::darkGreen));
            ++i;
        }
        list.show();
        QApplication::processEvents();
    }
    ListView list;
};

TEST_F(ListViewStylesTest, EveryStyleKeepsTheItemsTheSelectionAndTheItemData) {
    // One item is selected before the styles change, and the loop checks that the choice survives
    // every switch.
    list.SetItemIndex(2);
    const struct {
        ViewStyle style;
        const char* name;
    } styles[] = {{ViewStyle::Icon, "icon"},
                  {ViewStyle::SmallIcon, "small_icon"},
                  {ViewStyle::List, "list"},
                  {ViewStyle::Report, "report"}};
    for (const auto& s : styles) {
        list.SetViewStyle(s.style);
        QApplication::processEvents();
        EXPECT_EQ(list.Style(), s.style);
        // The icon view is visible in every style except Report.
        EXPECT_EQ(list.IconView()->isVisible(), s.style != ViewStyle::Report) << s.name;
        ASSERT_EQ(list.ItemCount(), 4) << s.name;
        EXPECT_EQ(list.Caption(3), "Labor distribution") << s.name;
        EXPECT_EQ(list.ItemData(1), 101) << s.name;
        EXPECT_EQ(list.ItemIndex(), 2) << s.name;
        SaveScreenshot(list, std::string("list_view_") + s.name);
    }
    // A row chosen in the icon style is the selection of the report style.
    list.SetViewStyle(ViewStyle::Icon);
    QApplication::processEvents();
    // Clicks the centre of item 0's cell in the icon view. The report style then reports item 0 as
    // its ItemIndex, so both views share one selection.
    const QRect cell = list.IconView()->visualRect(list.IconView()->model()->index(0, 0));
    QTest::mouseClick(list.IconView()->viewport(), Qt::LeftButton, {}, cell.center());
    list.SetViewStyle(ViewStyle::Report);
    EXPECT_EQ(list.ItemIndex(), 0);
    // The icon styles set the pictures' sizes.
    list.SetViewStyle(ViewStyle::Icon);
    // Icon uses 32 by 32 pictures, while List uses 16 by 16 and lays items out top to bottom.
    EXPECT_EQ(list.IconView()->iconSize(), QSize(32, 32));
    list.SetViewStyle(ViewStyle::List);
    EXPECT_EQ(list.IconView()->iconSize(), QSize(16, 16));
    EXPECT_EQ(list.IconView()->flow(), QListView::TopToBottom);
}

TEST_F(ListViewStylesTest, ACaptionEditedInPlaceGoesThroughOnEditedWhichMayChangeIt) {
    std::vector<std::pair<QString, QString>> edits;
    // OnEdited gets the index, the old caption and the new text by reference. Uppercasing the new
    // text changes what is stored: "Overtime weekly" is kept as "OVERTIME WEEKLY", which then
    // becomes the old text of the second edit. Likewise "ot" is kept as "OT".
    list.OnEdited = [&](int index, const QString& oldText, QString& newText) {
        EXPECT_EQ(index, 1);
        edits.emplace_back(oldText, newText);
        newText = newText.toUpper();
    };
    list.EditCaption(1);  // read-only: nothing
    // The list starts read-only, so no QLineEdit editor takes the focus.
    EXPECT_EQ(QApplication::focusWidget() ? qobject_cast<QLineEdit*>(QApplication::focusWidget()) : nullptr, nullptr);

    list.SetReadOnly(false);
    for (ViewStyle style : {ViewStyle::Report, ViewStyle::Icon}) {
        list.SetViewStyle(style);
        list.setFocus();
        list.SetItemIndex(1);
        QApplication::processEvents();
        // In Report the list itself takes F2, while the icon styles hand the key to the icon view.
        QWidget* focused = style == ViewStyle::Report ? static_cast<QWidget*>(&list) : list.IconView();
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "F2 opens the caption editor";
        editor->selectAll();
        QTest::keyClicks(editor, style == ViewStyle::Report ? "Overtime weekly" : "ot");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0], std::make_pair(QString("Overtime"), QString("Overtime weekly")));
    EXPECT_EQ(edits[1], std::make_pair(QString("OVERTIME WEEKLY"), QString("ot")));
    EXPECT_EQ(list.Caption(1), "OT");
    // Renaming changes only the caption, and the item data stays 101.
    EXPECT_EQ(list.ItemData(1), 101);

    // Escape drops the edit without asking.
    list.SetViewStyle(ViewStyle::Report);
    list.EditCaption(1);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    // Escape closes the editor without calling OnEdited, so the caption stays "OT".
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_EQ(list.Caption(1), "OT");
}

}  // namespace
}  // namespace ui
