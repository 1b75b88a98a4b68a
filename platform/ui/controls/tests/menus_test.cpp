/*
 * Builds menus at run time and checks how their items behave. Fifteen Display items and two
 * absence items share one click handler, which tells them apart by Caption and Tag and flips their
 * own check mark. The test then checks that a disabled item does not run and that Clear empties
 * the submenu. It also checks that the main menu's top-level items, including one inserted by
 * position, show up in the bar with their separators, tags and shortcuts.
 */
#include "platform/ui/controls/Menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

namespace ui {
namespace {

TEST(MenusTest, ItemsBuiltAtRunTimeShareOneHandlerAndTellThemselvesApartByTag) {
    QWidget form;
    MainMenu mainMenu(&form);
    PopupMenu popup;
    std::vector<std::pair<QString, int>> clicks;
    // Every item built below shares this handler. It records the sender's caption and tag, then
    // flips the sender's check mark.
    auto displayClick = [&](MenuItem& sender) {
        clicks.push_back({sender.Caption(), sender.Tag});
        sender.SetChecked(!sender.Checked());
    };

    MenuItem* display = popup.Items().Add("Display");
    for (int tag = 1; tag <= 15; ++tag) {
        // Tags 1 to 5 get "Column n" and tags 6 to 15 get "User Defined Field #(tag-5)". So index
        // 6 holds tag 7 and the caption "User Defined Field #2", and index 2 holds "Column 3" with
        // tag 3.
        MenuItem* item =
            display->Add(tag <= 5 ? QString("Column %1").arg(tag) : QString("User Defined Field #%1").arg(tag - 5));
        item->Tag = tag;
        item->OnClick = displayClick;
    }
    MenuItem* absence = popup.Items().Add("Schedule Absence");
    // The absence items never get a Tag, which is why the recorded click on "SCK" reads 0.
    for (const char* code : {"VAC", "SCK"}) absence->Add(code)->OnClick = displayClick;

    EXPECT_EQ(display->Count(), 15);
    EXPECT_EQ(display->SubMenu()->actions().size(), 15);
    // Triggering the item's QAction and calling Click both reach OnClick. Two triggers on the same
    // item toggle its check mark on and then off again.
    display->Items(6)->Action()->trigger();
    display->Items(6)->Action()->trigger();
    display->Items(2)->Click();
    popup.Items().Find("Schedule Absence")->Find("SCK")->Action()->trigger();
    EXPECT_EQ(clicks, (std::vector<std::pair<QString, int>>{
                          {"User Defined Field #2", 7}, {"User Defined Field #2", 7}, {"Column 3", 3}, {"SCK", 0}}));
    // The handler owns the check mark: two clicks put it back.
    EXPECT_FALSE(display->Items(6)->Checked());
    EXPECT_TRUE(display->Items(2)->Checked());
    EXPECT_TRUE(display->Items(2)->Action()->isChecked());

    // A disabled item does not run; deleting items keeps the menu in step.
    display->Items(0)->SetEnabled(false);
    display->Items(0)->Click();
    EXPECT_EQ(clicks.size(), 4u);
    absence->Clear();
    EXPECT_TRUE(absence->SubMenu()->actions().isEmpty());

    // The main menu's top-level items appear in the bar, submenus and separators included.
    MenuItem* file = mainMenu.Items().Add("&File");
    MenuItem* fileNew = file->Add("&New...");
    fileNew->SetShortCut(QKeySequence("Ctrl+N"));
    file->Add("-");
    file->Add("E&xit");
    // At this point only File is in the bar, so inserting at position 1 puts Edit after it. That
    // gives the two bar actions checked below.
    MenuItem* edit = mainMenu.Items().Insert(1, std::make_unique<MenuItem>("&Edit"));
    MenuItem* remove = edit->Add("&Delete");
    remove->Add("Shift &one only")->Tag = 1;
    remove->Add("&Both")->Tag = 3;
    ASSERT_EQ(mainMenu.Bar()->actions().size(), 2);
    EXPECT_EQ(mainMenu.Bar()->actions()[0]->text(), "&File");
    EXPECT_EQ(mainMenu.Bar()->actions()[1]->menu(), edit->SubMenu());
    EXPECT_TRUE(file->Items(1)->Action()->isSeparator());
    EXPECT_EQ(file->Items(1)->Caption(), "-");
    EXPECT_EQ(remove->Find("Both")->Tag, 3);
    EXPECT_EQ(fileNew->ShortCut(), QKeySequence("Ctrl+N"));
    // Shortcuts work in the form's window even while the menu is closed.
    EXPECT_TRUE(form.actions().contains(fileNew->Action()));
}

}  // namespace
}  // namespace ui
