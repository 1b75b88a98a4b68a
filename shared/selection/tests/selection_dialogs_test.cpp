// The range and employee dialogs driven through the modal seam: the schedule editor's full variant
// (both pages, "Save as:", editing a stored selection, no department to access) and the basic variant
// (GetSelectedEmployees, the timer's warning); a screenshot of each dialog is saved.
#include <gtest/gtest.h>

#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/Timer.h"
#include "shared/selection/TFRange.h"
#include "shared/selection/TFRangeBasic.h"
#include "shared/selection/tests/SelectionFixture.h"

namespace selection {
namespace {

using testing::Day;
using testing::SelectionTest;
using Strings = std::vector<std::string>;

// Copies each row's text in list order so a whole list compares against one expected vector.
Strings ListItems(const ui::ListBox& list) {
    Strings items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
    return items;
}

int SelectedCount(const ui::ListBox& list) { return list.SelCount(); }

// A choice of the user in a combo box (a choice made in code reports nothing).
void Choose(ui::ComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    // setCurrentIndex alone does not raise activated, so the signal is emitted by hand to run the
    // dialog's reaction to a user's choice, such as showing or hiding the controls of a range
    // kind.
    emit combo.activated(index);
}

class FullRangeDialogTest : public SelectionTest {};

// The responder answers each modal form by name. The TFEmployee handler runs when BEmployee is
// clicked inside the TFRange handler. Both handlers return mrNone after clicking their own OK
// button, and ShowModal still returns mrOk, so the result the button sets stands. The box
// expectation is used up by the first OK click with "Save as:" checked and no name.
TEST_F(FullRangeDialogTest, ChoosesEmployeesAndARangeAndSavesAsAProfile) {
    InstallCompany();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Profile name must be entered.");

    responder.AnswerModalAs<TFEmployee>("TFEmployee", [](TFEmployee& dlg) {
        // Every matching active employee, all selected.
        EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"1001  Adams, Ann", "1006  Ford, Fay"}));
        EXPECT_EQ(SelectedCount(*dlg.ListEmployee), 2);
        // Deselects Ford; IsSelected matches by trimmed code, so " 1001 " still finds Adams.
        dlg.ListEmployee->SetSelected(1, false);
        EXPECT_TRUE(TFEmployee::IsSelected(" 1001 ", *dlg.ListEmployee));
        EXPECT_FALSE(TFEmployee::IsSelected("1006", *dlg.ListEmployee));
        ui::SaveScreenshot(dlg, "selection_employee_dialog");
        dlg.BBOK->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<full::TFRange>("TFRange", [](full::TFRange& dlg) {
        EXPECT_EQ(dlg.Caption(), "Range");
        // "All" in every category: every item selected, the cost center list shown.
        EXPECT_TRUE(dlg.RBAllDept->isChecked());
        // All four departments start selected.
        EXPECT_EQ(SelectedCount(*dlg.ListDepartment), 4);
        EXPECT_EQ(dlg.ShownCategory(), ctCostCenter);
        EXPECT_EQ(ListItems(*dlg.ListPayClass), (Strings{"MON  Monthly", "WK  Weekly"}));
        ui::SaveScreenshot(dlg, "selection_range_employees_page");

        // Narrow to department ASSY and cost center 1: a click into a list checks its "Select".
        dlg.PDepartment->click();
        EXPECT_EQ(dlg.ShownCategory(), ctDepartment);
        dlg.ListDepartment->clearSelection();
        dlg.ListDepartment->SetSelected(0, true);
        // SetSelected from code does not run the list's click handler, so it is called by hand;
        // without it the "Select" choice would not be taken.
        dlg.ListDepartmentClick();
        EXPECT_TRUE(dlg.PDepartment->isChecked());
        dlg.ListCostCenter->clearSelection();
        dlg.ListCostCenter->SetSelected(0, true);
        dlg.ListCostCenterClick();
        dlg.BEmployee->click();
        // After the employee dialog closes, the range dialog still holds both listed employees;
        // the record built later stores the selected one as an employee and the deselected one as
        // excluded.
        EXPECT_EQ(dlg.EmployeeDialog().Items().size(), 2u);

        // Date range page: "Next n Pay Periods" for the weekly class.
        dlg.PageControl->SetActivePageIndex(1);
        // The combo's item index is the range kind itself, as the stored-selection test also
        // checks.
        Choose(*dlg.cmbRange, rkNextPayPeriods);
        EXPECT_TRUE(dlg.cmbPayClass->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.edtNext->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.dtpStart->isVisibleTo(&dlg));
        // Index 1 picks the weekly class, as the built record's RangePayClass "WK" confirms.
        Choose(*dlg.cmbPayClass, 1);
        dlg.edtNext->setText("2");
        ui::SaveScreenshot(dlg, "selection_range_date_page");

        // "Save as:" without a name keeps the dialog open.
        dlg.chkSaveAs->setChecked(true);
        dlg.OK->click();
        // The missing name keeps the dialog open with no modal result; the second click, after a
        // name is set, closes it.
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
        dlg.edtName->setText("Assembly");
        dlg.OK->click();
        return ui::mrNone;
    });

    auto range = ui::Create<full::TFRange>();
    ASSERT_EQ(range->ShowModal(), ui::mrOk);
    // The record is built after the dialog has closed, from the state it left, with the profile
    // name read back from edtName.
    const TRangeSelection built = range->BuildSelection(true, range->edtName->text().toStdString());
    // The owner is stored as ToAngou of the user name, not as the plain name.
    EXPECT_EQ(built.Owner, full::TFRange::ToAngou("ADMIN"));
    EXPECT_EQ(built.ProfileName, "Assembly");
    EXPECT_EQ(built.Employees, "1001\r\n");
    // Each code is followed by CRLF, including the last one.
    EXPECT_EQ(built.ExcludedEmployees, "1006\r\n");
    EXPECT_EQ(built.Departments, "ASSY\r\n");
    EXPECT_EQ(built.CostCenters, "1\r\n");
    EXPECT_EQ(built.RangeKind, rkNextPayPeriods);
    EXPECT_EQ(built.RangePayClass, "WK");
    EXPECT_EQ(built.Count, 2);
    rtl::TDateTime start = 0, end = 0;
    // With the weekly class anchored on 2 January and a count of 2, the expected 16..29 January
    // span is the two weekly periods after 9..15 January.
    range->ComputeDateRange(built, start, end);
    EXPECT_EQ(start, Day(2023, 1, 16));
    EXPECT_EQ(end, Day(2023, 1, 29));
}

TEST_F(FullRangeDialogTest, DateRangeKindShowsItsControlsAndTheBoxesExcludeEachOther) {
    InstallCompany();
    ui::TGTestResponder responder;
    responder.AnswerModalAs<full::TFRange>("TFRange", [](full::TFRange& dlg) {
        dlg.PageControl->SetActivePageIndex(1);
        Choose(*dlg.cmbPayClass, 1);
        Choose(*dlg.cmbRange, rkDateRange);
        // Choosing a new kind resets the pay class chosen just before it to the first entry.
        EXPECT_EQ(dlg.cmbPayClass->ItemIndex(), 0);  // a change of kind selects the first pay class again
        EXPECT_FALSE(dlg.cmbPayClass->isVisibleTo(&dlg));
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.dtpStart, dlg.dtpEnd, dlg.edtCount, dlg.cmbUnit,
                                                          dlg.chkUntil, dlg.chkForward, dlg.chkBackward})
            EXPECT_TRUE(w->isVisibleTo(&dlg));
        // "Forward" locks the end date and leaves the count editable.
        dlg.chkForward->click();
        EXPECT_FALSE(dlg.dtpEnd->isEnabled());
        EXPECT_TRUE(dlg.edtCount->isEnabled());
        // The "Until" and "Forward" boxes exclude each other: checking "Until" clears "Forward",
        // unlocks the end date and disables the unit.
        dlg.chkUntil->click();
        EXPECT_TRUE(dlg.chkUntil->isChecked());
        EXPECT_FALSE(dlg.chkForward->isChecked());
        EXPECT_TRUE(dlg.dtpEnd->isEnabled());
        EXPECT_FALSE(dlg.cmbUnit->isEnabled());
        dlg.edtCount->setText("12345");
        // The count field keeps at most three characters.
        EXPECT_EQ(dlg.edtCount->text(), "123");
        ui::SaveScreenshot(dlg, "selection_range_date_range_kind");
        return ui::mrCancel;
    });
    auto range = ui::Create<full::TFRange>();
    EXPECT_EQ(range->ShowModal(), ui::mrCancel);
}

TEST_F(FullRangeDialogTest, EditSelectionRestoresAStoredSelectionAndCancelKeepsIt) {
    InstallCompany();
    TRangeSelection stored;
    stored.Owner = full::TFRange::ToAngou("ADMIN");
    stored.ProfileName = "Shipping";
    stored.CostCenters = "10\r\n";
    stored.Departments = "SHIP\r\nOFFICE\r\n";
    stored.JobClasses = "CLERK\r\n";
    stored.PayClasses = "MON\r\n";
    stored.Employees = "1003\r\n1004\r\n";
    stored.RangeKind = rkNextWeeks;
    stored.Count = 4;
    stored.RangePayClass = "WK";
    stored.StartDate = Day(2022, 5, 1);
    stored.EndDate = Day(2022, 5, 31);

    ui::TGTestResponder responder;
    // The same handler answers both openings; runs tells the cancelled first one from the edited
    // second.
    int runs = 0;
    responder.AnswerModalAs<full::TFRange>("TFRange", [&](full::TFRange& dlg) {
        ++runs;
        EXPECT_TRUE(dlg.PDepartment->isChecked());
        // Items come back in list order, not stored order: SHIP was stored before OFFICE.
        EXPECT_EQ(dlg.SelectedItems(ctDepartment), (Strings{"OFFICE  Office", "SHIP  Shipping"}));
        EXPECT_EQ(dlg.SelectedItems(ctCostCenter), Strings{"10  Warehouse"});
        EXPECT_EQ(dlg.cmbRange->ItemIndex(), rkNextWeeks);
        EXPECT_EQ(dlg.cmbPayClass->Text(), "WK  Weekly");
        EXPECT_EQ(dlg.edtNext->text(), "4");
        // For the next-weeks kind the stored count goes to edtNext only.
        EXPECT_EQ(dlg.edtCount->text(), "");
        // "Save as:" is hidden while an existing selection is edited.
        EXPECT_FALSE(dlg.chkSaveAs->isVisibleTo(&dlg));
        ui::SaveScreenshot(dlg, "selection_range_editing");
        if (runs == 1) return ui::mrCancel;
        // The item is found by its displayed text, and the click handler runs so the deselection
        // is taken.
        dlg.ListDepartment->SetSelected(dlg.ListDepartment->IndexOf("OFFICE  Office"), false);
        dlg.ListDepartmentClick();
        dlg.OK->click();
        return ui::mrNone;
    });
    TRangeSelection copy = stored;
    {
        auto range = ui::Create<full::TFRange>();
        EXPECT_TRUE(range->EditSelection(copy));
    }
    // A cancelled edit leaves the record equal to what was stored.
    EXPECT_EQ(copy, stored);
    {
        auto range = ui::Create<full::TFRange>();
        EXPECT_TRUE(range->EditSelection(copy));
    }
    EXPECT_EQ(copy.ProfileName, "Shipping");
    // Deselecting OFFICE also drops 1004 from the employees; the profile name and count stay as
    // stored.
    EXPECT_EQ(copy.Departments, "SHIP\r\n");
    EXPECT_EQ(copy.Employees, "1003\r\n");
    EXPECT_EQ(copy.Count, 4);
}

// ANNA may see every cost center but has no department row, so the department list is empty; the
// warning box is expected and ShowModal returns mrCancel even though the handler answers mrNone.
TEST_F(FullRangeDialogTest, NoDepartmentToAccessWarnsAndCloses) {
    Install("ANNA");
    AddCode(ctDepartment, "ASSY", "Assembly");
    AddAccess("ANNA", ctCostCenter, kAllValuesMarker);
    Commit();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Sorry, There is no department to access").WithType(ui::mtWarning);
    responder.AnswerModal("TFRange", ui::mrNone);
    auto range = ui::Create<full::TFRange>();
    EXPECT_EQ(range->ShowModal(), ui::mrCancel);
}

TEST_F(FullRangeDialogTest, EmployeeDialogWithNoMatchSaysSoAndCancelEmptiesTheList) {
    InstallCompany();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("There are no Employees in your selection");
    responder.AnswerModalAs<TFEmployee>("TFEmployee", [](TFEmployee& dlg) {
        EXPECT_FALSE(dlg.HasItems());
        return ui::mrOk;
    });
    responder.AnswerModalAs<full::TFRange>("TFRange", [](full::TFRange& dlg) {
        // Clearing every pay class and calling the handler leaves no employee matching, so
        // BEmployee is expected to show the "no Employees" box and open the employee dialog with
        // no items.
        dlg.ListPayClass->clearSelection();
        dlg.ListPayClassClick();
        dlg.BEmployee->click();
        return ui::mrCancel;
    });
    auto range = ui::Create<full::TFRange>();
    EXPECT_EQ(range->ShowModal(), ui::mrCancel);
}

class BasicRangeDialogTest : public SelectionTest {};

// The basic variant lists only the departments in ADMIN's ACCESS_DEPT rows. Before the employee
// dialog runs, GetSelectedEmployees returns every matching employee. After Adams is deselected
// there, only the other two remain.
TEST_F(BasicRangeDialogTest, GetSelectedEmployeesHonoursAccessDeptAndTheEmployeeList) {
    InstallCompany();
    AddAccessDept("ADMIN", "ASSY");
    AddAccessDept("ADMIN", "SHIP");
    Commit();
    ui::TGTestResponder responder;
    responder.AnswerModalAs<TFEmployee>("TFEmployee", [](TFEmployee& dlg) {
        EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"1001  Adams, Ann", "1003  Clark, Cid", "1006  Ford, Fay"}));
        dlg.ListEmployee->SetSelected(0, false);
        dlg.BBOK->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<basic::TFRange>("TFRange", [](basic::TFRange& dlg) {
        EXPECT_EQ(dlg.Caption(), "Range");
        EXPECT_EQ(ListItems(*dlg.ListDepartment), (Strings{"ASSY  Assembly", "SHIP  Shipping"}));
        // Both cost centers start selected.
        EXPECT_EQ(SelectedCount(*dlg.ListCostCenter), 2);
        ui::SaveScreenshot(dlg, "selection_range_basic");
        std::vector<std::string> before;
        dlg.GetSelectedEmployees(before);
        EXPECT_EQ(before, (Strings{"1001", "1003", "1006"}));
        dlg.BEmployee->click();
        dlg.OK->click();
        return ui::mrNone;
    });
    auto employee = ui::Create<TFEmployee>();
    // The basic range dialog is given the employee dialog that it opens through BEmployee.
    auto range = ui::Create<basic::TFRange>(*employee);
    ASSERT_EQ(range->ShowModal(), ui::mrOk);
    std::vector<std::string> list{"kept"};
    // GetSelectedEmployees appends to the vector it is given and keeps the entries already in it.
    range->GetSelectedEmployees(list);
    EXPECT_EQ(list, (Strings{"kept", "1003", "1006"}));
}

TEST_F(BasicRangeDialogTest, NoDepartmentToAccessEndsWithAbortFromTheTimer) {
    InstallCompany();  // ADMIN has no ACCESS_DEPT row
    // Timers are switched to follow the fixture clock so the test decides when they fire; the
    // switch is turned back off at the end.
    ui::Timer::SetDrivenByClock(true);
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Sorry, There is no department to access");
    responder.AnswerModalAs<basic::TFRange>("TFRange", [&](basic::TFRange& dlg) {
        EXPECT_TRUE(dlg.tmr->Enabled());
        // Advancing the fixture clock and firing the timers now due is what shows the warning and
        // ends the dialog with mrAbort.
        clock.Advance(1);
        ui::Timer::FireDueTimers();
        return ui::mrNone;
    });
    auto employee = ui::Create<TFEmployee>();
    auto range = ui::Create<basic::TFRange>(*employee);
    EXPECT_EQ(range->ShowModal(), ui::mrAbort);
    ui::Timer::SetDrivenByClock(false);
}

}  // namespace
}  // namespace selection
