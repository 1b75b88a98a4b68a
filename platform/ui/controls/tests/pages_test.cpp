/*
 * Tests two page widgets. PageControl asks OnChanging before each change the user makes, by mouse
 * or by arrow key, and reports OnChange after it. A veto keeps the current page, hidden tabs are
 * skipped, and changes made from code raise neither event. Notebook turns pages by caption, passes
 * the new index to OnPageChanging, and calls OnPageChanged only when the page really changes.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include "platform/ui/controls/Notebook.h"
#include "platform/ui/controls/PageControl.h"

namespace ui {
namespace {

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        pages.resize(400, 300);
        for (const char* caption : {"Employees", "Date Range", "Advanced"}) pages.AddPage(caption);
        // OnChanging runs while the old page is still active, so it logs the old index. OnChange
        // logs the new index, giving "changing 0" then "change 2".
        pages.OnChanging = [this](bool& allowChange) {
            log.push_back("changing " + std::to_string(pages.ActivePageIndex()));
            allowChange = allow;
        };
        pages.OnChange = [this] { log.push_back("change " + std::to_string(pages.ActivePageIndex())); };
        pages.show();
    }

    void ClickTab(int index) {
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    PageControl pages;
    bool allow = true;
    std::vector<std::string> log;
};

TEST_F(PageControlTest, AVetoKeepsThePageAndNoChangeIsReported) {
    allow = false;
    ClickTab(1);
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    pages.tabBar()->setFocus();
    QTest::keyClick(pages.tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    // The vetoed click and the vetoed Right key each asked once, and neither produced a change
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0", "changing 0"}));

    allow = true;
    log.clear();
    ClickTab(2);
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0", "change 2"}));
}

TEST_F(PageControlTest, HiddenPagesAreSkippedAndCodeChangesAskNobody) {
    pages.SetTabVisible(1, false);
    EXPECT_FALSE(pages.TabVisible(1));
    pages.tabBar()->setFocus();
    // With tab 1 hidden, Right from page 0 lands on page 2.
    QTest::keyClick(pages.tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    // A hidden tab cannot be chosen as if by the user, so SelectPageByUser returns false.
    EXPECT_FALSE(pages.SelectPageByUser(1));
    log.clear();
    pages.SetActivePageIndex(0);
    pages.SetActivePage(pages.Page(2));
    EXPECT_EQ(pages.ActivePage(), pages.Page(2));
    // SetActivePageIndex and SetActivePage moved the page, but neither one logged an ask or a
    // change.
    EXPECT_TRUE(log.empty());
    pages.SetTabVisible(1, true);
    EXPECT_TRUE(pages.SelectPageByUser(1));
}

TEST(NotebookTest, TurnsByNameAsksBeforeAndReportsAfterEachChange) {
    Notebook book;
    book.AddPage("Options");
    book.AddPage("Calendar");
    book.AddPage("Status");
    int changes = 0;
    std::vector<int> asked;
    book.OnPageChanging = [&](int newIndex, bool& allowChange) {
        asked.push_back(newIndex);
        allowChange = newIndex != 1;
    };
    book.OnPageChanged = [&] { ++changes; };
    book.SetActivePage("Status");
    EXPECT_EQ(book.PageIndex(), 2);
    // An unknown caption is not asked about, and setting the index already shown (2) is not asked
    // about either. Calendar is index 1, so the handler vetoes it. This leaves asked as {2, 1} and
    // exactly one change.
    book.SetActivePage("Nothing");
    book.SetPageIndex(2);
    book.SetActivePage("Calendar");
    EXPECT_EQ(book.ActivePage(), "Status");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(asked, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace ui
