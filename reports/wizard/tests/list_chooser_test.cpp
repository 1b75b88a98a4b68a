// The two-list chooser: its moves and button rules as tables over plain lists, and the widget driven by
// clicks (selections, the four buttons, the focus that decides the enabling, the page's take-over).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/IntegerList.h"
#include "reports/wizard/ListChooser.h"

namespace reports {
namespace {

TChooserList List(const std::vector<std::string>& texts, const std::vector<int>& selected = {}, bool sorted = true,
                  bool multiSelect = true) {
    TChooserList list;
    list.sorted = sorted;
    list.multiSelect = multiSelect;
    for (size_t i = 0; i < texts.size(); ++i) list.items.push_back({texts[i], static_cast<int>(i) + 1, false});
    for (int index : selected) list.items[index].selected = true;
    return list;
}

std::vector<int> SelectedIndexes(const TChooserList& list) {
    std::vector<int> indexes;
    for (int i = 0; i < list.Count(); ++i)
        if (list.items[i].selected) indexes.push_back(i);
    return indexes;
}

TEST(ListChooserRulesTest, ItemCodeIsTheTextUpToTheFirstBlankOrTab) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C1\tMain office", "C1"}, {"1001\tSMITH J", "1001"}, {"A B\tC", "A"}, {"X", "X"}, {"", ""}, {"\tlone", ""}};
    for (const auto& [text, code] : cases) EXPECT_EQ(ItemCode(text), code) << text;
}

TEST(ListChooserRulesTest, MoveSelectedTable) {
    struct Case {
        const char* name;
        std::vector<int> selected;  // of the five source items
        bool sortedTarget;
        bool multiTarget;
        std::vector<std::string> source;  // afterwards
        std::vector<std::string> target;
        std::vector<int> targetSelected;
        int sourceSelected;  // the one selected and current item
    };
    const std::vector<Case> cases = {
        // Items 2 and 4: both go over and are selected there; the source then selects index 1 (its second).
        {"two of five", {1, 3}, true, true, {"A", "C", "E"}, {"B", "D", "M"}, {0, 1}, 1},
        // The last two: fewer than the noted index remain, so the source selects its last item.
        {"the last ones", {3, 4}, true, true, {"A", "B", "C"}, {"D", "E", "M"}, {0, 1}, 2},
        {"the first", {0}, true, true, {"B", "C", "D", "E"}, {"A", "M"}, {0}, 0},
        // An unsorted target (the department lists) receives them from the last to the first.
        {"unsorted target", {1, 3}, false, true, {"A", "C", "E"}, {"M", "D", "B"}, {1, 2}, 1},
        // A target with one selection selects nothing.
        {"single-selection target", {1, 3}, true, false, {"A", "C", "E"}, {"B", "D", "M"}, {}, 1},
        {"all five", {0, 1, 2, 3, 4}, true, true, {}, {"A", "B", "C", "D", "E", "M"}, {0, 1, 2, 3, 4}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChooserList source = List({"A", "B", "C", "D", "E"}, c.selected);
        TChooserList target = List({"M"}, {0}, c.sortedTarget, c.multiTarget);
        ASSERT_TRUE(MoveSelected(source, target));
        EXPECT_EQ(source.Texts(), c.source);
        EXPECT_EQ(target.Texts(), c.target);
        EXPECT_EQ(SelectedIndexes(target), c.targetSelected);
        EXPECT_EQ(SelectedIndexes(source),
                  c.sourceSelected < 0 ? std::vector<int>{} : std::vector<int>{c.sourceSelected});
        EXPECT_EQ(source.current, c.sourceSelected);
    }
    // The codes travel with their items.
    TChooserList source = List({"B", "A"}, {0}, false);
    TChooserList target = List({});
    MoveSelected(source, target);
    EXPECT_EQ(target.items[0], (TChooserItem{"B", 1, true}));

    // Nothing selected: nothing happens.
    source = List({"A", "B"});
    target = List({"M"}, {0});
    EXPECT_FALSE(MoveSelected(source, target));
    EXPECT_EQ(source.Texts(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SelectedIndexes(target), std::vector<int>{0});
}

TEST(ListChooserRulesTest, MoveAllAndSortedPlaces) {
    TChooserList source = List({"b\tsecond", "C\tthird", "a\tfirst"}, {}, false);
    TChooserList target = List({"B0"}, {}, true);
    target.current = 0;
    MoveAll(source, target);
    EXPECT_TRUE(source.items.empty());
    EXPECT_EQ(source.current, -1);
    // Case-insensitive order; the current item stays on its item.
    EXPECT_EQ(target.Texts(), (std::vector<std::string>{"a\tfirst", "b\tsecond", "B0", "C\tthird"}));
    EXPECT_EQ(SelectedIndexes(target), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(target.current, 2);
    EXPECT_EQ(target.Codes(), (std::vector<std::string>{"a", "b", "B0", "C"}));

    // A single-selection target: each item becomes the current one in turn, the first of the source last.
    source = List({"X", "Y"}, {}, false);
    target = List({"A", "Z"}, {}, true, false);
    MoveAll(source, target);
    EXPECT_EQ(target.Texts(), (std::vector<std::string>{"A", "X", "Y", "Z"}));
    EXPECT_TRUE(SelectedIndexes(target).empty());
    EXPECT_EQ(target.current, 1);
}

TEST(ListChooserRulesTest, ButtonsFromCountsCurrentItemsAndFocus) {
    using F = TChooserFocus;
    struct Case {
        TListState available, selected;
        F focus;
        TChooserButtons expected;  // include, include all, exclude, exclude all
    };
    const std::vector<Case> cases = {
        {{5, 0}, {5, 0}, F::None, {false, false, false, false}},
        {{5, 2}, {5, 1}, F::Available, {true, true, false, false}},
        {{1, 0}, {5, 1}, F::Available, {true, false, false, false}},
        {{2, -1}, {5, 1}, F::Available, {false, true, false, false}},
        {{0, -1}, {5, 1}, F::Available, {false, false, false, false}},
        {{5, 2}, {3, 0}, F::Selected, {false, false, true, true}},
        {{5, 2}, {1, 0}, F::Selected, {false, false, true, false}},
        {{5, 2}, {2, -1}, F::Selected, {false, false, false, true}},
        {{5, 2}, {0, -1}, F::Selected, {false, false, false, false}},
        {{5, 2}, {3, 3}, F::Selected, {false, false, false, true}},  // a current index past the end
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ChooserButtons(cases[i].available, cases[i].selected, cases[i].focus), cases[i].expected) << i;
}

// The widget, driven as a user does.
class ListChooserWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        chooser.resize(420, 220);
        chooser.OnMoved = [this] {
            ++moves;
            taken = chooser.Codes(TListChooser::sdSelected);
        };
        for (const char* text : {"E5\tFive", "A1\tOne", "C3\tThree", "B2\tTwo", "D4\tFour"})
            chooser.Add(TListChooser::sdAvailable, text);
        chooser.Add(TListChooser::sdSelected, "M9\tNine");
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    }
    void Click(ui::TRkTabbedListBox* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    }
    bool Enabled(QPushButton* button) { return button->isEnabled(); }

    TListChooser chooser{"Available Things: ", "Selected Things: "};
    int moves = 0;
    std::vector<std::string> taken;
};

TEST_F(ListChooserWidgetTest, MovesByClicksAndTheButtonsFollowTheFocus) {
    ui::TRkTabbedListBox* available = chooser.ListAvailable;
    ui::TRkTabbedListBox* selected = chooser.ListSelected;
    EXPECT_EQ(available->ItemsText().join(","), "A1\tOne,B2\tTwo,C3\tThree,D4\tFour,E5\tFive");
    EXPECT_EQ(available->TabStops(), std::vector<int32_t>{40});
    // Without a list that has the focus every button is disabled.
    chooser.FocusList(TChooserFocus::None);
    chooser.UpdateListButtons();
    EXPECT_FALSE(Enabled(chooser.ButtonInclude) || Enabled(chooser.ButtonIncludeAll) ||
                 Enabled(chooser.ButtonExclude) || Enabled(chooser.ButtonExcludeAll));

    Click(available, 1);
    Click(available, 3, Qt::ControlModifier);
    EXPECT_EQ(chooser.Focus(), TChooserFocus::Available);
    EXPECT_TRUE(Enabled(chooser.ButtonInclude) && Enabled(chooser.ButtonIncludeAll));
    EXPECT_FALSE(Enabled(chooser.ButtonExclude) || Enabled(chooser.ButtonExcludeAll));
    ui::SaveScreenshot(chooser, "TListChooser");
    QTest::mouseClick(chooser.ButtonInclude, Qt::LeftButton);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(taken, (std::vector<std::string>{"B2", "D4", "M9"}));
    EXPECT_EQ(available->ItemsText().join(","), "A1\tOne,C3\tThree,E5\tFive");
    EXPECT_TRUE(selected->Selected(0) && selected->Selected(1) && !selected->Selected(2));
    EXPECT_TRUE(available->Selected(1));
    EXPECT_EQ(available->ItemIndex(), 1);
    EXPECT_EQ(chooser.Focus(), TChooserFocus::Available);
    EXPECT_TRUE(Enabled(chooser.ButtonInclude) && Enabled(chooser.ButtonIncludeAll));

    // Clicking Selected moves the focus there, and its buttons take over.
    Click(selected, 2);
    EXPECT_EQ(chooser.Focus(), TChooserFocus::Selected);
    EXPECT_FALSE(Enabled(chooser.ButtonInclude) || Enabled(chooser.ButtonIncludeAll));
    EXPECT_TRUE(Enabled(chooser.ButtonExclude) && Enabled(chooser.ButtonExcludeAll));
    QTest::mouseClick(chooser.ButtonExclude, Qt::LeftButton);
    EXPECT_EQ(taken, (std::vector<std::string>{"B2", "D4"}));
    EXPECT_EQ(available->ItemsText().join(","), "A1\tOne,C3\tThree,E5\tFive,M9\tNine");
    EXPECT_TRUE(selected->Selected(1));  // the last remaining item, as index 2 is gone

    // Exclude all: the focus goes to Available, which now holds everything.
    QTest::mouseClick(chooser.ButtonExcludeAll, Qt::LeftButton);
    EXPECT_EQ(selected->Count(), 0);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(available->Count(), 6);
    EXPECT_EQ(available->SelCount(), 3);  // the two moved back and M9 from before
    EXPECT_EQ(chooser.Focus(), TChooserFocus::Available);
    EXPECT_TRUE(Enabled(chooser.ButtonIncludeAll));
    EXPECT_FALSE(Enabled(chooser.ButtonExclude) || Enabled(chooser.ButtonExcludeAll));
    QTest::mouseClick(chooser.ButtonIncludeAll, Qt::LeftButton);
    EXPECT_EQ(available->Count(), 0);
    EXPECT_EQ(taken.size(), 6u);
    EXPECT_EQ(chooser.Focus(), TChooserFocus::Selected);
    EXPECT_EQ(moves, 4);

    // Include with nothing selected in Available does nothing, not even the take-over.
    chooser.ExcludeAll();
    available->clearSelection();
    chooser.Include();
    EXPECT_EQ(moves, 5);
    EXPECT_EQ(available->Count(), 6);
}

TEST_F(ListChooserWidgetTest, FocusEventsAndUnsortedLists) {
    // Keyboard focus given to a list counts like a click; losing it leaves the buttons as they were until
    // the next update (the focus may be going to the button being pressed).
    chooser.activateWindow();
    chooser.ListSelected->setFocus(Qt::TabFocusReason);
    if (chooser.ListSelected->hasFocus()) {
        EXPECT_EQ(chooser.Focus(), TChooserFocus::Selected);
        EXPECT_TRUE(Enabled(chooser.ButtonExclude));
        chooser.ListSelected->clearFocus();
        EXPECT_EQ(chooser.Focus(), TChooserFocus::None);
        EXPECT_TRUE(Enabled(chooser.ButtonExclude));
    }
    chooser.FocusList(TChooserFocus::None);
    chooser.UpdateListButtons();
    EXPECT_FALSE(Enabled(chooser.ButtonExclude) || Enabled(chooser.ButtonExcludeAll));

    chooser.SetSorted(false);
    chooser.Clear();
    for (const char* text : {"D2", "D1", "D3"}) chooser.Add(TListChooser::sdAvailable, text);
    EXPECT_EQ(chooser.ListAvailable->ItemsText().join(","), "D2,D1,D3");
    chooser.ListAvailable->SetSelected(0, true);
    chooser.ListAvailable->SetSelected(2, true);
    chooser.Include();
    EXPECT_EQ(chooser.ListSelected->ItemsText().join(","), "D3,D2");
    // One list sorted, the other not; the tab stops in characters reach the boxes in dialog units.
    chooser.SetSorted(TListChooser::sdAvailable, true);
    chooser.ExcludeAll();
    EXPECT_EQ(chooser.ListAvailable->ItemsText().join(","), "D1,D2,D3");
    chooser.ListAvailable->clearSelection();
    chooser.ListAvailable->SetSelected(2, true);
    chooser.ListAvailable->SetSelected(0, true);
    chooser.Include();
    EXPECT_EQ(chooser.ListSelected->ItemsText().join(","), "D3,D1");
    chooser.TabStops(TListChooser::sdSelected).Add(25);
    EXPECT_EQ(chooser.ListSelected->TabStops(), (std::vector<int32_t>{40, 100}));
    EXPECT_EQ(chooser.ListAvailable->TabStops(), std::vector<int32_t>{40});
}

}  // namespace
}  // namespace reports
