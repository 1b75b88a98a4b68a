// The award table window and its add and edit dialogs, driven through the modal seam: the window's mode by
// the rule's type and its entries, the add dialog's checks with their texts, the rows written, the values
// the edit marks leave behind, deleting; screenshots of the three forms.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "accruals/extdialogs/AwardEditMark.h"
#include "accruals/extdialogs/TfrmAcrlAward.h"
#include "accruals/extdialogs/TfrmAddAward.h"
#include "accruals/extdialogs/TfrmEditAward.h"
#include "accruals/extdialogs/tests/ExtDialogTest.h"
#include "platform/db/TField.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals::testing {
namespace {

using fixture::kPolicyHourly;
using fixture::kPolicySalaried;

// Adds to the shared fixture the way the award window is opened and the way its add dialog is
// answered.
class AwardDialogsTest : public ExtDialogTest {
protected:
    // Opens the window as the rule panel does (award table restricted to the current rule) and runs
    // `work` while it is shown.
    void RunWindow(const std::function<void(TfrmAcrlAward&)>& work) {
        // The window's own modal showing is answered by running `work` on it and then cancelling,
        // so every check happens while the window is open.
        responder->AnswerModalAs<TfrmAcrlAward>("TfrmAcrlAward", [&](TfrmAcrlAward& w) {
            work(w);
            return ui::mrCancel;
        });
        auto window = ui::Create<TfrmAcrlAward>(*dm, frame);
        // The rule's type, read from the current rules row, decides whether the options group is
        // shown.
        const std::string type = dm->tblAcrlRules.FieldByName("POLWorkedType")->AsString();
        db::TtbTable& awards = dm->tblHoursToAward;
        if (!awards.Active()) awards.Open();
        // Limits the award table to the current rule's entries and puts the cursor on the first
        // one, which is what the window reads when it shows.
        awards.SetFilter(" AWDPolicy  = '" + frame.policy + "' AND  AWDPayCode = '" + frame.payCode +
                         "' AND  AWDRuleIdentifier = '" + CurrentRuleIdentifier(dm->tblAcrlRules) + "'");
        awards.SetFiltered(true);
        awards.First();
        window->gbOptions->setVisible(type != "HoursWorked");
        window->ShowModal();
    }
    // The add dialog's next showing fills its fields with `fill` and saves.
    void AnswerAdd(const std::function<void(TfrmAddAward&)>& fill) {
        // `fill` is captured by value because the answer runs later, when the window opens the add
        // dialog.
        responder->AnswerModalAs<TfrmAddAward>("TfrmAddAward", [fill](TfrmAddAward& d) {
            fill(d);
            // The click goes through the dialog's own checks and writes, just as a user's click
            // would.
            d.btnSave->click();
            return ui::mrNone;
        });
    }
    static bool Hidden(QWidget* w) { return w->isHidden(); }
};

// A HoursWorked rule shows no options group and shows the hours columns. Its add dialog opens in
// hours mode and refuses the cases one by one before a valid save.
TEST_F(AwardDialogsTest, HoursWorkedRuleKeepsHoursEntriesAndTheAddDialogChecksInOrder) {
    Install();
    SelectPayCode(kPolicyHourly, "SIC");
    struct Case {
        const char* startReq;
        const char* endReq;
        const char* begHours;
        const char* endHours;
        const char* award;
        const char* message;
    };
    // Each case fails exactly one check, and the list gives their order. A missing comparison is
    // reported before missing interval values, even though the first case also lacks both values.
    // Missing interval values are reported before any number text is parsed.
    const Case cases[] = {
        {"", "<=", "", "", "0", "You have to enter an Interval value [REQ]."},
        {">=", "", "0", "40", "0", "You have to enter an Interval value [REQ]."},
        {">=", "<=", "", "40", "0", "You have to enter an Interval Value."},
        {">=", "<=", "0", "", "0", "You have to enter an Interval Value."},
        {">=", "<=", "abc", "40", "0", "'abc' is not a valid floating point value."},
        {">=", "<=", "0", "40", "two", "'two' is not a valid floating point value."},
    };
    RunWindow([&](TfrmAcrlAward& w) {
        EXPECT_TRUE(Hidden(w.gbOptions));
        EXPECT_TRUE(w.HoursColumnsShown());
        EXPECT_EQ(w.edtPolicy->text().toStdString(), kPolicyHourly);
        EXPECT_EQ(w.edtPayCode->text().toStdString(), "SIC");
        responder->AnswerModalAs<TfrmAddAward>("TfrmAddAward", [&](TfrmAddAward& d) {
            EXPECT_TRUE(d.HoursMode());
            EXPECT_EQ(d.gbAward->title().toStdString(), "Award based on Interval Hours worked");
            // In hours mode the user date shows Hire Date but cannot be changed.
            EXPECT_FALSE(d.cbUserDate->isEnabled());
            EXPECT_EQ(d.edtRule->text().toStdString(), "40 Hours");
            EXPECT_EQ(d.cbUserDate->Text().toStdString(), "Hire Date");
            EXPECT_EQ(d.cbStartReq->Text().toStdString(), ">=");
            EXPECT_EQ(d.cbEndReq->Text().toStdString(), "<=");
            EXPECT_EQ(d.cbConnector->Text().toStdString(), "AND");
            EXPECT_EQ(d.edtAward->text().toStdString(), "0");
            ui::SaveScreenshot(d, "TfrmAddAward_hours");
            for (const Case& c : cases) {
                SCOPED_TRACE(c.message);
                d.cbStartReq->SetText(c.startReq);
                d.cbEndReq->SetText(c.endReq);
                d.edtBegHours->setText(c.begHours);
                d.edtEndHours->setText(c.endHours);
                d.edtAward->setText(c.award);
                // Each refusal must show its message in a box, answered with OK, and must leave
                // the modal result at mrNone.
                responder->ExpectBox(ui::mrOk).WithText(c.message);
                d.btnSave->click();
                EXPECT_EQ(d.ModalResult(), ui::mrNone);
            }
            EXPECT_TRUE(Awards(kPolicyHourly, "SIC").empty()) << "nothing posted by a refused save";
            // Only what differs from the last case is set, so the end comparison <= and the
            // connector AND stay.
            d.cbStartReq->SetText(">");
            d.edtBegHours->setText("40");
            d.edtEndHours->setText("1000");
            d.edtAward->setText("1.5");
            d.btnSave->click();
            return ui::mrNone;
        });
        w.AddHoursToAward1Click();
        ui::SaveScreenshot(w, "TfrmAcrlAward_hours");
    });
    const auto rows = Awards(kPolicyHourly, "SIC");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rule, "40 Hours");
    EXPECT_EQ(rows[0].masterType, "HoursWorked");
    EXPECT_EQ(rows[0].ruleType, "HoursType");
    // Hours entries store no user date and no start date, whatever the dialog showed.
    EXPECT_EQ(rows[0].userDate, "");
    EXPECT_EQ(rows[0].startReq, ">");
    EXPECT_EQ(rows[0].endReq, "<=");
    EXPECT_EQ(rows[0].connector, "AND");
    EXPECT_EQ(rows[0].begHours, 40);
    EXPECT_EQ(rows[0].endHours, 1000);
    EXPECT_EQ(rows[0].award, 1.5);
    EXPECT_EQ(rows[0].startDate, 0);
}

// On a date rule, the first entry disables the hours choice and later entries must use the same
// user date. Deleting the last entry offers both choices again.
TEST_F(AwardDialogsTest, FirstDateEntryLocksTheTypeAndFixesTheUserDateUntilAllAreDeleted) {
    Install();
    SelectPayCode(kPolicySalaried, "VAC", 0);  // "3 Months", no entries
    RunWindow([&](TfrmAcrlAward& w) {
        EXPECT_FALSE(Hidden(w.gbOptions));
        EXPECT_TRUE(w.rbByDate->isChecked());
        EXPECT_TRUE(w.rbByHours->isEnabled());
        // Without entries the buttons switch the columns.
        w.rbByHours->click();
        EXPECT_TRUE(w.HoursColumnsShown());
        w.rbByDate->click();
        EXPECT_FALSE(w.HoursColumnsShown());

        responder->ExpectBox(ui::mrOk).WithText("There is no award entry to delete !");
        w.DeleteHoursToAward1Click();

        AnswerAdd([&](TfrmAddAward& d) {
            EXPECT_FALSE(d.HoursMode());
            EXPECT_EQ(d.gbAward->title().toStdString(), "Award based on Date");
            EXPECT_TRUE(d.edtBegHours->isHidden());
            EXPECT_EQ(d.edtRule->text().toStdString(), "3 Months");
            // The start date defaults to the fixed clock's day, without its time of day.
            EXPECT_EQ(d.dtpStartDate->Date(), Day(2024, 6, 15));
            d.cbUserDate->SetText("Effective Date");
            d.dtpStartDate->SetDate(Day(2001, 1, 1));
            d.dtpEndDate->SetDate(Day(2005, 12, 31));
            d.edtAward->setText("4");
            ui::SaveScreenshot(d, "TfrmAddAward_date");
        });
        w.AddHoursToAward1Click();
        EXPECT_TRUE(w.rbByDate->isEnabled());
        EXPECT_FALSE(w.rbByHours->isEnabled());
        // With an entry the buttons change nothing.
        w.rbByHours->setEnabled(true);
        w.rbByHours->click();
        EXPECT_FALSE(w.HoursColumnsShown());

        // A second date entry must compare the same reference date; an empty one is refused first.
        responder->AnswerModalAs<TfrmAddAward>("TfrmAddAward", [&](TfrmAddAward& d) {
            // Index -1 leaves the user date empty, which is the first check to fail.
            d.cbUserDate->SetItemIndex(-1);
            responder->ExpectBox(ui::mrOk).WithText("You have to enter an user Date.").WithType(ui::mtError);
            d.btnSave->click();
            d.cbUserDate->SetText("Hire Date");
            // The message names the user date already stored for the rule.
            responder->ExpectBox(ui::mrOk).WithText(
                "You have to select the same User Date. The current one is Effective Date.");
            d.btnSave->click();
            d.cbUserDate->SetText("Effective Date");
            d.cbConnector->SetText("NONE");
            // This is called by hand after the text change, as a selection would trigger it. With
            // NONE, the end comparison and end date are disabled.
            d.cbConnectorChange();
            EXPECT_FALSE(d.cbEndReq->isEnabled());
            EXPECT_FALSE(d.dtpEndDate->isEnabled());
            d.btnSave->click();
            return ui::mrNone;
        });
        w.AddHoursToAward1Click();
        ui::SaveScreenshot(w, "TfrmAcrlAward_date");

        const auto rows = Awards(kPolicySalaried, "VAC");
        ASSERT_EQ(rows.size(), 3u);  // the demo's entry of "5 Years" and the two new ones
        EXPECT_EQ(rows[1].rule, "3 Months");
        EXPECT_EQ(rows[1].masterType, "AdvancedCalc");
        EXPECT_EQ(rows[1].ruleType, "DateType");
        EXPECT_EQ(rows[1].userDate, "Effective Date");
        EXPECT_EQ(rows[1].startDate, Day(2001, 1, 1));
        EXPECT_EQ(rows[1].endDate, Day(2005, 12, 31));
        EXPECT_EQ(rows[1].award, 4);
        // The connector "NONE" keeps the end condition the dialog showed.
        EXPECT_EQ(rows[2].connector, "NONE");
        EXPECT_EQ(rows[2].endReq, "<=");
        // The disabled end date still holds its default, today, and that value is stored.
        EXPECT_EQ(rows[2].endDate, Day(2024, 6, 15));

        // Deleting asks; No keeps the entry; when the last one goes both types are offered again.
        responder->ExpectBox(ui::mrNo).WithText("Are you sure you want to delete this award Entry ?");
        // Each Yes removes the entry under the window's cursor among the rule's entries.
        w.DeleteHoursToAward1Click();
        EXPECT_EQ(Awards(kPolicySalaried, "VAC").size(), 3u);
        responder->ExpectBox(ui::mrYes).WithText("Are you sure you want to delete this award Entry ?");
        w.DeleteHoursToAward1Click();
        // One date entry of the rule remains, so the hours choice stays locked.
        EXPECT_FALSE(w.rbByHours->isEnabled());
        responder->ExpectBox(ui::mrYes).WithText("Are you sure you want to delete this award Entry ?");
        w.DeleteHoursToAward1Click();
        EXPECT_TRUE(w.rbByHours->isEnabled());
        EXPECT_TRUE(w.rbByDate->isEnabled());
    });
    // Read again outside the window: both new entries are gone, and only the demo's entry of the
    // other rule remains.
    const auto rows = Awards(kPolicySalaried, "VAC");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rule, "5 Years");
}

// For a date entry, the edit mark is a begin-hours value of 1 while the dialog is open, and 0 once
// it closes.
TEST_F(AwardDialogsTest, EditingADateEntryLeavesZeroInBeginHours) {
    Install();
    SelectPayCode(kPolicySalaried, "VAC", 1);  // "5 Years", the demo's date entry
    RunWindow([&](TfrmAcrlAward& w) {
        EXPECT_TRUE(w.rbByDate->isChecked());
        EXPECT_FALSE(w.rbByHours->isEnabled());
        EXPECT_TRUE(w.lblUserDate->isEnabled());
        responder->AnswerModalAs<TfrmEditAward>("TfrmEditAward", [&](TfrmEditAward& d) {
            // The row is read through the test's own table while the dialog is still open.
            EXPECT_EQ(Awards(kPolicySalaried, "VAC")[0].begHours, 1) << "marked while the dialog is open";
            EXPECT_EQ(d.edtRule->text().toStdString(), "5 Years");
            EXPECT_EQ(d.cbUserDate->Text().toStdString(), "Hire Date");
            EXPECT_EQ(d.cbStartReq->Text().toStdString(), "<");
            EXPECT_EQ(d.cbConnector->Text().toStdString(), "NONE");
            // The end comparison is disabled because the stored connector is NONE.
            EXPECT_FALSE(d.cbEndReq->isEnabled());
            EXPECT_EQ(d.dtpStartDate->Date(), Day(2010, 1, 1));
            EXPECT_EQ(d.edtAward->text().toStdString(), "8");
            ui::SaveScreenshot(d, "TfrmEditAward");
            d.edtAward->setText("12");
            d.cbUserDate->SetText("Effective Date");
            d.btnSave->click();
            return ui::mrNone;
        });
        w.EditHoursToAward1Click();
    });
    const auto rows = Awards(kPolicySalaried, "VAC");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].award, 12);
    EXPECT_EQ(rows[0].userDate, "Effective Date");
    EXPECT_EQ(rows[0].startDate, Day(2010, 1, 1));
    EXPECT_EQ(rows[0].begHours, 0) << "the mark's replacement";
}

// Hours entries carry the date of their last edit in AWDStartDate, also when the edit was cancelled.
TEST_F(AwardDialogsTest, EditingAnHoursEntryLeavesTodayInStartDateSavedOrNot) {
    Install();
    // Writes two hours entries of the HoursWorked rule, both with the same earlier start date. The
    // second stores its start comparison as "= " with a trailing blank.
    for (const auto& [beg, end, startReq] : {std::tuple{0.0, 100.0, ">="}, std::tuple{100.0, 9999.0, "= "}})
        Table("ACCRUAL_AWARD_HOURS")
            .Text("AWDPolicy", kPolicyHourly)
            .Text("AWDPayCode", "SIC")
            .Text("AWDRuleIdentifier", "40 Hours")
            .Text("AWDMasterRuleType", "HoursWorked")
            .Text("AWDRuleType", "HoursType")
            .Day("AWDStartDate", Day(2020, 3, 1))
            .Text("AWDStartDateReq", startReq)
            .Text("AWDEndDateReq", "<")
            .Text("AWDConnector", "AND")
            .Number("AWDBegHoursInterval", beg)
            .Number("AWDEndHoursInterval", end)
            .Number("AWDHoursToAward", 1)
            .Post();
    Commit();
    SelectPayCode(kPolicyHourly, "SIC");
    RunWindow([&](TfrmAcrlAward& w) {
        EXPECT_TRUE(w.rbByHours->isChecked());
        EXPECT_FALSE(w.rbByDate->isEnabled());
        EXPECT_FALSE(w.lblUserDate->isEnabled());
        EXPECT_TRUE(w.HoursColumnsShown());
        // Cancel on the first entry.
        responder->AnswerModalAs<TfrmEditAward>("TfrmEditAward", [&](TfrmEditAward& d) {
            // While the dialog is open, the first entry's start date holds the hours mark.
            EXPECT_EQ(Awards(kPolicyHourly, "SIC")[0].startDate, AwardEditMarkDate());
            EXPECT_EQ(d.edtEndHours->text().toStdString(), "100");
            d.edtAward->setText("5");
            return ui::mrCancel;
        });
        // The first edit is cancelled, and the close handler still replaces the mark.
        w.EditHoursToAward1Click();
        // Save on the second one.
        dm->tblHoursToAward.Next();
        responder->AnswerModalAs<TfrmEditAward>("TfrmEditAward", [&](TfrmEditAward& d) {
            EXPECT_EQ(d.edtBegHours->text().toStdString(), "100");
            EXPECT_EQ(d.cbStartReq->Text().toStdString(), "= ") << "the stored comparison without its blank";
            d.edtBegHours->setText("120");
            d.edtAward->setText("2");
            d.btnSave->click();
            return ui::mrNone;
        });
        w.EditHoursToAward1Click();
    });
    const auto rows = Awards(kPolicyHourly, "SIC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].startDate, Day(2024, 6, 15));
    EXPECT_EQ(rows[0].award, 1) << "cancelled: only the mark's replacement is written";
    EXPECT_EQ(rows[0].begHours, 0);
    EXPECT_EQ(rows[1].startDate, Day(2024, 6, 15));
    EXPECT_EQ(rows[1].begHours, 120);
    // The end hours were not changed by the edit and keep the value written in setup.
    EXPECT_EQ(rows[1].endHours, 9999);
    EXPECT_EQ(rows[1].award, 2);
    // The saved comparison reads back as "=", without the blank the setup row had.
    EXPECT_EQ(rows[1].startReq, "=");
    EXPECT_EQ(rows[1].endReq, "<");
}

}  // namespace
}  // namespace accruals::testing
