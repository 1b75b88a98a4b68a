// The global-assign dialog through the modal seam: the refusal without a policy, every employee of the
// working set in its order, employees with a policy losing all balances (also when the policy does not
// change) and, with another policy, their last calculation, employees without one getting it with zero
// balances and the log lines, a refused policy row reported with its status and counted at the end, failing
// zero balances reported after the policy set, an error on an employee with a policy stopping
// the run with that employee's rows untouched, and the order buttons and the range dialog.
#include <QPushButton>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/TfrmAcrlGlobal.h"
#include "accruals/policydialogs/tests/PolicyDialogTest.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals::testing {
namespace {

using Strings = std::vector<std::string>;

class GlobalAssignDialogTest : public PolicyDialogTest {
protected:
    void SetUp() override {
        PolicyDialogTest::SetUp();
        WriteRows();
        host.module.tblEmpMaster.Open();
    }
    ui::TModalResult Run(const std::function<void(TfrmAcrlGlobal&)>& work) {
        responder.AnswerModalAs<TfrmAcrlGlobal>("TfrmAcrlGlobal", [&](TfrmAcrlGlobal& dlg) {
            work(dlg);
            return ui::mrNone;
        });
        return ui::Create<TfrmAcrlGlobal>(services, AddMissingBalances())->ShowModal();
    }
    static void Assign(TfrmAcrlGlobal& dlg, const std::string& policy) {
        dlg.cmbPolicy->SetText(QString::fromStdString(policy));
        dlg.btnAssign->click();
    }
    static Strings Policies() { return Rows("ACCRUAL_EMP_POLICY", {"EmpNo", "POLPolicyName"}); }
    static Strings Balances() { return Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode"}); }
};

TEST_F(GlobalAssignDialogTest, EveryEmployeeGetsThePolicyAndThoseWhoHadOneLoseTheirBalances) {
    Run([&](TfrmAcrlGlobal& dlg) {
        EXPECT_EQ(dlg.Caption(), "Global Assign");
        EXPECT_EQ(dlg.grdEmployees->VisibleRowCount(), 3);
        EXPECT_EQ(dlg.grdEmployees->CellText(0, 1).toStdString(), "Smith");
        responder.ExpectBox(ui::mrOk)
            .WithText("You must select a policy before it can be assigned.")
            .WithType(ui::mtWarning);
        dlg.btnAssign->click();
        EXPECT_TRUE(addMissingCalls.empty());
        ui::SaveScreenshot(dlg, "TfrmAcrlGlobal");

        // HOURLY again for E1, who has it: all balances go all the same, and no log line.
        responder.ExpectBox(ui::mrOk).WithText("Assignments completed.").WithType(ui::mtInformation);
        Assign(dlg, kHourly);
    });
    EXPECT_EQ(Policies(), (Strings{"E1|HOURLY", "E2|HOURLY", "E3|HOURLY"}));
    EXPECT_EQ(Balances(), Strings{"E3|VAC"}) << "E3 had NO POLICY: its balance stays";
    EXPECT_EQ(addMissingCalls, (Strings{"E2:HOURLY", "E3:HOURLY"}));
    EXPECT_EQ(Log(),
              (Strings{"I38000 #E2 accrual policy set to <HOURLY>", "I38000 #E3 accrual policy set to <HOURLY>"}));
}

// The last calculation goes with a change of policy (the next run walks the new one from its start), and
// stays when the policy does.
TEST_F(GlobalAssignDialogTest, OnlyAnotherPolicyRemovesTheLastCalculation) {
    for (const char* policy : {kHourly, kSalaried})
        Run([&](TfrmAcrlGlobal& dlg) {
            responder.ExpectBox(ui::mrOk).WithText("Assignments completed.");
            Assign(dlg, policy);
            EXPECT_EQ(Rows("ACCRUAL_PREVIOUS", {"EmpNo"}), std::string(policy) == kHourly ? Strings{"E1"} : Strings{})
                << policy;
        });
}

// The policy rows are stored; the zero balances after them fail: the policies count as set.
TEST_F(GlobalAssignDialogTest, FailingZeroBalancesAreReportedAfterThePolicySetAndTheRunGoesOn) {
    addMissingFails = true;
    Run([&](TfrmAcrlGlobal& dlg) {
        responder.ExpectBox(ui::mrOk).WithText("There was an unexpected error performing the policy add.\nbalances");
        responder.ExpectBox(ui::mrOk).WithText("There was an unexpected error performing the policy add.\nbalances");
        responder.ExpectBox(ui::mrOk).WithText("Assignments completed.").WithType(ui::mtInformation);
        Assign(dlg, kSalaried);
    });
    EXPECT_EQ(Policies(), (Strings{"E1|SALARIED", "E2|SALARIED", "E3|SALARIED"}));
    EXPECT_EQ(Log(),
              (Strings{"I38000 #E2 accrual policy set to <SALARIED>", "E38000 Global assign error on employee: E2",
                       "I38000 #E3 accrual policy set to <SALARIED>", "E38000 Global assign error on employee: E3"}));
}

// The policy row of E2 (who has none) refused by the engine: the box gives the engine's status and text (and,
// for a commit whose outcome is unknown, that the policy may have been set), no line says E2's policy was set,
// the run goes on with E3 and its end counts E2.
class GlobalAssignRefusedTest : public GlobalAssignDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(GlobalAssignRefusedTest, ARefusedPolicyWriteIsNotLoggedAsSetAndTheEndCountsIt) {
    const int status = GetParam();
    db::TtbTable& policyRow = host.module.tblEmpPolicy;
    policyRow.Open();
    policyRow.BeforePost = [status](db::TtbTable& t) {
        if (t.FieldByName("EmpNo")->AsString() == "E2") throw db::EBtrieveError(status);
    };
    Run([&](TfrmAcrlGlobal& dlg) {
        responder.ExpectBox(ui::mrOk).WithText(RefusedPolicyAddBox(status));
        responder.ExpectBox(ui::mrOk)
            .WithText("Assignments completed.\r\n1 employee was not assigned.")
            .WithType(ui::mtWarning);
        Assign(dlg, kSalaried);
    });
    EXPECT_EQ(Policies(), (Strings{"E1|SALARIED", "E3|SALARIED"}));
    EXPECT_EQ(addMissingCalls, Strings{"E3:SALARIED"});
    EXPECT_EQ(Log(),
              (Strings{"E38000 Global assign error on employee: E2", "I38000 #E3 accrual policy set to <SALARIED>"}));
}

INSTANTIATE_TEST_SUITE_P(Statuses, GlobalAssignRefusedTest, ::testing::Values(80, 38));

TEST_F(GlobalAssignDialogTest, AnErrorOnAnEmployeeWithAPolicyStopsTheRun) {
    const Strings balances = Balances();
    db::TtbTable& details = host.module.tblAcrlDet;
    details.Open();
    details.BeforeDelete = [](db::TtbTable&) { throw rtl::Exception("Disk full"); };
    Run([&](TfrmAcrlGlobal& dlg) {
        responder.ExpectBox(ui::mrOk).WithText("Disk full.");
        Assign(dlg, kSalaried);
    });
    EXPECT_EQ(Policies(), (Strings{"E1|HOURLY", "E3|NO POLICY"})) << "E1's change rolled back, E2 and E3 left";
    EXPECT_EQ(Balances(), balances);
    EXPECT_EQ(Rows("ACCRUAL_PREVIOUS", {"EmpNo"}), Strings{"E1"}) << "E1's last calculation comes back too";
    EXPECT_TRUE(Log().empty());
}

TEST_F(GlobalAssignDialogTest, OrderButtonsAndTheRangeDialog) {
    Run([&](TfrmAcrlGlobal& dlg) {
        dlg.btnLastName->click();
        EXPECT_EQ(host.module.tblEmpMaster.IndexName(), "3 - LstName");
        EXPECT_EQ(dlg.grdEmployees->CellText(0, 0).toStdString(), "E3") << "Brown first";
        dlg.btnFirstName->click();
        EXPECT_EQ(dlg.grdEmployees->CellText(0, 0).toStdString(), "E1") << "Anna first";
        dlg.btnEmpNo->click();
        EXPECT_EQ(host.module.tblEmpMaster.IndexName(), "0 - EmpNo");
        responder.AnswerModal("TFRange", ui::mrCancel);
        dlg.btnPickEmployee->click();
    });
    ASSERT_EQ(responder.Modals().size(), 2u);
    EXPECT_EQ(responder.Modals()[0].ClassName, "TFRange");
}

}  // namespace
}  // namespace accruals::testing
