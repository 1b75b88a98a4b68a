// The rule global carry-over window and its add and edit dialogs, driven through the modal seam: the checks
// with their texts, the type-2 rows written under the policy name cut to 15 characters (as the library
// reads them), editing to another kind, deleting at once; screenshots.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "accruals/engine/AcrlLib.h"
#include "accruals/extdialogs/ExtDialogHost.h"
#include "accruals/extdialogs/TfrmAddRuleGlobalCarryOver.h"
#include "accruals/extdialogs/TfrmEditRuleGlobalCarryOver.h"
#include "accruals/extdialogs/TfrmRuleGlobalCarryOver.h"
#include "accruals/extdialogs/tests/ExtDialogTest.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals::testing {
namespace {

// A policy name longer than the extension rows keep.
constexpr const char* kLongPolicy = "SALARIED MANAGEMENT STAFF";
// kStoredPolicy is the first 15 characters of kLongPolicy, the name the type-2 rows are written
// and read under, while the window, SelectPayCode and AcrlLib are all given the full name.
constexpr const char* kStoredPolicy = "SALARIED MANAGE";

// Each test starts with two ACCRUAL_POLICY_RULES rows for the long policy and pay code VAC,
// committed and selected, so both dialogs offer exactly two rules.
class GlobalCarryOverTest : public ExtDialogTest {
protected:
    void SetUp() override {
        ExtDialogTest::SetUp();
        Install();
        for (const auto& [days, from] : {std::pair{365, 1.0}, std::pair{1095, 3.0}})
            Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", kLongPolicy)
                .Text("POLPaycode", "VAC")
                .Text("POLWorkedType", "AdvancedCalc")
                .Integer("RULECalcInterval", days)
                .Number("RULEFromTime", from)
                .Text("RULEFromInterval", "Years")
                .Post();
        Commit();
        SelectPayCode(kLongPolicy, "VAC");
    }
    // The responder is registered before ShowModal so it is in place when the window goes modal.
    // work runs inside the modal window, and btnClose then ends it. Any nested dialog that work
    // expects must likewise be registered before the click that opens it.
    void RunWindow(const std::function<void(TfrmRuleGlobalCarryOver&)>& work) {
        responder->AnswerModalAs<TfrmRuleGlobalCarryOver>("TfrmRuleGlobalCarryOver", [&](TfrmRuleGlobalCarryOver& w) {
            work(w);
            w.btnClose->click();
            return ui::mrNone;
        });
        // ShowModal returns only after the responder's callback, and so all of work, has run.
        ui::Create<TfrmRuleGlobalCarryOver>(*dm, frame)->ShowModal();
    }
};

TEST_F(GlobalCarryOverTest, AddChecksInOrderAndWritesRowsUnderTheCutPolicyName) {
    struct Case {
        const char* rule;
        const char* kind;
        const char* date;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"", "Date", "03/15", "8", "You have to choice the rule Identificator."},
        {"1 Years", "", "03/15", "8", "You have the type of Carry Over."},
        {"1 Years", "Date", "", "8", "The date (MM/DD) is not specified."},
        {"1 Years", "Date", "03/15", "x", "'x' is not a valid floating point value."},
    };
    RunWindow([&](TfrmRuleGlobalCarryOver& w) {
        EXPECT_EQ(w.edtPolicy->text().toStdString(), kLongPolicy);
        EXPECT_EQ(w.edtPayCode->text().toStdString(), "VAC");
        // An empty list: the double click adds.
        responder->AnswerModalAs<TfrmAddRuleGlobalCarryOver>(
            "TfrmAddRuleGlobalCarryOver", [&](auto& d) -> ui::TModalResult {
                EXPECT_EQ(d.ComboBox1->Count(), 2);
                EXPECT_EQ(d.ComboBox1->Items(0).toStdString(), "1 Years");
                EXPECT_EQ(d.ComboBox1->Items(1).toStdString(), "3 Years");
                EXPECT_EQ(d.ComboBox1->Text().toStdString(), "");
                for (const Case& c : cases) {
                    SCOPED_TRACE(c.message);
                    d.ComboBox1->SetText(c.rule);
                    d.ComboBox2->SetText(c.kind);
                    d.ComboBox2Change();
                    d.OvcPictureField1->SetText(c.date);
                    d.Edit1->setText(c.value);
                    responder->ExpectBox(ui::mrOk).WithText(c.message);
                    d.btnSave->click();
                }
                EXPECT_TRUE(Features(kStoredPolicy, "VAC", 2).empty());
                // After the last case only the value was bad, so "8" makes the row valid: "1
                // Years", "Date", "03/15", 8, which becomes rows[0] below.
                d.Edit1->setText("8");
                ui::SaveScreenshot(d, "TfrmAddRuleGlobalCarryOver");
                d.btnSave->click();
                return ui::mrNone;
            });
        // The grid has no rows yet, so the double click opens the add dialog rather than the edit
        // dialog.
        w.grdRows->OnDblClick();
        // A kind other than "Date" leaves the month and day unwritten.
        responder->AnswerModalAs<TfrmAddRuleGlobalCarryOver>("TfrmAddRuleGlobalCarryOver",
                                                             [&](auto& d) -> ui::TModalResult {
                                                                 d.ComboBox1->SetText("3 Years");
                                                                 d.ComboBox2->SetText("Hire Date");
                                                                 d.ComboBox2Change();
                                                                 EXPECT_FALSE(d.OvcPictureField1->isEnabled());
                                                                 d.Edit1->setText("16.5");
                                                                 d.btnSave->click();
                                                                 return ui::mrNone;
                                                             });
        // The second row is added through the AddItem menu item, because a double click on a grid
        // that now has a row would open the edit dialog instead.
        w.AddItem->Click();
        ui::SaveScreenshot(w, "TfrmRuleGlobalCarryOver");
    });
    // The rows come back in the order they were added, and log2 is set on both, whatever the kind.
    const auto rows = Features(kStoredPolicy, "VAC", 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].str1, "1 Years");
    EXPECT_EQ(rows[0].str2, "Date");
    EXPECT_EQ(rows[0].str3, "03/15");
    EXPECT_EQ(rows[0].flt1, 8);
    EXPECT_TRUE(rows[0].log2);
    EXPECT_EQ(rows[1].str1, "3 Years");
    EXPECT_EQ(rows[1].str2, "Hire Date");
    EXPECT_EQ(rows[1].str3, "");
    EXPECT_EQ(rows[1].flt1, 16.5);
    EXPECT_TRUE(rows[1].log2);

    // The calculation finds them under the full policy name.
    ExtDialogHost host(*dm, frame);
    AcrlLib lib(host);
    std::string monthDay;
    // AcrlLib is given kLongPolicy and the rule "1 Years", yet it finds the row stored under
    // kStoredPolicy, so the lookup cuts the name the same way the dialog did.
    lib.GetRuleCarryOverMonthDay("", kLongPolicy, "VAC", monthDay, "1 Years");
    EXPECT_EQ(monthDay, "03/15");
}

TEST_F(GlobalCarryOverTest, EditLoadsTheRowAndDeleteRemovesTheCurrentRowAtOnce) {
    // The first row is a "Date" row with 12/31 and 40, the one this test edits.
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", kStoredPolicy)
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 2)
        .Boolean("NEWLogFeature2", true)
        .Text("NEWStrFeature1", "1 Years")
        .Text("NEWStrFeature2", "Date")
        .Text("NEWStrFeature3", "12/31")
        .Number("NEWFltFeature1", 40)
        .Post();
    // The second row, "3 Years" with "Effective Date" and no month and day, is the one the test
    // deletes.
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", kStoredPolicy)
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 2)
        .Boolean("NEWLogFeature2", true)
        .Text("NEWStrFeature1", "3 Years")
        .Text("NEWStrFeature2", "Effective Date")
        .Number("NEWFltFeature1", 80)
        .Post();
    Commit();
    RunWindow([&](TfrmRuleGlobalCarryOver& w) {
        // First makes the "1 Years" row current; with rows in the grid, the double click then
        // opens the edit dialog loaded from that row.
        dm->tblNewFeatures.First();
        responder->AnswerModalAs<TfrmEditRuleGlobalCarryOver>(
            "TfrmEditRuleGlobalCarryOver", [&](auto& d) -> ui::TModalResult {
                EXPECT_EQ(d.ComboBox1->Text().toStdString(), "1 Years");
                EXPECT_EQ(d.ComboBox1->Count(), 2);
                EXPECT_EQ(d.ComboBox2->Text().toStdString(), "Date");
                EXPECT_EQ(d.OvcPictureField1->Text().toStdString(), "12/31");
                EXPECT_EQ(d.Edit1->text().toStdString(), "40");
                ui::SaveScreenshot(d, "TfrmEditRuleGlobalCarryOver");
                // The same checks as the add dialog.
                d.OvcPictureField1->Clear();
                responder->ExpectBox(ui::mrOk).WithText("The date (MM/DD) is not specified.");
                d.btnSave->click();
                // Switching to "Hire Date" disables the date field, so the save stores an empty
                // month and day along with the new value 24.
                d.ComboBox2->SetText("Hire Date");
                d.ComboBox2Change();
                d.Edit1->setText("24");
                d.btnSave->click();
                return ui::mrNone;
            });
        w.grdRows->OnDblClick();
        // Cancel writes nothing.
        responder->AnswerModalAs<TfrmEditRuleGlobalCarryOver>("TfrmEditRuleGlobalCarryOver",
                                                              [&](auto& d) -> ui::TModalResult {
                                                                  d.Edit1->setText("99");
                                                                  d.btnCancel->click();
                                                                  return ui::mrNone;
                                                              });
        // This edit is cancelled after Edit1 is set to 99, so the stored value stays 24.
        w.EditItem->Click();
        dm->tblNewFeatures.Last();
        // No message box is expected here, so DeleteItem removes the current (last) row without
        // asking.
        w.DeleteItem->Click();
    });
    const auto rows = Features(kStoredPolicy, "VAC", 2);
    // Only the edited "1 Years" row remains, with the values saved by the first edit and none from
    // the cancelled one.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].str1, "1 Years");
    EXPECT_EQ(rows[0].str2, "Hire Date");
    EXPECT_EQ(rows[0].str3, "") << "editing to a kind other than Date stores an empty month and day";
    EXPECT_EQ(rows[0].flt1, 24);
}

}  // namespace
}  // namespace accruals::testing
