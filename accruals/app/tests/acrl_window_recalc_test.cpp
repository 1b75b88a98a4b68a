// The calculation window and the dialogs after it in the same program, as a user drives them: "&Recalculate"
// on the demo installation (12 employees, a year of hours, the three demo policies), then "Change P&olicy" for
// employees of the policies the calculation went through last. The dialog asks only about the pay codes the
// new policy lacks, whatever the window left on the tables it shares with the dialog, and the balances of the
// other pay codes stay.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/policydialogs/TfrmChangePolicy.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/ComboBox.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

using Balances = std::map<std::string, std::string>;  // pay code -> hours

Balances BalancesOf(const std::string& empNo) {
    Balances balances;
    for (auto& row : Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"}))
        if (row["EmpNo"] == empNo) balances[row["ADETPaycode"]] = row["ADETHours"];
    return balances;
}

std::string PolicyOf(const std::string& empNo) {
    for (auto& row : Rows("ACCRUAL_EMP_POLICY", {"EmpNo", "POLPolicyName"}))
        if (row["EmpNo"] == empNo) return row["POLPolicyName"];
    return "";
}

std::string LostHoursQuestion(const std::string& payCode) {
    return "This employee has accrued hours under the paycode " + payCode +
           " which does not exist in the new policy.  If you change the employee's policy the accrued hours in this "
           "paycode will be lost.\r\nDo you still want to change the employee's policy?";
}

class WindowRecalcTest : public testsupport::RootTest {
protected:
    // The program on a demo installation, started from the suite menu: created, shown as the main window,
    // activated.
    void SetUp() override {
        {
            fixture::InstallationOptions options;
            options.loginUser = fixture::kDemoAdmin;
            fixture::Installation installation(options);
            fixture::WriteDemoData(installation, {12, 365});
        }
        ui::Application().SetCommandLine({"VM8800", "P"});
        program = std::make_unique<AccrualProgram>();
        frame = ui::Create<TfrmAccruals>(*program);
        frame->ShowAsMainForm();
    }
    void TearDown() override {
        frame.reset();
        program.reset();
        ui::Application().OnActivate = nullptr;
        ui::Application().OnException = nullptr;
        ui::Application().SetCommandLine({});
    }

    // "&Recalculate": the window's "&OK" ("Update accruals to &Today"), its closing box, "Close".
    void Recalculate() {
        responder.AnswerModalAs<TfrmAcrlCalc>("TfrmAcrlCalc", [this](TfrmAcrlCalc& window) {
            responder.ExpectBox(ui::mrOk);
            window.btnGo->click();
            EXPECT_FALSE(window.btnClose->isHidden());
            return ui::mrOk;
        });
        ASSERT_TRUE(frame->btnRecalculate->isEnabled());
        frame->btnRecalculate->click();
        ASSERT_FALSE(responder.Boxes().empty());
        EXPECT_EQ(responder.Boxes().back().Box.Text.rfind("Finished accrual calculations.", 0), 0u)
            << responder.Boxes().back().Box.Text;
    }

    // "Change P&olicy" for the employee, the policy chosen in the dialog and "OK".
    void ChangePolicy(const std::string& empNo, const std::string& policy) {
        program->dm.tblEmpMaster.SetIndexName("0 - EmpNo");
        ASSERT_TRUE(program->dm.tblEmpMaster.FindKey({empNo}));
        responder.AnswerModalAs<TfrmChangePolicy>("TfrmChangePolicy", [policy](TfrmChangePolicy& dialog) {
            dialog.cmbPolicy->SetText(QString::fromStdString(policy));
            dialog.cmbPolicyChange();
            dialog.btnOK->click();
            return ui::mrNone;
        });
        frame->btnChangePolicy->click();
        EXPECT_EQ(responder.PendingBoxes(), 0u) << "a question expected was not asked";
    }

    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 12) + 0.4};  // the day after the demo's last day
    rtl::ClockOverride clockOverride{clock};
    ui::TGTestResponder responder;
    std::unique_ptr<AccrualProgram> program;
    ui::FormPtr<TfrmAccruals> frame;
};

TEST_F(WindowRecalcTest, AfterARecalculationTheChangeOfPolicyAsksOnlyAboutThePayCodesTheNewPolicyLacks) {
    Recalculate();

    // The activation after the window rebuilt the policy tree: every stored pay code of every policy.
    std::set<std::string> stored, listed;
    for (auto& row : Rows("ACCRUAL_PAYCODES", {"POLPolicyName", "PAYPaycode"}))
        stored.insert(row["POLPolicyName"] + "/" + row["PAYPaycode"]);
    for (int i = 0; i < frame->tvPolicies->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = frame->tvPolicies->topLevelItem(i);
        for (int j = 0; j < node->childCount(); ++j)
            listed.insert(node->text(0).toStdString() + "/" + node->child(j)->text(0).toStdString());
    }
    EXPECT_EQ(listed, stored);

    // An hourly employee moved to the salaried policy: sick leave, which that policy lacks, is asked about and
    // given up; vacation, which it has, is not asked about and keeps its hours.
    const std::string moved = "0000001010";
    ASSERT_EQ(PolicyOf(moved), fixture::kPolicyHourly);
    const Balances before = BalancesOf(moved);
    ASSERT_EQ(before.count("VAC"), 1u);
    ASSERT_EQ(before.count("SIC"), 1u);
    responder.ExpectBox(ui::mrYes).WithText(LostHoursQuestion("SIC"));
    ChangePolicy(moved, fixture::kPolicySalaried);
    EXPECT_EQ(PolicyOf(moved), fixture::kPolicySalaried);
    Balances kept = before;
    kept.erase("SIC");
    EXPECT_EQ(BalancesOf(moved), kept);

    // An employee "changed" to its own policy: nothing is asked and every balance stays.
    const std::string same = "0000001002";
    const std::string policy = PolicyOf(same);
    ASSERT_FALSE(policy.empty());
    const Balances own = BalancesOf(same);
    ASSERT_FALSE(own.empty());
    responder.ExpectBox(ui::mrOk).WithText("This is your current policy");
    ChangePolicy(same, policy);
    EXPECT_EQ(BalancesOf(same), own);
}

}  // namespace
}  // namespace accruals::testing
