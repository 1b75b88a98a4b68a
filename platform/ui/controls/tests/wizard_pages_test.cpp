// The wizard's page manager (enter and leave events with their direction, Next and Back) and the tabbed
// list box (parts of an item's text at its tab stops, the horizontal extent and scroll bar).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>

#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Notebook.h"
#include "platform/ui/controls/PageManager.h"
#include "platform/ui/controls/TabbedListBox.h"

namespace ui {
namespace {

TEST(PageManagerTest, PagesAreEnteredAndLeftWithTheirDirection) {
    Notebook notebook;
    QPushButton next("Next"), back("Back");
    PageManager manager(notebook, &next, &back);
    std::vector<std::string> log;
    for (const char* name : {"One", "Two", "Three"}) {
        TPageProxy& proxy = manager.AddProxy(name);
        proxy.OnEnter = [&log, name](TPageDirection d) {
            log.push_back(std::string("enter ") + name + (d == pdForward ? " >" : " <"));
        };
        proxy.OnLeave = [&log, name](TPageDirection d) {
            log.push_back(std::string("leave ") + name + (d == pdForward ? " >" : " <"));
        };
    }
    EXPECT_EQ(notebook.Pages(), (QStringList{"One", "Two", "Three"}));
    manager.SetPageIndex(0);
    EXPECT_FALSE(back.isEnabled());
    EXPECT_TRUE(next.isEnabled());
    next.click();
    next.click();
    EXPECT_FALSE(next.isEnabled());
    next.click();  // nothing beyond the last page
    back.click();
    manager.SetPageIndex(0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter One >", "leave One >", "enter Two >", "leave Two >", "enter Three >",
                                        "leave Three <", "enter Two <", "leave Two <", "enter One <"}));
    EXPECT_EQ(manager.PageIndex(), 0);
}

TEST(TabbedListBoxTest, TextLinesUpOnTheTabStops) {
    TRkTabbedListBox box;
    box.resize(260, 140);
    box.AddItem("C1\tHead Office");
    box.AddItem("CC-2000\tPlant 1 - Fabrication");
    box.AddItem("ABCDEFGHIJKLMN\tA code longer than its column");
    box.AddItem("CC-4000\tField Sales\tthird part");
    box.SetTabStops({10 * 4});  // 10 average characters, as the tab-stop list sends it
    const std::vector<int> first = box.PartPositions("C1\tHead Office");
    const std::vector<int> second = box.PartPositions("CC-2000\tPlant 1 - Fabrication");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], 0);
    EXPECT_GT(first[1], box.fontMetrics().horizontalAdvance("CC-2000"));
    EXPECT_EQ(second[1], first[1]);  // one column
    // A part past the last stop goes to the next default stop after the text.
    const std::vector<int> long_ = box.PartPositions("ABCDEFGHIJKLMN\tA code longer than its column");
    EXPECT_GT(long_[1], box.fontMetrics().horizontalAdvance("ABCDEFGHIJKLMN"));
    EXPECT_GT(long_[1], first[1]);

    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    box.SetHorzScrollBar(true);
    box.SetHorzExtent(600);
    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    box.show();
    SaveScreenshot(box, "TRkTabbedListBox");
    EXPECT_GT(box.horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace ui
