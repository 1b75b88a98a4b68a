// The radio group: columns filled from the top, ItemIndex, single items enabled, clicks only from the user.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "platform/ui/controls/RadioGroup.h"

namespace ui {
namespace {

// Layout is checked only by relations: two items share a column exactly when their x coordinates
// match, and share a row exactly when their y coordinates match, so style-dependent pixel sizes
// don't matter.
TEST(RadioGroupTest, ItemsFillEachColumnFromTheTopBeforeTheNext) {
    struct Case {
        int columns;
        std::vector<QPoint> cells;  // (column, row) of each item
    };
    const QStringList destinations = {"Printer / Screen", "Disk File / Screen", "Application / Screen",
                                      "MAPI Mail (MS Exchange, MS Outlook, etc) / Screen"};
    // With four items in three columns the rows number ceil(4/3) = 2, so filling from the top puts
    // two items in each of the first two columns and leaves the third empty: the same cells as
    // with two columns.
    for (const Case& c : {Case{2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}}, Case{3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
                          Case{1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}}}) {
        RadioGroup group(" Destination ");
        group.SetColumns(c.columns);
        group.SetItems(destinations);
        group.resize(500, 90);
        group.show();
        // Lets the shown group lay out its buttons before their positions are read.
        QApplication::processEvents();
        std::vector<int> xs;
        for (int i = 0; i < 4; ++i) xs.push_back(group.Button(i)->x());
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(c.cells[i].x() == c.cells[j].x(), group.Button(i)->x() == group.Button(j)->x())
                    << c.columns << " columns, items " << i << " and " << j;
                EXPECT_EQ(c.cells[i].y() == c.cells[j].y(), group.Button(i)->y() == group.Button(j)->y())
                    << c.columns << " columns, items " << i << " and " << j;
            }
    }
    // Three items in three columns: one row.
    RadioGroup totals("Total Format");
    totals.SetColumns(3);
    totals.SetItems({"Dollars", "Hours", "Both"});
    totals.resize(300, 40);
    totals.show();
    QApplication::processEvents();
    // ceil(3/3) = 1 row, so all three share a y and run left to right.
    EXPECT_EQ(totals.Button(0)->y(), totals.Button(2)->y());
    EXPECT_LT(totals.Button(0)->x(), totals.Button(1)->x());
    EXPECT_LT(totals.Button(1)->x(), totals.Button(2)->x());
}

TEST(RadioGroupTest, AUsersClickRaisesTheEventAndAChangeInCodeNone) {
    RadioGroup group("Total Format");
    group.SetColumns(3);
    group.SetItems({"Dollars", "Hours", "Both"});
    // A fresh group has no chosen item.
    EXPECT_EQ(group.ItemIndex(), -1);
    int clicks = 0;
    std::vector<int> seen;
    // The handler records ItemIndex when the event fires, which shows the index has already moved
    // to the clicked item.
    group.OnClick = [&] {
        ++clicks;
        seen.push_back(group.ItemIndex());
    };
    group.resize(300, 40);
    group.show();
    QApplication::processEvents();

    // Setting the index from code checks the button but must not raise OnClick.
    group.SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(group.Button(1)->isChecked());

    QTest::mouseClick(group.Button(2), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, std::vector<int>{2});
    QTest::mouseClick(group.Button(2), Qt::LeftButton);  // the chosen item again: no change, no event
    EXPECT_EQ(clicks, 1);

    // A disabled item ignores the click: the index stays at 2 and no event is raised.
    group.SetItemEnabled(0, false);
    EXPECT_FALSE(group.ItemEnabled(0));
    QTest::mouseClick(group.Button(0), Qt::LeftButton);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);

    // -1 unchecks every button; an index past the three items is ignored, so the index stays -1.
    group.SetItemIndex(-1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(group.Button(i)->isChecked());
    group.SetItemIndex(7);  // out of range: nothing
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui
