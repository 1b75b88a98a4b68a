// The sort dialog driven through the modal seam: moving fields between the lists, ordering them, the
// criteria it answers on OK and Cancel, and the screenshot of the dialog.
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/testing/TempRoot.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/win/IniFile.h"
#include "schedule/SortCriteriaDialog.h"
#include "schedule/SortEngine.h"

namespace {

using schedule::TfrmSortCriteria;
using schedule::TSortCriteria;

// Pairs each row's text with its item data, which holds the field's criterion number.
std::vector<std::pair<std::string, int>> Items(const ui::ListBox& list) {
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < list.Count(); ++i) items.emplace_back(list.Items(i).toStdString(), list.ItemData(i));
    return items;
}

std::vector<int> SelectedRows(const ui::ListBox& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i)) rows.push_back(i);
    return rows;
}

// Clears any earlier selection first, so only the listed rows end up selected.
void Select(ui::ListBox& list, std::initializer_list<int> rows) {
    list.clearSelection();
    for (int row : rows) list.SetSelected(row, true);
}

class SortDialogTest : public testsupport::RootTest {
protected:
    // Any prompt the script did not expect is reported as a test failure.
    ui::TScriptedResponder responder{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// All 15 fields start in the available list with numbers 1 to 15. The ten user-defined fields take
// 6 to 15, and the sort-by list starts empty.
TEST_F(SortDialogTest, OpensWithEveryFieldAvailableNumberedOneToFifteen) {
    ui::FormPtr<TfrmSortCriteria> dialog = ui::Create<TfrmSortCriteria>();
    EXPECT_EQ("Sort Criteria", dialog->Caption());
    const auto available = Items(*dialog->lsbAvailableFields);
    ASSERT_EQ(15u, available.size());
    EXPECT_EQ(std::make_pair(std::string("Short Name"), 1), available[0]);
    EXPECT_EQ(std::make_pair(std::string("Job Class"), 5), available[4]);
    EXPECT_EQ(std::make_pair(std::string("User Defined Field #1"), 6), available[5]);
    EXPECT_EQ(std::make_pair(std::string("User Defined Field #10"), 15), available[14]);
    EXPECT_EQ(0, dialog->lsbSortBy->Count());
    EXPECT_TRUE(dialog->lsbAvailableFields->MultiSelect());
    EXPECT_TRUE(dialog->lsbSortBy->MultiSelect());
    EXPECT_TRUE(dialog->btnOk->isDefault());
}

TEST_F(SortDialogTest, ButtonsMoveAndOrderTheFields) {
    ui::FormPtr<TfrmSortCriteria> dialog = ui::Create<TfrmSortCriteria>();
    ui::ListBox& available = *dialog->lsbAvailableFields;
    ui::ListBox& sortBy = *dialog->lsbSortBy;
    using Items_ = std::vector<std::pair<std::string, int>>;

    // ">" with the first and third selected appends them in that order; the second stays.
    Select(available, {0, 2});
    dialog->btnMoveToSort->click();
    EXPECT_EQ((Items_{{"Short Name", 1}, {"Cost Center", 3}}), Items(sortBy));
    // After rows 0 and 2 are removed, the former row 1, Pay Class, moves to the top and 13 fields
    // remain.
    EXPECT_EQ("Pay Class", available.Items(0).toStdString());
    EXPECT_EQ(13, available.Count());

    Select(available, {2});  // Job Class
    dialog->btnMoveToSort->click();
    EXPECT_EQ((Items_{{"Short Name", 1}, {"Cost Center", 3}, {"Job Class", 5}}), Items(sortBy));

    // "&Up" exchanges the first selected item with the one above; the selection follows it.
    Select(sortBy, {2});
    // Calling the click handler directly has the same effect as clicking the button.
    dialog->btnMoveUpClick();
    EXPECT_EQ((Items_{{"Short Name", 1}, {"Job Class", 5}, {"Cost Center", 3}}), Items(sortBy));
    EXPECT_EQ(std::vector<int>{1}, SelectedRows(sortBy));
    dialog->btnMoveUp->click();
    dialog->btnMoveUp->click();  // already first: nothing
    EXPECT_EQ((Items_{{"Job Class", 5}, {"Short Name", 1}, {"Cost Center", 3}}), Items(sortBy));
    EXPECT_EQ(std::vector<int>{0}, SelectedRows(sortBy));
    Select(sortBy, {1});
    // Only the first click moves Short Name down one row.
    dialog->btnMoveDown->click();
    dialog->btnMoveDown->click();  // already last: nothing
    EXPECT_EQ((Items_{{"Job Class", 5}, {"Cost Center", 3}, {"Short Name", 1}}), Items(sortBy));
    EXPECT_EQ(std::vector<int>{2}, SelectedRows(sortBy));

    // "<" puts the selected fields at the end of the available ones, not back in their place.
    Select(sortBy, {0, 2});
    // Job Class and Short Name are appended in their sort-by order. With 12 fields still
    // available, they land at indexes 12 and 13.
    dialog->btnMoveToAvailable->click();
    EXPECT_EQ((Items_{{"Cost Center", 3}}), Items(sortBy));
    EXPECT_EQ((std::pair<std::string, int>{"Job Class", 5}), Items(available)[12]);
    EXPECT_EQ((std::pair<std::string, int>{"Short Name", 1}), Items(available)[13]);

    // The 14 available fields are appended after Cost Center, giving 15 in sort-by.
    dialog->btnMoveAllToSort->click();
    EXPECT_EQ(0, available.Count());
    EXPECT_EQ(15, sortBy.Count());
    EXPECT_EQ("Cost Center", sortBy.Items(0).toStdString());
    dialog->btnMoveAllToAvailable->click();
    EXPECT_EQ(15, available.Count());
    EXPECT_EQ(0, sortBy.Count());
}

TEST_F(SortDialogTest, OkAnswersTheChosenFieldsCancelNone) {
    // Pay Class (row 1) is moved first and Short Name (now row 0) second, so the answered criteria
    // follow that order.
    responder.AnswerModalAs<TfrmSortCriteria>("TfrmSortCriteria", [](TfrmSortCriteria& dialog) {
        Select(*dialog.lsbAvailableFields, {1});
        dialog.btnMoveToSort->click();
        Select(*dialog.lsbAvailableFields, {0});
        dialog.btnMoveToSort->click();
        dialog.btnOk->click();
        return dialog.ModalResult();
    });
    // The stale entry must be replaced by the answer, not kept alongside it.
    TSortCriteria criteria = {{"stale", 9}};
    EXPECT_EQ(ui::mrOk, schedule::RunSortCriteriaDialog(criteria));
    EXPECT_EQ((TSortCriteria{{"Pay Class", 2}, {"Short Name", 1}}), criteria);

    responder.AnswerModalAs<TfrmSortCriteria>("TfrmSortCriteria", [](TfrmSortCriteria& dialog) {
        dialog.btnMoveAllToSort->click();
        dialog.btnCancel->click();
        return dialog.ModalResult();
    });
    // Cancel empties the criteria even though every field had been moved to sort-by.
    EXPECT_EQ(ui::mrCancel, schedule::RunSortCriteriaDialog(criteria));
    EXPECT_TRUE(criteria.empty());

    // Through the sort command: Cancel leaves the saved criteria alone.
    schedule::TSortEngine engine;
    EXPECT_FALSE(engine.ChooseAndSort(schedule::ChooseSortCriteria));
    EXPECT_EQ("<none>", win::TIniFile("VM3370.INI").ReadString("Sort", "Criteria", "<none>"));
}

TEST_F(SortDialogTest, Screenshot) {
    ui::FormPtr<TfrmSortCriteria> dialog = ui::Create<TfrmSortCriteria>();
    // Moves Pay Class and Department to sort-by, then selects available row 4 so the shot shows a
    // selection.
    Select(*dialog->lsbAvailableFields, {1, 3});
    dialog->btnMoveToSort->click();
    Select(*dialog->lsbAvailableFields, {4});
    dialog->show();
    const std::string path = ui::SaveScreenshot(*dialog, "schedule_sort_criteria");
    dialog->hide();
    EXPECT_FALSE(path.empty());
}

}  // namespace
