// The three-state check list and the folder dialog's options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "platform/ui/Screenshot.h"
#include "shared/TChkListBox.h"
#include "shared/TFolderDialogOptions.h"

namespace shared {
namespace {

class ChkListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(220, 120);
        for (const char* table : {"f_empmst.btr", "f_dhour.btr", "f_punch.btr", "f_paycod.btr", "f_sysacs.btr"})
            list.AddItem(table);
        list.show();
        QApplication::processEvents();
    }
    QRect Row(int index) const { return list.visualItemRect(list.item(index)); }
    // The check picture of a row, where the style draws it.
    QPoint Picture(int index) const {
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = Row(index).adjusted(list.Offset(), 0, 0, 0);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = list.item(index)->text();
        return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    }
    void Click(const QPoint& at) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at); }

    TChkListBox list;
};

TEST_F(ChkListBoxTest, AClickOnThePictureCyclesOrTogglesAndOnTheTextSelects) {
    list.SetAllowGrayed(true);
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        Click(Picture(1));
        states.push_back(list.State(1));
    }
    EXPECT_EQ(states, (std::vector<int>{2, 1, 0, 2})) << "unchecked, grayed, checked, unchecked";
    list.SetState(0, 1);
    ui::SaveScreenshot(list, "TChkListBox");

    list.SetAllowGrayed(false);
    list.SetState(1, 0);
    Click(Picture(1));
    EXPECT_EQ(list.State(1), 1);
    Click(Picture(1));
    EXPECT_EQ(list.State(1), 0);

    list.SetState(3, 1);
    Click(QPoint(Row(3).right() - 20, Row(3).center().y()));  // on the text
    EXPECT_EQ(list.ItemIndex(), 3);
    EXPECT_EQ(list.State(3), 1);
}

TEST_F(ChkListBoxTest, CheckedAndStateFollowEachOtherAndIndexesOutsideAreIgnored) {
    list.SetAllowGrayed(true);
    list.SetState(2, 2);
    EXPECT_FALSE(list.Checked(2));
    EXPECT_EQ(list.ItemState(2).State, 2);
    list.SetChecked(2, true);
    EXPECT_EQ(list.State(2), 1);
    EXPECT_TRUE(list.ItemState(2).Checked);
    list.SetState(2, 0);
    EXPECT_FALSE(list.Checked(2));
    list.SetState(5, 1);
    list.SetChecked(5, true);
    EXPECT_FALSE(list.Checked(5));
    EXPECT_EQ(list.State(5), 0);
    EXPECT_EQ(list.State(-1), 0);
    EXPECT_EQ(list.Offset(), 4);
}

TEST(FolderDialogOptionsTest, InterlocksAndTheDefault) {
    auto bits = [](std::initializer_list<int> list) {
        std::uint32_t b = 0;
        for (int i : list) b |= 1u << i;
        return b;
    };
    EXPECT_EQ(TFolderDialogOptions().Bits(), 2949u);
    EXPECT_EQ(TFolderDialogOptions::kDefault, bits({0, 2, 7, 8, 9, 11}));
    EXPECT_EQ(TFolderDialogOptions(2949).Bits(), 2949u);

    struct Case {
        const char* what;
        std::uint32_t start;
        TFolderDialogOption include;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"computer clears 0 and 3", bits({0, 1, 3}), bfBrowseForComputer, bits({1, 4})},
        {"computer clears 5", bits({2, 5}), bfBrowseForComputer, bits({2, 4})},
        {"printer clears 0, 1, 3 and 4", bits({0, 1, 3, 4, 2}), bfBrowseForPrinter, bits({2, 5})},
        {"path in the status line sets the status line", 0, bfShowPathInStatusArea, bits({2, 7})},
        {"screen centre drops parent centre", bits({11}), bfScreenCenter, bits({10})},
        {"parent centre drops screen centre", bits({10}), bfParentCenter, bits({11})},
        {"custom button bits stand alone", 0, bfResizeCustomButton, bits({12})},
    };
    for (const Case& c : cases) {
        TFolderDialogOptions options(c.start);
        TShellFolder root = sfoDesktopExpanded;
        options.Include(c.include, &root);
        EXPECT_EQ(options.Bits(), c.expected) << c.what;
        EXPECT_EQ(root, c.include == bfBrowseForComputer ? sfoNetwork : sfoDesktopExpanded) << c.what;
    }
    TFolderDialogOptions options;
    options.Exclude(bfStatusText);
    EXPECT_FALSE(options.Has(bfShowPathInStatusArea)) << "clearing the status line clears the path in it";
    // Both centring bits assigned at once: the one not set before is kept.
    options.Assign(bits({10, 11}));
    EXPECT_TRUE(options.Has(bfScreenCenter));
    EXPECT_FALSE(options.Has(bfParentCenter));
    options.Assign(bits({10, 11}));
    EXPECT_TRUE(options.Has(bfParentCenter)) << "now the parent centre is the new one";
    EXPECT_FALSE(options.Has(bfScreenCenter));
}

}  // namespace
}  // namespace shared
