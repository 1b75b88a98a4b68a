// The main window frame over the data module on a demo installation: writable and read-only marking, the
// rule filter and add-rule commands per policy type, the balance view's pay-code boxes and filter; a
// screenshot of the frame.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accruals/app/AcrlControlHelpers.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AccrualDataModule.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

// Demo data is written inside a scope, so the installation object is destroyed before the module
// and frame are built over its tables.
class FrameTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        {
            fixture::Installation installation;
            fixture::WriteDemoData(installation, {24, 7});
        }
        dm = std::make_unique<TAccrualDataModule>();
        // The frame is built before the working set and balances are opened, the same order as in
        // the support page tests.
        frame = std::make_unique<TfrmAccruals>(*dm);
        // The whole staff as the working set, as for a user without restrictions.
        dm->tblEmpMaster.SetTableName("EMP_MASTER");
        dm->tblEmpMaster.Open();
        dm->tblAcrlDet.Open();
    }
    void TearDown() override {
        frame.reset();
        dm.reset();
    }

    // Twelve enablement flags in a fixed order; the writable test compares them with vectors of
    // twelve equal values, so a new command added here needs both counts changed.
    std::vector<bool> Commands() const {
        return {frame->btnRecalculate->isEnabled(),      frame->btnChangePolicy->isEnabled(),
                frame->btnManualAdjust->isEnabled(),     frame->btnGlobalAssign->isEnabled(),
                frame->edtEffectiveDate->isEnabled(),    frame->btnEffectiveDateCalendar->isEnabled(),
                frame->RecalculateAccruals1->Enabled(),  frame->PolicyMaintenance1->Enabled(),
                frame->TechnicalSupport1->Enabled(),     frame->Options1->Enabled(),
                frame->CheckAccrualSettings1->Enabled(), frame->InactiveEmployeeInfo1->Enabled()};
    }
    // The pay codes of the balances the grid's data set shows.
    std::vector<std::string> Balances() const {
        // Walks the whole filtered balance set, then returns to its first row so the grid starts
        // at the top. A filter that matches nothing gives an empty list.
        std::vector<std::string> codes;
        for (dm->tblAcrlDet.First(); !dm->tblAcrlDet.Eof(); dm->tblAcrlDet.Next())
            codes.push_back(dm->tblAcrlDet.FieldByName("ADETPaycode")->AsString());
        dm->tblAcrlDet.First();
        return codes;
    }
    // The toolbar button and both popup items must agree; the popup item's state is returned.
    bool AddRuleEnabled() const {
        const bool popup = frame->AddRule1->Enabled();
        EXPECT_EQ(frame->btnAddRule->isEnabled(), popup);
        EXPECT_EQ(frame->AddpaycodeRule1->Enabled(), popup);
        return popup;
    }

    std::unique_ptr<TAccrualDataModule> dm;
    std::unique_ptr<TfrmAccruals> frame;
};

TEST_F(FrameTest, SetWritableMarksTheCaptionAndTheEditingCommands) {
    EXPECT_EQ(frame->Caption(), "Horalis Accruals");
    // Once SetWritable runs, the caption gains the program file date, and read-only appends " (
    // READ ONLY )" to that.
    const std::string compiled = "Horalis Accruals last compiled on " + TfrmAccruals::ProgramFileDate();
    frame->SetWritable(false);
    EXPECT_EQ(frame->Caption(), compiled + " ( READ ONLY )");
    EXPECT_TRUE(frame->IsReadOnlyCaption());
    EXPECT_EQ(Commands(), std::vector<bool>(12, false));
    frame->SetWritable(true);
    EXPECT_EQ(frame->Caption(), compiled);
    EXPECT_FALSE(frame->IsReadOnlyCaption());
    EXPECT_EQ(Commands(), std::vector<bool>(12, true));
    // Schedule stays disabled even when the frame is writable.
    EXPECT_FALSE(frame->Schedule1->Enabled()) << "the schedule command is never enabled";

    // The record rules reach the recalculation commands through the frame.
    dm->tblAcrlPol.Open();
    ASSERT_TRUE(dm->tblAcrlPol.FindKey({fixture::kPolicyHourly}));
    // An Edit and Post of the hourly policy with no changes disables recalculation on both the
    // button and the menu, while changing the policy stays allowed.
    dm->tblAcrlPol.Edit();
    dm->tblAcrlPol.Post();
    EXPECT_FALSE(frame->btnRecalculate->isEnabled());
    EXPECT_FALSE(frame->RecalculateAccruals1->Enabled());
    EXPECT_TRUE(frame->btnChangePolicy->isEnabled());
}

TEST_F(FrameTest, ShowPaycodeRulesFiltersTheRulesAndSetsTheAddRuleCommandsPerPolicyType) {
    struct Case {
        const char* policy;
        const char* payCode;
        int rules;
        bool addRule;
        bool lumpSum;
        bool thirdChoice;
    };
    // Each row gives the filter inputs and the expected outcome. For the hourly policy with VAC,
    // the filter is "POLPolicyName='<hourly name>' AND POLPayCode='VAC'", two rules match, and
    // every add and date control is on.
    const Case cases[] = {
        {fixture::kPolicyHourly, "VAC", 2, true, true, true},      // hours worked with intervals
        {fixture::kPolicyPartTime, "SIC", 1, false, true, true},   // one rule without interval: no more rules
        {fixture::kPolicySalaried, "VAC", 2, true, false, false},  // time employed
        {fixture::kPolicyHourly, "PER", 0, true, true, true},      // no rule yet
    };
    dm->tblAcrlPol.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.policy) + " " + c.payCode);
        ASSERT_TRUE(dm->tblAcrlPol.FindKey({c.policy}));
        frame->ShowPaycodeRules(c.policy, c.payCode);
        EXPECT_EQ(dm->tblAcrlRules.Filter(),
                  std::string("POLPolicyName='") + c.policy + "' AND POLPayCode='" + c.payCode + "'");
        EXPECT_TRUE(dm->tblAcrlRules.Filtered());
        int rows = 0;
        for (dm->tblAcrlRules.First(); !dm->tblAcrlRules.Eof(); dm->tblAcrlRules.Next()) ++rows;
        EXPECT_EQ(rows, c.rules);
        EXPECT_EQ(AddRuleEnabled(), c.addRule);
        EXPECT_EQ(!frame->edtLumpSumDate->isHidden(), c.lumpSum);
        EXPECT_EQ(!frame->rbAwardOn->isHidden(), c.thirdChoice);
        // Only the salaried policy reports AdvancedCalc; every other case is HoursWorked.
        EXPECT_EQ(frame->PolicyType(),
                  c.policy == std::string(fixture::kPolicySalaried) ? "AdvancedCalc" : "HoursWorked");
    }
    // Checked after the loop, so this is the text left after the last, hourly, case.
    EXPECT_EQ(frame->rbAwardOn->text(), "On ") << "the third choice comes back as \"On \"";
}

TEST_F(FrameTest, CheckBox3ClickAppliesTheBalanceFilterAndAScreenshotIsSaved) {
    // An employee with balances.
    db::TtbTable balances;
    balances.SetDatabaseName("Time & Attendance");
    balances.SetTableName("ACCRUAL_DETAIL");
    balances.Open();
    balances.First();
    ASSERT_FALSE(balances.Eof());
    ASSERT_TRUE(dm->tblEmpMaster.FindKey({balances.FieldByName("EmpNo")->AsString()}));
    for (const char* code : {"SIC", "VAC", "PER"}) frame->clbPaycodeView->AddItem(code);

    // With all boxes unchecked, the filter uses the code '@@@', which no balance has, so the set
    // comes out empty instead of unfiltered.
    frame->CheckBox3->setChecked(false);
    frame->CheckBox3Click();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame->clbPaycodeView->Checked(i));
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = '@@@')");
    EXPECT_TRUE(dm->tblAcrlDet.Filtered());
    EXPECT_EQ(Balances(), std::vector<std::string>{});

    // All three codes checked are joined with OR in list order. This employee holds only PER and
    // VAC, returned with PER first as the set orders them.
    frame->CheckBox3->setChecked(true);
    frame->CheckBox3Click();
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = 'SIC') OR (ADETPayCode = 'VAC') OR (ADETPayCode = 'PER')");
    EXPECT_EQ(Balances(), (std::vector<std::string>{"PER", "VAC"}));

    // Unchecking index 2 removes PER from the filter, leaving VAC alone in both the set and the
    // grid's first row.
    frame->clbPaycodeView->SetChecked(2, false);
    frame->clbPaycodeViewClickCheck();
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = 'SIC') OR (ADETPayCode = 'VAC')");
    EXPECT_EQ(Balances(), std::vector<std::string>{"VAC"});
    EXPECT_EQ(frame->grdBalances->CellText(0, 0), "VAC") << "the grid follows the balances";

    // Writable and sized for the employee screenshot; then the hourly policy and VAC pay code are
    // selected so the policy page shows their rules.
    frame->SetWritable(true);
    frame->resize(630, 546);
    ui::SaveScreenshot(*frame, "TfrmAccruals_employee");
    dm->tblAcrlPol.Open();
    ASSERT_TRUE(dm->tblAcrlPol.FindKey({fixture::kPolicyHourly}));
    frame->edtPolicy->setText(fixture::kPolicyHourly);
    frame->edtPayCode->setText("VAC");
    dm->tblAcrlPayCode.Open();
    ASSERT_TRUE(dm->tblAcrlPayCode.FindKey({fixture::kPolicyHourly, "VAC"}));
    frame->ShowPaycodeRules(fixture::kPolicyHourly, "VAC");
    frame->nbMain->SetActivePage(frame->pgPolicy);
    EXPECT_EQ(frame->SelectedPolicy(), fixture::kPolicyHourly);
    EXPECT_EQ(frame->GlobalCarryOverDateText(), "Hire Date");
    ui::SaveScreenshot(*frame, "TfrmAccruals_policy");
}

TEST_F(FrameTest, PolicyOptionGroupsAndPayCodeBoxesFollowTheLibraryHelpers) {
    // EnablePolicyOptions switches the three option groups together, off and on again.
    EnablePolicyOptions(*frame, false);
    for (QGroupBox* group : {frame->gbPolicyDates, frame->rgAwardInUnits, frame->GroupBox3})
        EXPECT_FALSE(group->isEnabled()) << group->title().toStdString();
    EnablePolicyOptions(*frame, true);
    for (QGroupBox* group : {frame->gbPolicyDates, frame->rgAwardInUnits, frame->GroupBox3})
        EXPECT_TRUE(group->isEnabled()) << group->title().toStdString();

    // Copying appends: the destination keeps what it had.
    QComboBox source, dest;
    source.addItems({"SIC", "VAC"});
    dest.addItem("PER");
    // SIC and VAC are appended after PER, which stays at index 0, so VAC lands at index 2.
    CopyComboItems(source, dest);
    ASSERT_EQ(dest.count(), 3);
    EXPECT_EQ(dest.itemText(0).toStdString(), "PER");
    EXPECT_EQ(dest.itemText(2).toStdString(), "VAC");
}

}  // namespace
}  // namespace accruals
