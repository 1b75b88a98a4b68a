// The accrual manager as a whole on a demo installation: the program's objects, its main window with every
// page, started, shown and activated as the program does it, with the dialogs answered through the modal
// seam. Each test crosses from one part of the window to another: start-up into the pages, the employee
// page into the calculation driver and back into the balance grid, the policy page into its dialogs and
// back into the rule panel, and every activation that follows a dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <set>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TPasswordDlg.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/TfrmChecksettings.h"
#include "accruals/app/TfrmEmpHist.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/app/tests/PolicyMaintenanceOpening.h"
#include "accruals/engine/AcrlOptions.h"
#include "accruals/policydialogs/RuleFieldsPanel.h"
#include "accruals/policydialogs/TfrmAddRule.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/ServerClient.h"
#include "platform/testing/ServerProxy.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

class AccrualManagerTest : public testsupport::RootTest {
protected:
    void TearDown() override {
        frame.reset();
        program.reset();
        ui::Application().OnActivate = nullptr;
        ui::Application().OnException = nullptr;
        ui::Application().SetUnattended(false);
        ui::Application().SetCommandLine({});
    }

    // A demo installation (24 employees, 60 days of hours up to the demo's last day) for the given login.
    static void Install(const std::string& login) {
        fixture::InstallationOptions options;
        options.loginUser = login;
        fixture::Installation installation(options);
        fixture::WriteDemoData(installation, {24, 60});
    }

    // The program started from the suite menu: created, shown as the main window, activated.
    void Start() {
        ui::Application().SetCommandLine({"VM8800", "P"});
        program = std::make_unique<AccrualProgram>();
        frame = ui::Create<TfrmAccruals>(*program);
        frame->ShowAsMainForm();
    }

    // The balances of an employee as stored, pay code -> hours.
    static std::map<std::string, std::string> StoredBalances(const std::string& empNo) {
        std::map<std::string, std::string> balances;
        for (auto& row : Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"}))
            if (row["EmpNo"] == empNo) balances[row["ADETPaycode"]] = row["ADETHours"];
        return balances;
    }
    // The balances the employee page's grid shows for its current employee, as it draws them.
    std::map<std::string, std::string> ShownBalances() {
        ui::TDBGrid& grid = *frame->grdBalances;
        EXPECT_EQ(grid.DataSet(), &program->dm.tblAcrlDet);
        std::map<std::string, std::string> shown;
        for (int row = 0; row < grid.VisibleRowCount(); ++row)
            shown[grid.CellText(row, 0).toStdString()] = grid.CellText(row, 1).toStdString();
        return shown;
    }
    std::string CurrentEmployee() { return program->dm.tblEmpMaster.FieldByName("EmpNo")->AsString(); }

    QTreeWidgetItem* PayCodeNode(const std::string& policy, const std::string& payCode) {
        for (int i = 0; i < frame->tvPolicies->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = frame->tvPolicies->topLevelItem(i);
            if (node->text(0).toStdString() != policy) continue;
            for (int j = 0; j < node->childCount(); ++j)
                if (node->child(j)->text(0).toStdString() == payCode) return node->child(j);
        }
        return nullptr;
    }
    static std::vector<std::string> Items(const ui::CheckListBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
        return items;
    }

    // "&Policy Maintenance" with the administrator password, then the pay code's node selected.
    void SelectPayCode(const std::string& policy, const std::string& payCode) {
        ASSERT_TRUE(OpenPolicyMaintenance(responder, *frame));
        QTreeWidgetItem* node = PayCodeNode(policy, payCode);
        ASSERT_NE(node, nullptr) << policy << "/" << payCode;
        frame->tvPolicies->setCurrentItem(node);
        ASSERT_EQ(frame->SelectedPayCode(), payCode);
    }
    // The rules the rule panel's grid shows: RULEHoursWorked|RULEHoursAwarded of each.
    std::vector<std::string> ShownRules() {
        std::vector<std::string> shown;
        db::TtbTable* rules = frame->grdHoursWorkedRules->DataSet();
        EXPECT_EQ(rules, &program->dm.tblAcrlRules);
        if (!rules || !rules->Active()) return shown;
        for (rules->First(); !rules->Eof(); rules->Next())
            shown.push_back(rules->FieldByName("RULEHoursWorked")->AsString() + "|" +
                            rules->FieldByName("RULEHoursAwarded")->AsString());
        return shown;
    }
    static std::vector<std::string> StoredRules(const std::string& policy, const std::string& payCode) {
        std::vector<std::string> stored;
        for (auto& row :
             Rows("ACCRUAL_POLICY_RULES", {"POLPolicyName", "POLPaycode", "RULEHoursWorked", "RULEHoursAwarded"}))
            if (row["POLPolicyName"] == policy && row["POLPaycode"] == payCode)
                stored.push_back(row["RULEHoursWorked"] + "|" + row["RULEHoursAwarded"]);
        return stored;
    }

    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 12) + 0.4};  // the day after the demo's last day
    rtl::ClockOverride clockOverride{clock};
    ui::TGTestResponder responder;
    std::unique_ptr<AccrualProgram> program;
    ui::FormPtr<TfrmAccruals> frame;
};

// The server goes away under the window, and an action reads: one box says the connection was lost and the
// window closes; the activation that follows the box brings no second one.
TEST_F(AccrualManagerTest, AnActionThatMeetsALostServerClosesTheWindowAfterOneBox) {
    if (!std::getenv("HORALIS_INSTALL_SERVER")) GTEST_SKIP() << "a database server that goes away";
    Install(fixture::kDemoAdmin);
    testsupport::ServerProxy server(root.Path());
    ASSERT_TRUE(server.Ready());
    // The installation's writes left this process connected straight to the server: it connects anew, through
    // the proxy.
    testsupport::ServerClient().Run(
        "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE "
        "application_name LIKE 'horalis %:" +
        std::to_string(::getpid()) + "'");
    Start();
    server.Stop();
    responder.ExpectBox(ui::mrOk);
    frame->CheckBox4->click();  // the balances read again, for all pay codes
    ui::Application().ProcessMessages();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    const std::string& text = responder.Boxes()[0].Box.Text;
    EXPECT_EQ(text.rfind("The connection to the database server was lost; Horalis Accruals closes.", 0), 0u) << text;
    EXPECT_NE(text.find("Btrieve Status 20"), std::string::npos) << text;
    EXPECT_NE(text.find("\"horalis_test\""), std::string::npos) << text;
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(program->exitStatus, kExitRunFailed);
}

TEST_F(AccrualManagerTest, StartUpGivesEveryPageTheProgramsLogAndLibrary) {
    Install(fixture::kDemoAdmin);
    Start();
    EXPECT_FALSE(frame->IsReadOnlyCaption()) << frame->Caption();
    // The first activation filled each page.
    EXPECT_FALSE(Items(*frame->clbPaycodeView).empty());
    EXPECT_EQ(frame->tvPolicies->topLevelItemCount(), 3);
    EXPECT_GT(frame->cbMaster->count(), 0);

    // The employee page opens the program's own log window.
    TfrmAcrlLogs* shownLogs = nullptr;
    responder.AnswerModalAs<TfrmAcrlLogs>("TfrmAcrlLogs", [&](TfrmAcrlLogs& logs) {
        shownLogs = &logs;
        return ui::mrCancel;
    });
    frame->btnViewLogs->click();
    EXPECT_EQ(shownLogs, &program->Logs());

    // The settings checker opens (no "Unexpected error in CHECK SETTINGS Module.").
    responder.AnswerModal("TfrmChecksettings", ui::mrCancel);
    frame->CheckAccrualSettings1->Click();
    ASSERT_FALSE(responder.Modals().empty());
    EXPECT_EQ(responder.Modals().back().ClassName, "TfrmChecksettings");

    // The employee page and the policy page log into the program's accrual log.
    frame->LogNewDate("EMPJobDate", rtl::EncodeDate(2026, 3, 4));
    const auto entries = LogEntries(root);
    EXPECT_EQ(CountContaining(entries, "I43000 A date field EMPJobDate was updated to 3/4/2026"), 1);
}

// "&Update Accruals To Today" and "&Recalculate" run the driver over the working set; the balance grid then
// shows the stored balances of its employee.
TEST_F(AccrualManagerTest, BothRecalculationCommandsCalculateTheWorkingSetAndRefreshTheBalanceGrid) {
    Install(fixture::kDemoAdmin);
    Start();
    ASSERT_TRUE(frame->RecalculateAccruals1->Enabled());
    const std::string first = CurrentEmployee();
    ASSERT_FALSE(StoredBalances(first).empty()) << "the demo's balances";
    EXPECT_EQ(ShownBalances(), StoredBalances(first));

    responder.ExpectBox(ui::mrOk);  // "Finished accrual calculations."
    frame->RecalculateAccruals1->Click();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].Box.Text.rfind("Finished accrual calculations.", 0), 0u)
        << responder.Boxes()[0].Box.Text;
    const auto calculated = Rows("ACCRUAL_PREVIOUS", {"EmpNo", "PREVCalcDate"});
    EXPECT_GT(calculated.size(), 1u) << "every employee of the working set with a policy";
    EXPECT_EQ(CountContaining(LogEntries(root), "Error"), 0);
    EXPECT_FALSE(StoredBalances(CurrentEmployee()).empty());
    EXPECT_EQ(ShownBalances(), StoredBalances(CurrentEmployee()));
    EXPECT_EQ(frame->edtLastUpdated->text().toStdString(), "12/12/2026");

    // "&Recalculate": the calculation window, started from its Go button.
    responder.AnswerModalAs<TfrmAcrlCalc>("TfrmAcrlCalc", [&](TfrmAcrlCalc& calc) {
        calc.btnGo->click();
        return ui::mrOk;
    });
    responder.ExpectBox(ui::mrOk);
    frame->btnRecalculate->click();
    ASSERT_EQ(responder.Modals().back().ClassName, "TfrmAcrlCalc");
    EXPECT_EQ(responder.Boxes().size(), 2u);
    EXPECT_EQ(CurrentEmployee(), first) << "the list starts from its first employee";
    EXPECT_EQ(ShownBalances(), StoredBalances(first));
}

// A dialog closing activates the main window again: its lists are rebuilt, the filters chosen before stay.
TEST_F(AccrualManagerTest, AnActivationAfterADialogRebuildsTheListsAndKeepsTheFilters) {
    Install(fixture::kDemoAdmin);
    Start();
    SelectPayCode(fixture::kPolicyHourly, "VAC");
    db::TtbTable& rules = program->dm.tblAcrlRules;
    const std::string ruleFilter = rules.Filter();
    ASSERT_TRUE(rules.Filtered());
    ASSERT_FALSE(ShownRules().empty());

    ASSERT_TRUE(frame->nbMain->SelectPageByUser(frame->nbMain->indexOf(frame->pgEmployee)));
    const std::vector<std::string> payCodes = Items(*frame->clbPaycodeView);
    ASSERT_GT(payCodes.size(), 1u);
    frame->clbPaycodeView->SetChecked(0, false);
    frame->clbPaycodeViewClickCheck();
    db::TtbTable& balances = program->dm.tblAcrlDet;
    const std::string balanceFilter = balances.Filter();

    responder.AnswerModal("TfrmInactiveEmp", ui::mrCancel);
    frame->InactiveEmployeeInfo1->Click();
    ASSERT_EQ(responder.Modals().back().ClassName, "TfrmInactiveEmp");

    EXPECT_EQ(Items(*frame->clbPaycodeView), payCodes) << "rebuilt once, no duplicates";
    EXPECT_EQ(Items(*frame->clbPolicyPaycodeView), payCodes);
    for (int i = 0; i < frame->clbPaycodeView->Count(); ++i) EXPECT_TRUE(frame->clbPaycodeView->Checked(i));
    EXPECT_EQ(balances.Filter(), balanceFilter) << "the narrower balance filter stays in force";
    EXPECT_TRUE(balances.Filtered());
    EXPECT_EQ(rules.Filter(), ruleFilter);
    EXPECT_TRUE(rules.Filtered());
    EXPECT_EQ(ShownRules(), StoredRules(fixture::kPolicyHourly, "VAC"));
    EXPECT_EQ(frame->tvPolicies->topLevelItemCount(), 3);
}

// A rule added through the policy page's dialog is stored for the selected pay code and shows in the panel.
TEST_F(AccrualManagerTest, ARuleAddedThroughThePolicyPageShowsInTheRulePanel) {
    Install(fixture::kDemoAdmin);
    Start();
    SelectPayCode(fixture::kPolicyHourly, "VAC");
    const std::vector<std::string> before = ShownRules();
    ASSERT_EQ(before, StoredRules(fixture::kPolicyHourly, "VAC"));

    responder.AnswerModalAs<TfrmAddRule>("TfrmAddRule", [](TfrmAddRule& dialog) {
        RuleFieldsPanel& panel = *dialog.pnlRule;
        for (auto [edit, text] : {std::pair{panel.dbeHoursWorked, "77"}, std::pair{panel.dbeHoursAwarded, "2.5"},
                                  std::pair{panel.dbeAwardEvery, "1"}}) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        const int weeks = panel.dbcAwardInterval->IndexOf("Weeks");
        EXPECT_GE(weeks, 0);
        panel.dbcAwardInterval->setCurrentIndex(weeks);
        emit panel.dbcAwardInterval->activated(weeks);
        dialog.btnSave->click();
        return ui::mrNone;
    });
    frame->btnAddRule->click();
    ASSERT_EQ(responder.Modals().back().ClassName, "TfrmAddRule");

    const std::vector<std::string> stored = StoredRules(fixture::kPolicyHourly, "VAC");
    ASSERT_EQ(stored.size(), before.size() + 1);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "77|2.5"), 1);
    EXPECT_EQ(ShownRules(), stored);
}

// A read-only instance keeps the commands SetWritable disables disabled, also through its activations.
TEST_F(AccrualManagerTest, AReadOnlyInstanceStaysReadOnlyThroughItsActivations) {
    Install(fixture::kDemoViewer);
    Start();
    ASSERT_TRUE(frame->IsReadOnlyCaption()) << frame->Caption();
    const auto expectReadOnly = [&](const char* when) {
        for (QWidget* w : std::initializer_list<QWidget*>{frame->btnRecalculate, frame->btnChangePolicy,
                                                          frame->btnManualAdjust, frame->btnGlobalAssign,
                                                          frame->edtEffectiveDate, frame->btnEffectiveDateCalendar})
            EXPECT_FALSE(w->isEnabled()) << when << ": " << w->objectName().toStdString();
        for (ui::MenuItem* m : {frame->RecalculateAccruals1, frame->PolicyMaintenance1, frame->TechnicalSupport1,
                                frame->Options1, frame->CheckAccrualSettings1})
            EXPECT_FALSE(m->Enabled()) << when << ": " << m->Caption().toStdString();
        EXPECT_TRUE(frame->btnViewHistory->isEnabled());
        EXPECT_TRUE(frame->btnViewLogs->isEnabled());
        EXPECT_TRUE(frame->btnPickEmployee->isEnabled());
    };
    expectReadOnly("after start");
    EXPECT_EQ(frame->toolTip().toStdString(), "Read only: your access rights allow viewing the accrual data only.");
    responder.AnswerModal("TfrmAcrlLogs", ui::mrCancel);
    frame->btnViewLogs->click();
    expectReadOnly("after a dialog");
    frame->DoActivate();
    expectReadOnly("after an activation");
}

// The writer flag held by a live instance elsewhere: read-only, and the window says why. Once that holder
// has died without releasing the flag, the next start takes it over, logs it and tells the user once.
TEST_F(AccrualManagerTest, AFlagHeldElsewhereIsSaidAndADeadHoldersFlagIsTakenOver) {
    Install(fixture::kDemoAdmin);
    const auto semaphore = [] {
        for (auto& row : Rows("ACCRUAL_OPTIONS", {"OPTName", "OPTValue"}))
            if (row["OPTName"] == "SEMAPHORE") return row["OPTValue"];
        return std::string();
    };
    {
        LiveWriterElsewhere elsewhere;
        ASSERT_TRUE(elsewhere.options.WriterHolder());
        Start();
        EXPECT_TRUE(frame->IsReadOnlyCaption()) << frame->Caption();
        EXPECT_EQ(frame->toolTip().toStdString(),
                  "Read only: another instance of the accrual manager holds the accrual writer flag.");
        frame.reset();
        program.reset();
    }  // the holder dies without releasing the flag
    EXPECT_EQ(semaphore(), "1");

    const std::string taken =
        "The accrual writer flag (ACCRUAL_OPTIONS row \"SEMAPHORE\") was left set by an instance that ended "
        "abnormally or lost its connection to the database server; this instance took it over.";
    responder.ExpectBox(ui::mrOk).WithText(taken);
    Start();
    EXPECT_FALSE(frame->IsReadOnlyCaption()) << frame->Caption();
    EXPECT_EQ(frame->toolTip().toStdString(), "");
    EXPECT_TRUE(program->options.WriterHolder());
    frame->DoActivate();  // told once, not on every activation
    EXPECT_EQ(CountContaining(LogEntries(root), "W12404 " + taken), 1);
    ui::TCloseAction action = ui::caFree;
    frame->FormClose(action);
    EXPECT_EQ(semaphore(), "0");
}

// A user restricted to two departments calculates the employees of those departments only.
TEST_F(AccrualManagerTest, ARestrictedUsersCalculationStaysInsideTheWorkingSet) {
    Install(fixture::kDemoSupervisor);
    Start();
    ASSERT_FALSE(frame->IsReadOnlyCaption()) << frame->Caption();
    db::TtbTable& employees = program->dm.tblEmpMaster;
    std::set<std::string> workingSet;
    for (employees.First(); !employees.Eof(); employees.Next()) workingSet.insert(CurrentEmployee());
    employees.First();
    std::set<std::string> everyone;
    for (auto& row : Rows("EMP_MASTER", {"EmpNo", "DptNo"})) {
        everyone.insert(row["EmpNo"]);
        EXPECT_EQ(workingSet.count(row["EmpNo"]) == 1, row["DptNo"] == "200" || row["DptNo"] == "300")
            << row["EmpNo"] << " " << row["DptNo"];
    }
    ASSERT_FALSE(workingSet.empty());
    ASSERT_LT(workingSet.size(), everyone.size());

    responder.ExpectBox(ui::mrOk);
    frame->RecalculateAccruals1->Click();
    std::set<std::string> calculated;
    for (auto& row : Rows("ACCRUAL_PREVIOUS", {"EmpNo", "PREVCalcDate"}))
        if (row["PREVCalcDate"] == "12/12/2026") calculated.insert(row["EmpNo"]);
    EXPECT_FALSE(calculated.empty());
    for (const std::string& empNo : calculated) EXPECT_EQ(workingSet.count(empNo), 1u) << empNo;
    EXPECT_EQ(ShownBalances(), StoredBalances(CurrentEmployee()));
}

// The demo's first recalculation tells a sensible story: the hours-worked policies count from where the
// demo's hours begin and every employee starts from the balances carried in, so the run warns about a few
// short weeks at most and no balance falls below a day's hours.
TEST_F(AccrualManagerTest, TheDemosFirstRecalculationEndsWithFewWarningsAndBelievableBalances) {
    Install(fixture::kDemoAdmin);
    Start();
    ASSERT_FALSE(frame->IsReadOnlyCaption()) << frame->Caption();
    responder.ExpectBox(ui::mrOk);
    frame->RecalculateAccruals1->Click();
    ASSERT_FALSE(responder.Boxes().empty());
    EXPECT_NE(responder.Boxes().back().Box.Text.find("No errors were reported."), std::string::npos);
    int warnings = 0, errors = 0;
    for (const std::string& entry : LogEntries(root)) {
        warnings += entry[0] == 'W';
        errors += entry[0] == 'E';
    }
    EXPECT_EQ(errors, 0);
    EXPECT_LE(warnings, 24) << "at most a short week per employee";
    auto balances = Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"});
    EXPECT_GT(balances.size(), 24u);
    for (auto& row : balances) EXPECT_GE(std::stod(row["ADETHours"]), -8) << row["EmpNo"] << " " << row["ADETPaycode"];
}

// The settings checker, run from the menu of the started program, decides the recalculation commands; the
// activation after it sets the accrual log's prefix back.
TEST_F(AccrualManagerTest, TheSettingsCheckerEnablesRecalculationInTheRunningProgram) {
    Install(fixture::kDemoAdmin);
    {
        db::TtbTable options;
        options.SetDatabaseName("Time & Attendance");
        options.SetTableName("ACCRUAL_OPTIONS");
        options.SetIndexName(" 1 - OPTName");
        options.Open();
        ASSERT_TRUE(options.FindKey({std::string("SETTINGS_READY")}));
        options.Edit();
        options.FieldByName("OPTValue")->SetAsInteger(0);
        options.Post();
    }
    Start();
    ASSERT_FALSE(frame->btnRecalculate->isEnabled());
    ASSERT_FALSE(frame->RecalculateAccruals1->Enabled());

    int errors = -1;
    responder.AnswerModalAs<TfrmChecksettings>("TfrmChecksettings", [&](TfrmChecksettings& checker) {
        EXPECT_EQ(program->Logs().GetLogPrefix(), "CHECK");
        checker.btnCheckSettings->click();
        errors = checker.Errors();
        return ui::mrOk;
    });
    frame->CheckAccrualSettings1->Click();
    ASSERT_EQ(errors, 0);
    EXPECT_TRUE(frame->btnRecalculate->isEnabled());
    EXPECT_TRUE(frame->RecalculateAccruals1->Enabled());
    for (auto& row : Rows("ACCRUAL_OPTIONS", {"OPTName", "OPTValue"}))
        if (row["OPTName"] == "SETTINGS_READY") EXPECT_EQ(row["OPTValue"], "1");
    EXPECT_EQ(program->Logs().GetLogPrefix(), "ACRL");
}

// The confirmation box of "Delete Rule" activates the main window again when it closes; the rule deleted is
// still the one that was current when the command was chosen.
TEST_F(AccrualManagerTest, DeleteRuleDeletesTheCurrentRuleAfterItsConfirmation) {
    Install(fixture::kDemoAdmin);
    Start();
    SelectPayCode(fixture::kPolicyHourly, "VAC");
    std::vector<std::string> rules = StoredRules(fixture::kPolicyHourly, "VAC");
    ASSERT_GE(rules.size(), 2u);
    db::TtbTable& table = program->dm.tblAcrlRules;
    table.Last();
    const std::string chosen =
        table.FieldByName("RULEHoursWorked")->AsString() + "|" + table.FieldByName("RULEHoursAwarded")->AsString();
    ASSERT_NE(chosen, rules.front());

    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete this accrual rule?");
    frame->DeleteRuleClick();
    rules.erase(std::find(rules.begin(), rules.end(), chosen));
    EXPECT_EQ(StoredRules(fixture::kPolicyHourly, "VAC"), rules);
    EXPECT_EQ(ShownRules(), rules);
}

// Dropping a pay code on another policy asks first; the tree the answer's activation rebuilt gets the copy.
TEST_F(AccrualManagerTest, APayCodeDroppedOnAPolicyIsCopiedAndShownAfterItsConfirmation) {
    Install(fixture::kDemoAdmin);
    Start();
    SelectPayCode(fixture::kPolicyPartTime, "SIC");
    QTreeWidgetItem* target = nullptr;
    for (int i = 0; i < frame->tvPolicies->topLevelItemCount(); ++i)
        if (frame->tvPolicies->topLevelItem(i)->text(0).toStdString() == fixture::kPolicySalaried)
            target = frame->tvPolicies->topLevelItem(i);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(PayCodeNode(fixture::kPolicySalaried, "SIC"), nullptr);

    responder.ExpectBox(ui::mrYes);
    frame->tvPoliciesDragDrop(PayCodeNode(fixture::kPolicyPartTime, "SIC"), target);
    EXPECT_EQ(StoredRules(fixture::kPolicySalaried, "SIC"), StoredRules(fixture::kPolicyPartTime, "SIC"));
    EXPECT_NE(PayCodeNode(fixture::kPolicySalaried, "SIC"), nullptr) << "the copy shows in the tree";
}

// "View &History" hands its pay-code list back after the activation its closing brings.
TEST_F(AccrualManagerTest, TheHistoryDialogsPayCodeChoiceOutlivesTheActivationAfterIt) {
    Install(fixture::kDemoAdmin);
    Start();
    const std::vector<std::string> payCodes = Items(*frame->clbPaycodeView);
    const auto vac = std::find(payCodes.begin(), payCodes.end(), "VAC");
    ASSERT_NE(vac, payCodes.end());
    const int vacIndex = static_cast<int>(vac - payCodes.begin());
    responder.AnswerModalAs<TfrmEmpHist>("TfrmEmpHist", [&](TfrmEmpHist& history) {
        EXPECT_EQ(Items(*history.clbPaycodeView), payCodes);
        for (int i = 0; i < history.clbPaycodeView->Count(); ++i) history.clbPaycodeView->SetChecked(i, i == vacIndex);
        history.clbPaycodeViewClickCheck();
        return ui::mrOk;
    });
    frame->btnViewHistory->click();
    ASSERT_EQ(responder.Modals().back().ClassName, "TfrmEmpHist");
    for (int i = 0; i < frame->clbPaycodeView->Count(); ++i)
        EXPECT_EQ(frame->clbPaycodeView->Checked(i), i == vacIndex) << payCodes[i];
    EXPECT_EQ(program->dm.tblAcrlDet.Filter(), "(ADETPayCode = 'VAC')");
    const auto shown = ShownBalances();
    for (const auto& [payCode, hours] : shown) EXPECT_EQ(payCode, "VAC");
}

}  // namespace
}  // namespace accruals::testing
