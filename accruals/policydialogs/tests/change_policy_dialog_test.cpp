// The change-policy dialog through the modal seam: the employee shown, the policy list, OK's enabling, the
// first policy of an employee without one, the replacement with one question per balance the new policy
// lacks (Yes deletes and records the balance given up, No changes nothing), another policy removing the last
// calculation, the same policy again, "NO POLICY" removing the previous calculation and the history too (also
// for an employee never calculated), the rollback of the whole change when a write fails, and a refused first
// policy reported with its status and not logged as set.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/TfrmChangePolicy.h"
#include "accruals/policydialogs/tests/PolicyDialogTest.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"

namespace accruals::testing {
namespace {

using Strings = std::vector<std::string>;

std::string Question(const std::string& payCode) {
    return "This employee has accrued hours under the paycode " + payCode +
           " which does not exist in the new policy.  If you change the employee's policy the accrued hours in this "
           "paycode will be lost.\r\nDo you still want to change the employee's policy?";
}

class ChangePolicyDialogTest : public PolicyDialogTest {
protected:
    void SetUp() override {
        PolicyDialogTest::SetUp();
        WriteRows([this] {
            // E4: a policy and balances, never calculated (no previous-calculation row), with history.
            Table("ACCRUAL_EMP").Text("EmpNo", "E4").Text("LstName", "Green").Text("FstName", "Dan").Post();
            Table("ACCRUAL_EMP_POLICY").Text("EmpNo", "E4").Text("POLPolicyName", kHourly).Post();
            Table("ACCRUAL_DETAIL").Text("EmpNo", "E4").Text("ADETPaycode", "VAC").Number("ADETHours", 2).Post();
            AddHistory("E4", Day(2024, 6, 2), "VAC");
        });
        host.module.tblAcrlDet.Open();
        // The main window's balance filter shows only VAC: the change looks at every balance all the same.
        host.module.tblAcrlDet.SetFilter("(ADETPayCode = 'VAC')");
        host.module.tblAcrlDet.SetFiltered(true);
    }
    // Opens the dialog on the employee, chooses the policy and presses OK.
    ui::TModalResult Change(const std::string& empNo, const std::string& policy,
                            const std::function<void(TfrmChangePolicy&)>& look = {}) {
        SelectEmployee(empNo);
        responder.AnswerModalAs<TfrmChangePolicy>("TfrmChangePolicy", [&](TfrmChangePolicy& dlg) {
            if (look) look(dlg);
            dlg.cmbPolicy->SetText(QString::fromStdString(policy));
            dlg.cmbPolicyChange();
            dlg.btnOK->click();
            return ui::mrNone;
        });
        return ui::Create<TfrmChangePolicy>(services, AddMissingBalances())->ShowModal();
    }
    static Strings Policies() { return Rows("ACCRUAL_EMP_POLICY", {"EmpNo", "POLPolicyName"}); }
    static Strings Balances() { return Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode"}); }
    static Strings Previous() { return Rows("ACCRUAL_PREVIOUS", {"EmpNo"}); }
    static Strings History() { return Rows("ACCRUAL_HISTORY", {"EmpNo", "HISTPayCode"}); }
    // The employee's history rows in the order the history lists them: "date|code|user|comment|old|new".
    static Strings HistoryOf(const std::string& empNo) {
        Strings rows;
        for (const std::string& row : Rows("ACCRUAL_HISTORY",
                                           {"EmpNo", "HISTDate", "HISTPayCode", "HISTUser", "HISTComments",
                                            "HISTOldHoursAwarded", "HISTNewHoursAwarded"},
                                           " 2 - EmpNo+HISTDate+HISTPayCode"))
            if (row.rfind(empNo + "|", 0) == 0) rows.push_back(row.substr(empNo.size() + 1));
        return rows;
    }
    struct Snapshot {
        Strings policies, balances, previous, history;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Take() { return {Policies(), Balances(), Previous(), History()}; }
};

TEST_F(ChangePolicyDialogTest, AnEmployeeWithoutPolicyGetsTheNewOneAndZeroBalances) {
    EXPECT_EQ(Change("E2", kSalaried,
                     [&](TfrmChangePolicy& dlg) {
                         EXPECT_EQ(dlg.Caption(), "Change Employee Policy");
                         EXPECT_EQ(dlg.edtLastName->text().toStdString(), "Jones");
                         EXPECT_EQ(dlg.edtFirstName->text().toStdString(), "Bob");
                         EXPECT_EQ(dlg.edtCurrentPolicy->text().toStdString(), "");
                         EXPECT_FALSE(dlg.lblCurrentPolicy->isEnabled());
                         EXPECT_FALSE(dlg.edtCurrentPolicy->isEnabled());
                         Strings items;
                         for (int i = 0; i < dlg.cmbPolicy->Count(); ++i)
                             items.push_back(dlg.cmbPolicy->Items(i).toStdString());
                         EXPECT_EQ(items, (Strings{"HOURLY", "SALARIED", "NO POLICY"}));
                         EXPECT_FALSE(dlg.btnOK->isEnabled()) << "no policy chosen yet";
                     }),
              ui::mrOk);
    EXPECT_EQ(Policies(), (Strings{"E1|HOURLY", "E2|SALARIED", "E3|NO POLICY", "E4|HOURLY"}));
    EXPECT_EQ(addMissingCalls, Strings{"E2:SALARIED"});
    EXPECT_EQ(Log(), Strings{"I38000 #E2 accrual policy set to <SALARIED>"});

    // "NO POLICY" counts as no policy: E3 gets the new one the same way; the policy row is stored, so a failing
    // balance step is reported with its error and the policy logged as set all the same.
    addMissingFails = true;
    responder.ExpectBox(ui::mrOk).WithText("There was an unexpected error performing the policy add.\nbalances");
    EXPECT_EQ(Change("E3", kHourly), ui::mrOk);
    EXPECT_EQ(Policies()[2], "E3|HOURLY");
    EXPECT_EQ(Log().back(), "I38000 #E3 accrual policy set to <HOURLY>");
}

TEST_F(ChangePolicyDialogTest, BalancesTheNewPolicyLacksAreGivenUpOnlyAfterYes) {
    const Snapshot before = Take();
    // E1 has PER, SIC and VAC; SALARIED has PER and VAC. No: nothing changes, and the dialog closes.
    responder.ExpectBox(ui::mrNo)
        .WithText(Question("SIC"))
        .WithType(ui::mtConfirmation)
        .WithButtons({ui::mrYes, ui::mrNo});
    EXPECT_EQ(Change("E1", kSalaried,
                     [&](TfrmChangePolicy& dlg) {
                         EXPECT_EQ(dlg.edtCurrentPolicy->text().toStdString(), kHourly);
                         EXPECT_TRUE(dlg.lblCurrentPolicy->isEnabled());
                         ui::SaveScreenshot(dlg, "TfrmChangePolicy");
                     }),
              ui::mrOk);
    EXPECT_TRUE(Take() == before);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(host.module.tblAcrlDet.Filter(), "(ADETPayCode = 'VAC')") << "the balance filter comes back";

    const int beeps = ui::Application().BeepCount();
    responder.ExpectBox(ui::mrYes).WithText(Question("SIC"));
    EXPECT_EQ(Change("E1", kSalaried), ui::mrOk);
    EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
    EXPECT_EQ(Balances(), (Strings{"E1|PER", "E1|VAC", "E3|VAC", "E4|VAC"}));
    EXPECT_EQ(Policies()[0], "E1|SALARIED");
    EXPECT_EQ(Previous(), Strings{}) << "the next run walks every pay code of the new policy from its start";
    // The balance given up is set to 0 on the day of the change, as a hand edit: the history ends on it.
    EXPECT_EQ(HistoryOf("E1"), (Strings{"5/1/2024|VAC|SYSADD|Accrued hours added by system.||",
                                        "6/1/2024|SIC|SYSADD|Accrued hours added by system.||",
                                        "6/15/2024|SIC|USEREDIT|Removed with policy change to SALARIED *.|8.00|0"}));
    EXPECT_EQ(Log(), Strings{"I39000 #E1 policy changed from <HOURLY> to <SALARIED>."});
    EXPECT_TRUE(addMissingCalls.empty()) << "no balance rows are created on this path";

    // A policy whose pay codes cover every balance: no question, nothing deleted.
    Table("ACCRUAL_PAYCODES").Text("POLPolicyName", kHourly).Text("PAYPaycode", "PER").Post();
    Commit();
    EXPECT_EQ(Change("E1", kHourly), ui::mrOk);
    EXPECT_EQ(Balances().size(), 4u);
    EXPECT_EQ(Log().back(), "I39000 #E1 policy changed from <SALARIED> to <HOURLY>.");
}

TEST_F(ChangePolicyDialogTest, TheCurrentPolicyAgainIsAReplacement) {
    responder.ExpectBox(ui::mrOk).WithText("This is your current policy").WithType(ui::mtInformation);
    responder.ExpectBox(ui::mrYes).WithText(Question("PER"));
    EXPECT_EQ(Change("E1", kHourly), ui::mrOk);
    EXPECT_EQ(Balances(), (Strings{"E1|SIC", "E1|VAC", "E3|VAC", "E4|VAC"}));
    EXPECT_EQ(HistoryOf("E1").back(), "6/15/2024|PER|USEREDIT|Removed with policy change to HOURLY *.|8.00|0");
    EXPECT_EQ(Previous(), Strings{"E1"}) << "the policy stays: so does the last calculation";
    EXPECT_EQ(Log(), Strings{"I39000 #E1 policy changed from <HOURLY> to <HOURLY>."});
}

TEST_F(ChangePolicyDialogTest, NoPolicyRemovesBalancesPreviousCalculationAndHistory) {
    for (const char* code : {"PER", "SIC", "VAC"}) responder.ExpectBox(ui::mrYes).WithText(Question(code));
    EXPECT_EQ(Change("E1", "NO POLICY"), ui::mrOk);
    EXPECT_EQ(Balances(), (Strings{"E3|VAC", "E4|VAC"}));
    EXPECT_TRUE(Previous().empty());
    EXPECT_EQ(History(), (Strings{"E3|VAC", "E4|VAC"}));
    EXPECT_EQ(Policies()[0], "E1|NO POLICY");
    EXPECT_EQ(Log(), Strings{"I39000 #E1 policy changed from <HOURLY> to <NO POLICY>."});

    // An employee never calculated has no previous-calculation row: nothing to delete there, and the change
    // goes through.
    responder.ExpectBox(ui::mrYes).WithText(Question("VAC"));
    EXPECT_EQ(Change("E4", "NO POLICY"), ui::mrOk);
    EXPECT_EQ(Balances(), Strings{"E3|VAC"});
    EXPECT_EQ(History(), Strings{"E3|VAC"});
    EXPECT_EQ(Policies()[2], "E4|NO POLICY");
    EXPECT_EQ(Log().back(), "I39000 #E4 policy changed from <HOURLY> to <NO POLICY>.");
}

TEST_F(ChangePolicyDialogTest, AFailingWriteRollsTheWholeChangeBack) {
    const Snapshot before = Take();
    db::TtbTable& policyRow = host.module.tblEmpPolicy;
    policyRow.Open();
    policyRow.BeforePost = [](db::TtbTable&) { throw rtl::Exception("Disk full"); };
    for (const char* code : {"PER", "SIC", "VAC"}) responder.ExpectBox(ui::mrYes).WithText(Question(code));
    responder.ExpectBox(ui::mrOk).WithText("There was an unexpected error changing the policy.");
    EXPECT_EQ(Change("E1", "NO POLICY"), ui::mrOk);
    EXPECT_TRUE(Take() == before) << "balances, previous calculation, history and policy as they were";
    // Another policy: the balance given up, its history row and the last calculation as they were too.
    responder.ExpectBox(ui::mrYes).WithText(Question("SIC"));
    responder.ExpectBox(ui::mrOk).WithText("There was an unexpected error changing the policy.");
    EXPECT_EQ(Change("E1", kSalaried), ui::mrOk);
    EXPECT_TRUE(Take() == before);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(host.module.tblEmpPolicy.FieldByName("POLPolicyName")->AsString(), kHourly);
}

// The policy row of E2 (who has none) refused by the engine, the policy chosen and OK clicked as a user does:
// the box gives the engine's status and text (and, for a commit whose outcome is unknown, that the policy may
// have been set), no line says E2's policy was set, and no zero balances follow.
class ChangePolicyRefusedTest : public ChangePolicyDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChangePolicyRefusedTest, ARefusedFirstPolicyIsNotLoggedAsSet) {
    const int status = GetParam();
    const Strings policies = Policies();
    db::TtbTable& policyRow = host.module.tblEmpPolicy;
    policyRow.Open();
    policyRow.BeforePost = [status](db::TtbTable&) { throw db::EBtrieveError(status); };
    responder.ExpectBox(ui::mrOk).WithText(RefusedPolicyAddBox(status));
    SelectEmployee("E2");
    responder.AnswerModalAs<TfrmChangePolicy>("TfrmChangePolicy", [&](TfrmChangePolicy& dlg) {
        QTest::keyClicks(dlg.cmbPolicy, "S");
        EXPECT_EQ(dlg.cmbPolicy->Text().toStdString(), kSalaried);
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        return ui::mrNone;
    });
    EXPECT_EQ(ui::Create<TfrmChangePolicy>(services, AddMissingBalances())->ShowModal(), ui::mrOk);
    EXPECT_EQ(Policies(), policies);
    EXPECT_TRUE(addMissingCalls.empty());
    EXPECT_TRUE(Log().empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, ChangePolicyRefusedTest, ::testing::Values(80, 38));

}  // namespace
}  // namespace accruals::testing
