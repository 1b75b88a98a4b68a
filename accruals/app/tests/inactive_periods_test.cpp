// The inactive periods of an employee from the main window's "&Inactive Employee Info": a period added (also a
// single day), edited and deleted through the window's pop-up menu and dialogs, the date check, an employee
// without periods, and the list showing only the current employee's periods in start order also after the
// calculation filtered the table in between. Screenshots of the window and the add dialog.
#include <QLineEdit>
#include <QPushButton>

#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmInactiveEmp.h"
#include "accruals/app/TfrmInactiveIntervalDialogs.h"
#include "accruals/app/tests/EmployeePageFixture.h"
#include "platform/db/TField.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

using Strings = std::vector<std::string>;

// Runs the inactive-period window from the accruals frame over the base fixture's data module.
// empNo and otherEmpNo hold the first two employee-master rows, so tests can seed periods for
// someone other than the employee the window opens for.
class InactivePeriods : public testing::EmployeePageTest {
protected:
    void SetUp() override {
        EmployeePageTest::SetUp();
        frame = std::make_unique<TfrmAccruals>(*dm);
        frame->OpenEmployeeTables();
        // The master cursor is walked only to read two employee numbers and is then put back on
        // the first row. The window opens for that employee until a test moves the cursor.
        dm->tblEmpMaster.First();
        empNo = dm->tblEmpMaster.FieldByName("EmpNo")->AsString();
        dm->tblEmpMaster.Next();
        otherEmpNo = dm->tblEmpMaster.FieldByName("EmpNo")->AsString();
        dm->tblEmpMaster.First();
    }
    void TearDown() override {
        // The frame was built over the base fixture's data module, so it is released before the
        // base teardown, the reverse of SetUp's order.
        frame.reset();
        EmployeePageTest::TearDown();
    }

    // Appends one row to ACCRUAL_INACTIVE_EMP directly, without the window, so tests start with
    // periods no dialog touched. who may be any employee number.
    void AddPeriod(const std::string& who, rtl::TDateTime start, rtl::TDateTime end, const char* comment) {
        auto periods = Table("ACCRUAL_INACTIVE_EMP", " 1 - INAVStartDate");
        periods->Append();
        periods->FieldByName("EmpNo")->SetAsString(who);
        periods->FieldByName("INAVStartDate")->SetAsDateTime(start);
        periods->FieldByName("INAVEndDate")->SetAsDateTime(end);
        periods->FieldByName("INAVComment")->SetAsString(comment);
        periods->Post();
    }
    // Every period of the table: employee, start, end, comment.
    Strings Periods() {
        // Walks the whole table with every employee included, so a test also sees rows that the
        // window's filter hides. Dates go through DateToStr, as the expectations spell them.
        Strings rows;
        auto periods = Table("ACCRUAL_INACTIVE_EMP", " 1 - INAVStartDate");
        for (periods->First(); !periods->Eof(); periods->Next())
            rows.push_back(periods->FieldByName("EmpNo")->AsString() + " " +
                           rtl::DateToStr(periods->FieldByName("INAVStartDate")->AsDateTime()) + "-" +
                           rtl::DateToStr(periods->FieldByName("INAVEndDate")->AsDateTime()) + " " +
                           periods->FieldByName("INAVComment")->AsString());
        return rows;
    }
    // Reads what the grid displays rather than the table: visible rows only, with columns 0 to 2
    // joined as start-end comment, so the order checked is the grid's.
    static Strings Shown(TfrmInactiveEmp& w) {
        Strings rows;
        for (int r = 0; r < w.grdIntervals->VisibleRowCount(); ++r)
            rows.push_back(w.grdIntervals->CellText(r, 0).toStdString() + "-" +
                           w.grdIntervals->CellText(r, 1).toStdString() + " " +
                           w.grdIntervals->CellText(r, 2).toStdString());
        return rows;
    }
    // "&Inactive Employee Info" with the window worked by `work`.
    void OpenWindow(const std::function<void(TfrmInactiveEmp&)>& work) {
        // The answer must be registered before the click, because the window opens modally inside
        // Click and the lambda runs while it is showing. work runs first, then Close is clicked
        // and mrNone returned.
        responder.AnswerModalAs<TfrmInactiveEmp>("TfrmInactiveEmp", [work](TfrmInactiveEmp& w) {
            work(w);
            w.btnClose->click();
            return ui::mrNone;
        });
        frame->InactiveEmployeeInfo1->Click();
    }
    // Sets both pickers and the comment of an add or edit dialog without saving; the caller clicks
    // Save.
    static void Fill(TfrmInactiveInterval& dlg, rtl::TDateTime start, rtl::TDateTime end, const char* comment) {
        dlg.dtpStartDate->SetDate(start);
        dlg.dtpEndDate->SetDate(end);
        dlg.edtComment->setText(comment);
    }

    ui::TGTestResponder responder;
    std::unique_ptr<TfrmAccruals> frame;
    std::string empNo, otherEmpNo;
};

TEST_F(InactivePeriods, APeriodIsAddedEditedAndDeleted) {
    const rtl::TDateTime may1 = rtl::EncodeDate(1999, 5, 1), may31 = rtl::EncodeDate(1999, 5, 31);
    int adds = 0;
    // Answers both add dialogs. The first tries an end before the start and then saves a month;
    // the second saves a one-day period. Both dialogs open with start and end on the same day.
    responder.AnswerModalAs<TfrmAddInactiveEmp>("TfrmAddInactiveEmp", [&](TfrmAddInactiveEmp& dlg) {
        EXPECT_EQ(dlg.dtpStartDate->Date(), rtl::EncodeDate(1999, 3, 7)) << "today";
        EXPECT_EQ(dlg.dtpEndDate->Date(), rtl::EncodeDate(1999, 3, 7));
        // adds counts the openings, so only the first goes through the refused-date path. The
        // error box it raises is the first one queued below.
        if (adds++ == 0) {
            // An end before the start is refused and the dialog stays open.
            Fill(dlg, may31, may1, "Leave");
            dlg.btnSave->click();
            // A refused save leaves ModalResult at mrNone, so the dialog is still open for the
            // valid dates.
            EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
            Fill(dlg, may1, may31, "Leave of absence");
            ui::SaveScreenshot(dlg, "TfrmAddInactiveEmp");
        } else {
            Fill(dlg, rtl::EncodeDate(1999, 4, 2), rtl::EncodeDate(1999, 4, 2), "One day");  // a single day
        }
        dlg.btnSave->click();
        return ui::mrNone;
    });
    // Opens for the existing month period, shows its stored values and lengthens it before saving.
    responder.AnswerModalAs<TfrmEditInactiveEmp>("TfrmEditInactiveEmp", [&](TfrmEditInactiveEmp& dlg) {
        EXPECT_EQ(dlg.dtpStartDate->Date(), may1);
        EXPECT_EQ(dlg.dtpEndDate->Date(), may31);
        EXPECT_EQ(dlg.edtComment->text().toStdString(), "Leave of absence");
        dlg.dtpEndDate->SetDate(rtl::EncodeDate(1999, 6, 15));
        dlg.edtComment->setText("Leave, extended");
        dlg.btnSave->click();
        return ui::mrNone;
    });
    // Boxes are consumed in the order queued: the date error from the first add, then No and Yes
    // for the two deletes.
    responder.ExpectBox(ui::mrOk).WithText("Start Date has to be smaller than End Date").WithType(ui::mtError);
    responder.ExpectBox(ui::mrNo).WithText("Are you sure you want to delete this interval Entry ?");
    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete this interval Entry ?");
    OpenWindow([&](TfrmInactiveEmp& w) {
        EXPECT_EQ(w.edtFirstName->text(), QString::fromStdString(dm->tblEmpMaster.FieldByName("FstName")->AsString()));
        w.AddInactiveInterval1->Click();
        // With a period present, the double-click opens the edit dialog, not the add one.
        w.grdIntervalsDblClick();  // a period exists: edit it
        w.AddInactiveInterval1->Click();
        // The one-day period, added last, is listed first because it starts earlier.
        EXPECT_EQ(Shown(w), (Strings{"4/2/1999-4/2/1999 One day", "5/1/1999-6/15/1999 Leave, extended"}));
        ui::SaveScreenshot(w, "TfrmInactiveEmp");

        // No keeps the period; Yes deletes the current one.
        dm->tbIinactiveEmpl.First();
        // First() made the one-day period current. No leaves both rows, so the Yes that follows
        // deletes that same row.
        w.DeleteInactiveInterval1->Click();
        EXPECT_EQ(Shown(w).size(), 2u);
        w.DeleteInactiveInterval1->Click();
        EXPECT_EQ(Shown(w), (Strings{"5/1/1999-6/15/1999 Leave, extended"}));
    });
    // The table itself, all employees included, holds only the edited period under the current
    // employee.
    EXPECT_EQ(Periods(), (Strings{empNo + " 5/1/1999-6/15/1999 Leave, extended"}));
    // Zero pending boxes means each queued box was shown.
    EXPECT_EQ(responder.PendingBoxes(), 0u);
}

// Only the other employee has a period, so the current employee's grid must come up empty.
TEST_F(InactivePeriods, AnEmployeeWithoutPeriods) {
    AddPeriod(otherEmpNo, rtl::EncodeDate(1999, 1, 1), rtl::EncodeDate(1999, 1, 31), "Someone else");
    responder.ExpectBox(ui::mrOk).WithText("There is no interval entry to delete !");
    bool added = false;
    responder.AnswerModalAs<TfrmAddInactiveEmp>("TfrmAddInactiveEmp", [&](TfrmAddInactiveEmp& dlg) {
        added = true;
        dlg.btnCancel->click();  // writes nothing
        return ui::mrNone;
    });
    OpenWindow([&](TfrmInactiveEmp& w) {
        EXPECT_EQ(w.grdIntervals->VisibleRowCount(), 0);
        // With no rows, delete shows the message, edit neither shows a box nor opens a dialog, and
        // the double-click falls to the add dialog.
        w.DeleteInactiveInterval1->Click();
        w.EditInactiveInterval1->Click();  // nothing to edit
        w.grdIntervalsDblClick();          // opens the add dialog
    });
    EXPECT_TRUE(added);
    // The cancelled add leaves only the single row seeded for the other employee.
    EXPECT_EQ(Periods().size(), 1u);
    EXPECT_EQ(responder.PendingBoxes(), 0u);
}

// Two of the current employee's periods are seeded out of start order, with the other employee's
// period in between.
TEST_F(InactivePeriods, OnlyTheCurrentEmployeesPeriodsInStartOrderAlsoAfterAnotherFilter) {
    AddPeriod(empNo, rtl::EncodeDate(1999, 7, 1), rtl::EncodeDate(1999, 7, 10), "Summer");
    AddPeriod(otherEmpNo, rtl::EncodeDate(1999, 2, 1), rtl::EncodeDate(1999, 2, 10), "Other");
    AddPeriod(empNo, rtl::EncodeDate(1999, 1, 4), rtl::EncodeDate(1999, 1, 8), "Winter");
    // The calculation left a filter of its own on the component.
    dm->tbIinactiveEmpl.SetFilter("INAVStartDate > '06/01/1999'");
    // This filter would hide the earlier period, so the window must replace it rather than add to
    // it.
    dm->tbIinactiveEmpl.SetFiltered(true);
    OpenWindow([&](TfrmInactiveEmp& w) {
        // The filter becomes exactly the employee condition, with the previous condition gone.
        EXPECT_EQ(dm->tbIinactiveEmpl.Filter(), "EmpNo = '" + empNo + "'");
        EXPECT_EQ(Shown(w), (Strings{"1/4/1999-1/8/1999 Winter", "7/1/1999-7/10/1999 Summer"}));
    });
    // Moving the master cursor to the second employee changes whose periods the next opening
    // shows.
    dm->tblEmpMaster.Next();
    OpenWindow([&](TfrmInactiveEmp& w) { EXPECT_EQ(Shown(w), (Strings{"2/1/1999-2/10/1999 Other"})); });
}

}  // namespace
}  // namespace accruals
