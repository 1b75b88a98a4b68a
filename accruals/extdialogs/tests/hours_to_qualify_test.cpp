// The hours-to-qualify window and its add and edit dialogs, driven through the modal seam: the "ALL" value
// against the rule rows, the confirmation that removes the rows of the other way (and what "No" leaves:
// Save then edits the pay code's first type-3 row, whichever rule it names), the dialogs' checks with their
// texts and the rows written; screenshots.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "accruals/extdialogs/TfrmAcrlHoursToQualify.h"
#include "accruals/extdialogs/TfrmAddHoursToQualify.h"
#include "accruals/extdialogs/TfrmEditHoursToQualify.h"
#include "accruals/extdialogs/tests/ExtDialogTest.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals::testing {
namespace {

using fixture::kPolicySalaried;
constexpr const char* kRemoveQuestion = "The system is going to remove your sub Rules ?";

class HoursToQualifyTest : public ExtDialogTest {
protected:
    void SetUp() override {
        ExtDialogTest::SetUp();
        Install();
        SelectPayCode(kPolicySalaried, "VAC");  // the demo keeps an "ALL" row of 80 hours
    }
    void RunWindow(const std::function<void(TfrmAcrlHoursToQualify&)>& work) {
        responder->AnswerModalAs<TfrmAcrlHoursToQualify>("TfrmAcrlHoursToQualify", [&](TfrmAcrlHoursToQualify& w) {
            work(w);
            w.btnCancel->click();
            return ui::mrNone;
        });
        ui::Create<TfrmAcrlHoursToQualify>(*dm, frame)->ShowModal();
    }
    void AddRule(TfrmAcrlHoursToQualify& w, const char* rule, const char* hours) {
        responder->AnswerModalAs<TfrmAddHoursToQualify>("TfrmAddHoursToQualify",
                                                        [=](TfrmAddHoursToQualify& d) -> ui::TModalResult {
                                                            d.ComboBox1->SetText(rule);
                                                            d.edtHoursToCompute->setText(hours);
                                                            d.btnSave->click();
                                                            return ui::mrNone;
                                                        });
        w.AddItem->Click();
    }
    std::vector<std::pair<std::string, double>> Rows() {
        std::vector<std::pair<std::string, double>> rows;
        for (const FeatureRow& r : Features(kPolicySalaried, "VAC", 3)) rows.emplace_back(r.str4, r.flt2);
        return rows;
    }
};
using Rows_t = std::vector<std::pair<std::string, double>>;

TEST_F(HoursToQualifyTest, ClearingTheAllValueRemovesEveryRowThenRuleRowsAreAddedAndEdited) {
    struct Case {
        const char* rule;
        const char* hours;
        const char* message;
    };
    const Case cases[] = {
        {"", "100", "You have to choice the rule Identificator."},
        {"3 Months", "", "You have to enter Applied Hours to qualify value."},
        {"3 Months", "many", "'many' is not a valid floating point value."},
    };
    RunWindow([&](TfrmAcrlHoursToQualify& w) {
        EXPECT_TRUE(w.chkType->isChecked());
        EXPECT_EQ(w.edtHoursToCompute->text().toStdString(), "80");
        EXPECT_TRUE(w.btnSave->isEnabled());
        EXPECT_FALSE(w.grdRows->isEnabled());
        ui::SaveScreenshot(w, "TfrmAcrlHoursToQualify_all");

        // Cleared while the "ALL" row is current: Yes removes every type-3 row of the pay code.
        responder->ExpectBox(ui::mrYes).WithText(kRemoveQuestion).WithType(ui::mtConfirmation);
        w.chkType->click();
        EXPECT_TRUE(Rows().empty());
        EXPECT_FALSE(w.btnSave->isEnabled());
        EXPECT_TRUE(w.grdRows->isEnabled());
        EXPECT_TRUE(w.edtHoursToCompute->text().isEmpty());

        responder->AnswerModalAs<TfrmAddHoursToQualify>("TfrmAddHoursToQualify", [&](TfrmAddHoursToQualify& d) {
            EXPECT_EQ(d.ComboBox1->Count(), 2);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.message);
                d.ComboBox1->SetText(c.rule);
                d.edtHoursToCompute->setText(c.hours);
                responder->ExpectBox(ui::mrOk).WithText(c.message);
                d.btnSave->click();
            }
            EXPECT_TRUE(Rows().empty());
            d.edtHoursToCompute->setText("100");
            ui::SaveScreenshot(d, "TfrmAddHoursToQualify");
            d.btnSave->click();
            return ui::mrNone;
        });
        w.grdRows->OnDblClick();
        AddRule(w, "5 Years", "200");
        AddRule(w, "7 Weeks", "300");  // typed, not one of the list
        EXPECT_FALSE(w.chkType->isChecked());

        dm->tblNewFeatures.First();
        dm->tblNewFeatures.Next();
        responder->AnswerModalAs<TfrmEditHoursToQualify>("TfrmEditHoursToQualify", [&](TfrmEditHoursToQualify& d) {
            EXPECT_EQ(d.ComboBox1->Text().toStdString(), "5 Years");
            EXPECT_EQ(d.edtHoursToCompute->text().toStdString(), "200");
            EXPECT_EQ(d.ComboBox1->Count(), 2);
            d.edtHoursToCompute->clear();
            responder->ExpectBox(ui::mrOk).WithText("You have to enter Applied Hours to qualify value.");
            d.btnSave->click();
            d.edtHoursToCompute->setText("250.5");
            ui::SaveScreenshot(d, "TfrmEditHoursToQualify");
            d.btnSave->click();
            return ui::mrNone;
        });
        w.grdRows->OnDblClick();
        ui::SaveScreenshot(w, "TfrmAcrlHoursToQualify_rules");
    });
    EXPECT_EQ(Rows(), (Rows_t{{"3 Months", 100}, {"5 Years", 250.5}, {"7 Weeks", 300}}));
    for (const FeatureRow& r : Features(kPolicySalaried, "VAC", 3)) EXPECT_FALSE(r.log3);
}

// "No" keeps the rule rows with the box ticked; Save then writes the value into the pay code's first
// type-3 row, a rule row, and flags it as if it were the "ALL" row.
TEST_F(HoursToQualifyTest, AnsweringNoKeepsRuleRowsAndSaveEditsTheFirstOfThem) {
    RunWindow([&](TfrmAcrlHoursToQualify& w) {
        responder->ExpectBox(ui::mrYes).WithText(kRemoveQuestion);
        w.chkType->click();
        AddRule(w, "3 Months", "100");
        AddRule(w, "5 Years", "200");
        dm->tblNewFeatures.Last();

        responder->ExpectBox(ui::mrNo).WithText(kRemoveQuestion);
        w.chkType->click();
        EXPECT_TRUE(w.chkType->isChecked());
        EXPECT_TRUE(w.btnSave->isEnabled());
        EXPECT_EQ(Rows().size(), 2u);
        w.edtHoursToCompute->setText("40");
        w.btnSave->click();
    });
    const auto rows = Features(kPolicySalaried, "VAC", 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].str4, "3 Months");
    EXPECT_EQ(rows[0].flt2, 40);
    EXPECT_TRUE(rows[0].log3);
    EXPECT_EQ(rows[1].str4, "5 Years");
    EXPECT_EQ(rows[1].flt2, 200);
    EXPECT_FALSE(rows[1].log3);
}

TEST_F(HoursToQualifyTest, TickingWithRuleRowsAndYesRemovesThemAndSaveInsertsTheAllRow) {
    RunWindow([&](TfrmAcrlHoursToQualify& w) {
        responder->ExpectBox(ui::mrYes).WithText(kRemoveQuestion);
        w.chkType->click();
        AddRule(w, "3 Months", "100");
        AddRule(w, "5 Years", "200");
        AddRule(w, "7 Weeks", "300");
        dm->tblNewFeatures.First();
        responder->ExpectBox(ui::mrYes).WithText(kRemoveQuestion);
        w.chkType->click();
        EXPECT_TRUE(Rows().empty());
        // A refused save: the error box's closing reads the rows back, and without an "ALL" row the box is
        // cleared again.
        for (const auto& [text, message] : {std::pair{"", "You have to enter Applied Hours to qualify value."},
                                            std::pair{"x", "'x' is not a valid floating point value."}}) {
            w.edtHoursToCompute->setText(text);
            responder->ExpectBox(ui::mrOk).WithText(message);
            w.btnSave->click();
            EXPECT_FALSE(w.chkType->isChecked());
            EXPECT_TRUE(Rows().empty());
            w.chkType->click();  // no current row: nothing asked
        }
        w.edtHoursToCompute->setText("60");
        w.btnSave->click();
    });
    const auto rows = Features(kPolicySalaried, "VAC", 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].str4, "ALL");
    EXPECT_EQ(rows[0].flt2, 60);
    EXPECT_TRUE(rows[0].log3);
}

}  // namespace
}  // namespace accruals::testing
