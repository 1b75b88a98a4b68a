// The main window's employee page on a demo installation: the pay-code lists after activation, the balance
// filters of both tabs, the calculation started from the page over the working set as "Pic&k Employee" left
// it, the read-only rules, the history window's pay codes coming back, module errors, the "By Policy" tab,
// the last calculation date and the effective date set through the date calendar; a screenshot of the page.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <set>

#include "accruals/app/AcrlDateCalendar.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/TfrmEmpHist.h"
#include "accruals/app/tests/EmployeePageFixture.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/db/TField.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBMonthCalendar.h"
#include "platform/win/IniFile.h"
#include "shared/selection/TFRangeAccrual.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals {
namespace {

using testing::LogEntry;
using Strings = std::vector<std::string>;

// The main window with the calculation driver replaced by a recorder of what it was asked to run over.
class RecordingFrame : public TfrmAccruals {
public:
    explicit RecordingFrame(TAccrualDataModule& dm) : TfrmAccruals(dm), dm_(dm) {}

    struct Run {
        bool showWindow;
        std::string current;  // the working set's row when the driver starts
        Strings employees;    // the working set as filtered
        bool labelShown;
    };
    std::vector<Run> runs;

    void RunAccrualCalculation(bool showWindow) override {
        Run run{showWindow, dm_.tblEmpMaster.FieldByName("EmpNo")->AsString(), {}, !lblCalculating->isHidden()};
        for (dm_.tblEmpMaster.First(); !dm_.tblEmpMaster.Eof(); dm_.tblEmpMaster.Next())
            run.employees.push_back(dm_.tblEmpMaster.FieldByName("EmpNo")->AsString());
        runs.push_back(run);
    }

private:
    TAccrualDataModule& dm_;
};

class EmployeePage : public testing::EmployeePageTest {
protected:
    void SetUp() override {
        EmployeePageTest::SetUp();
        logs = std::make_unique<TfrmAcrlLogs>("C:\\APPS\\HORALIS", &dm->tbAcrlOptions);
        frame = std::make_unique<RecordingFrame>(*dm);
        frame->SetServices(host.get(), logs.get());
        frame->OpenEmployeeTables();
        frame->resize(630, 546);
        frame->Show();  // laid out, so that the grids show their rows
    }
    void TearDown() override {
        frame.reset();
        logs.reset();
        EmployeePageTest::TearDown();
    }

    Strings PayCodes() {
        Strings codes;
        auto payCodes = Table("PAY_CODE");
        for (payCodes->First(); !payCodes->Eof(); payCodes->Next())
            codes.push_back(payCodes->FieldByName("PayCode")->AsString());
        return codes;
    }
    static Strings Items(const ui::CheckListBox& list, bool onlyChecked = false) {
        Strings items;
        for (int i = 0; i < list.Count(); ++i)
            if (!onlyChecked || list.Checked(i)) items.push_back(list.Items(i).toStdString());
        return items;
    }
    void Check(ui::CheckListBox& list, const std::set<std::string>& codes) {
        for (int i = 0; i < list.Count(); ++i) list.SetChecked(i, codes.count(list.Items(i).toStdString()) > 0);
    }
    Strings GridColumn(ui::TDBGrid& grid, int column) {
        Strings cells;
        for (int row = 0; row < grid.VisibleRowCount(); ++row)
            cells.push_back(grid.CellText(row, column).toStdString());
        return cells;
    }

    ui::TGTestResponder responder;
    std::unique_ptr<TfrmAcrlLogs> logs;
    std::unique_ptr<RecordingFrame> frame;
};

TEST_F(EmployeePage, ActivationRebuildsTheWorkingSetAndBothPayCodeListsWithoutDuplicates) {
    // Activation as start-up runs it, twice as after a dialog: the working set, then the pay-code lists; for a
    // user without restrictions (the employee master itself) and for one restricted to two departments (the
    // work table filled anew).
    AcrlLib lib(*host);
    lib.EnsureAccrualEmpTable();
    const Strings codes = PayCodes();
    ASSERT_FALSE(codes.empty());
    for (const char* user : {fixture::kDemoSupervisor, fixture::kDemoAdmin}) {
        SCOPED_TRACE(user);
        win::TIniFile("HORALIS.INI").WriteString("Log In", "User ID", user);
        for (int activation = 0; activation < 2; ++activation) {
            std::vector<std::string> restrictions;
            lib.BuildEmployeeWorkingSet(restrictions);
            frame->OpenEmployeeTables();
            frame->FillPaycodeLists();
        }
        EXPECT_EQ(Items(*frame->clbPaycodeView), codes);
        EXPECT_EQ(Items(*frame->clbPolicyPaycodeView), codes);
        EXPECT_EQ(Items(*frame->clbPaycodeView, true), codes) << "every item checked";
        EXPECT_EQ(Items(*frame->clbPolicyPaycodeView, true), codes);

        // The employee list: every employee of the working set once, as the grid shows them.
        Strings employees;
        for (dm->tblEmpMaster.First(); !dm->tblEmpMaster.Eof(); dm->tblEmpMaster.Next())
            employees.push_back(dm->tblEmpMaster.FieldByName("EmpNo")->AsString());
        dm->tblEmpMaster.First();
        EXPECT_EQ(std::set<std::string>(employees.begin(), employees.end()).size(), employees.size());
        EXPECT_EQ(GridColumn(*frame->grdEmployees, 0).front(), employees.front());
        if (std::string(user) == fixture::kDemoAdmin) {
            EXPECT_EQ(dm->tblEmpMaster.TableName(), "EMP_MASTER");
            EXPECT_EQ(employees.size(), 24u);
        } else {
            EXPECT_EQ(dm->tblEmpMaster.TableName(), "ACCRUAL_EMP");
            EXPECT_GT(employees.size(), 0u);
            EXPECT_LT(employees.size(), 24u);
        }
    }

    // A narrower filter chosen before stays until a list is clicked again.
    frame->clbPaycodeView->SetChecked(0, false);
    frame->clbPaycodeViewClickCheck();
    const std::string narrower = dm->tblAcrlDet.Filter();
    frame->FillPaycodeLists();
    EXPECT_EQ(dm->tblAcrlDet.Filter(), narrower);
}

TEST_F(EmployeePage, PayCodeFiltersOfBothTabsActOnTheSameBalances) {
    frame->FillPaycodeLists();
    GoToEmployee(EmployeeOf(fixture::kPolicyHourly));

    Check(*frame->clbPaycodeView, {"VAC", "SIC"});
    frame->clbPaycodeViewClickCheck();
    const Strings checked = Items(*frame->clbPaycodeView, true);
    std::string expected;
    for (const std::string& code : checked)
        expected += (expected.empty() ? "" : " OR ") + ("(ADETPayCode = '" + code + "')");
    EXPECT_EQ(dm->tblAcrlDet.Filter(), expected);
    EXPECT_EQ(Balances().size(), 2u);
    EXPECT_EQ(GridColumn(*frame->grdBalances, 0).size(), 2u);

    // Unchecking every pay code empties the grid.
    Check(*frame->clbPaycodeView, {});
    frame->clbPaycodeViewClickCheck();
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = '@@@')");
    EXPECT_TRUE(Balances().empty());
    EXPECT_EQ(frame->grdBalances->VisibleRowCount(), 0);

    // The "By Policy" list's box sets every item, and its filter is then the one in force on both tabs.
    frame->CheckBox4->setChecked(false);
    frame->CheckBox4Click();
    EXPECT_TRUE(Items(*frame->clbPolicyPaycodeView, true).empty());
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = '@@@')");
    frame->clbPolicyPaycodeView->SetChecked(Items(*frame->clbPolicyPaycodeView).size() - 1, true);
    Check(*frame->clbPolicyPaycodeView, {"VAC"});
    frame->FilterPolicyPaycodeView();
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = 'VAC')");
    ASSERT_EQ(Balances().size(), 1u);
    EXPECT_EQ(GridColumn(*frame->grdPolicyBalances, 0), Strings{"VAC"});
    EXPECT_FALSE(frame->grdPolicyBalances->isEnabled());
}

TEST_F(EmployeePage, TheCalculationRunsOverTheWorkingSetAsPickEmployeeFilteredIt) {
    // "Pic&k Employee": the part-time staff through the range dialog's policy category and its employee list.
    Strings listed;
    responder.AnswerModalAs<selection::accrual::TFEmployee>("TFEmployee", [&](selection::accrual::TFEmployee& dlg) {
        for (int i = 0; i < dlg.ListEmployee->Count(); ++i) listed.push_back(dlg.ListEmployee->Items(i).toStdString());
        dlg.BFilter->click();
        dlg.btnGoto->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<selection::accrual::TFRange>("TFRange", [](selection::accrual::TFRange& dlg) {
        dlg.PPolicy->click();
        for (int i = 0; i < dlg.ListPolicy->Count(); ++i)
            dlg.ListPolicy->SetSelected(i, dlg.ListPolicy->Items(i).toStdString() == fixture::kPolicyPartTime);
        dlg.ListPolicyClick();
        dlg.BEmployee->click();
        dlg.OK->click();
        return ui::mrNone;
    });
    frame->btnPickEmployee->click();
    ASSERT_FALSE(listed.empty());
    Strings partTime;
    for (const std::string& item : listed) partTime.push_back(item.substr(0, item.find(' ')));
    EXPECT_TRUE(dm->tblEmpMaster.Filtered());

    // "&Recalculate": the calculation window over the filtered working set, from its first row.
    dm->tblEmpMaster.Last();
    frame->btnRecalculate->click();
    ASSERT_EQ(frame->runs.size(), 1u);
    EXPECT_TRUE(frame->runs[0].showWindow);
    EXPECT_EQ(frame->runs[0].employees, partTime);
    EXPECT_EQ(frame->runs[0].current, partTime.front());
    EXPECT_EQ(logs->GetLogPrefix(), "ACRL");
    EXPECT_TRUE(host->entries.empty());

    // "&Update Accruals To Today": without the window, the label shown while it runs, two log entries first.
    logs->SetLogPrefix("CHECK");
    frame->RecalculateAccruals1->Click();
    ASSERT_EQ(frame->runs.size(), 2u);
    EXPECT_FALSE(frame->runs[1].showWindow);
    EXPECT_EQ(frame->runs[1].employees, partTime);
    EXPECT_TRUE(frame->runs[1].labelShown);
    EXPECT_TRUE(frame->lblCalculating->isHidden());
    EXPECT_EQ(logs->GetLogPrefix(), "ACRL");
    EXPECT_EQ(host->entries, (std::vector<LogEntry>{{'I', 33000, "Starting program in RECALC mode."},
                                                    {'I', 33000, "Update Acrrual To 3/7/1999."}}));
}

TEST_F(EmployeePage, ButtonsCarryTheirHintsAndAReadOnlyWindowKeepsOnlyTheViewingCommands) {
    const std::vector<std::tuple<QPushButton*, const char*, const char*>> buttons = {
        {frame->btnGlobalAssign, "&Global Assign", "Make Global Assignments"},
        {frame->btnChangePolicy, "Change P&olicy", "Change Employee Policy"},
        {frame->btnManualAdjust, "Manual &Adjust", "Make Manual Adjustments"},
        {frame->btnViewHistory, "View &History", "View Employee Details"},
        {frame->btnReports, "Repor&ts", "Print Reports"},
        {frame->btnRecalculate, "&Recalculate", "Recalculate Accrual Amounts"},
        {frame->btnPickEmployee, "Pic&k Employee", "Find an employee"},
        {frame->btnViewLogs, "View &Logs", "View old Accrual calculation logs"}};
    for (const auto& [button, caption, hint] : buttons) {
        EXPECT_EQ(button->text().toStdString(), caption);
        EXPECT_EQ(button->toolTip().toStdString(), hint);
    }
    frame->SetWritable(false);
    for (QWidget* w : std::initializer_list<QWidget*>{frame->btnRecalculate, frame->btnChangePolicy,
                                                      frame->btnManualAdjust, frame->btnGlobalAssign,
                                                      frame->edtEffectiveDate, frame->btnEffectiveDateCalendar})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(frame->InactiveEmployeeInfo1->Enabled());
    for (QWidget* w : std::initializer_list<QWidget*>{frame->btnViewHistory, frame->btnReports, frame->btnPickEmployee,
                                                      frame->btnViewLogs})
        EXPECT_TRUE(w->isEnabled());

    // "View &Logs": the calculation log's prefix, then the log window.
    logs->SetLogPrefix("CHECK");
    responder.AnswerModal("TfrmAcrlLogs", ui::mrOk);
    frame->btnViewLogs->click();
    ASSERT_EQ(responder.Modals().size(), 1u);
    EXPECT_EQ(logs->GetLogPrefix(), "ACRL");

    // The policy buttons and "Repor&ts" open their dialogs.
    responder.AnswerModal("TfrmAcrlGlobal", ui::mrCancel);
    responder.AnswerModal("TfrmChangePolicy", ui::mrCancel);
    responder.AnswerModal("TfrmReportSelect", ui::mrCancel);
    for (QPushButton* b : {frame->btnGlobalAssign, frame->btnChangePolicy, frame->btnReports}) {
        b->setEnabled(true);
        b->click();
    }
    ASSERT_EQ(responder.Modals().size(), 4u);
    EXPECT_EQ(responder.Modals()[1].ClassName, "TfrmAcrlGlobal");
    EXPECT_EQ(responder.Modals()[2].ClassName, "TfrmChangePolicy");
    EXPECT_EQ(responder.Modals()[3].ClassName, "TfrmReportSelect");
}

TEST_F(EmployeePage, AfterViewHistoryTheListShowsThePayCodesTickedThere) {
    frame->FillPaycodeLists();
    const std::string empNo = EmployeeOf(fixture::kPolicyHourly);
    GoToEmployee(empNo);
    dm->tblEmpMaster.SetIndexName("3 - LstName");
    responder.AnswerModalAs<TfrmEmpHist>("TfrmEmpHist", [&](TfrmEmpHist& dlg) {
        EXPECT_EQ(dm->tblEmpMaster.FieldByName("EmpNo")->AsString(), empNo);
        EXPECT_EQ(Items(*dlg.clbPaycodeView, true), PayCodes()) << "the main window's ticks";
        Check(*dlg.clbPaycodeView, {"SIC"});
        dlg.clbPaycodeViewClickCheck();
        dlg.btnClose->click();
        return ui::mrNone;
    });
    frame->btnViewHistory->click();
    EXPECT_EQ(Items(*frame->clbPaycodeView, true), Strings{"SIC"});
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = 'SIC')") << "the main window's filter again";
}

TEST_F(EmployeePage, AnErrorLeavingADialogIsReportedWithItsModule) {
    frame->SetServices(nullptr, logs.get());
    responder.ExpectBox(ui::mrOk).WithText("Unexpected error in MANUAL ADJUST Module.");
    frame->btnManualAdjust->click();
    EXPECT_EQ(responder.PendingBoxes(), 0u);
    dm->tbIinactiveEmpl.Close();
    dm->tbIinactiveEmpl.SetTableName("NO_SUCH_TABLE");
    responder.ExpectBox(ui::mrOk).WithText("Unexpected error in INACTIVE PERIOD Module.");
    frame->InactiveEmployeeInfo1->Click();
    EXPECT_EQ(responder.PendingBoxes(), 0u);
}

TEST_F(EmployeePage, ByPolicyTabListsPoliciesAndPositionsTheEmployeeList) {
    frame->pcEmployees->SelectPageByUser(1);
    Strings names;
    for (int i = 0; i < frame->cmbPolicyFilter->count(); ++i)
        names.push_back(frame->cmbPolicyFilter->itemText(i).toStdString());
    EXPECT_EQ(names, (Strings{fixture::kPolicyHourly, fixture::kPolicyPartTime, fixture::kPolicySalaried}));

    frame->cmbPolicyFilter->setCurrentIndex(2);
    frame->cmbPolicyFilterChange();
    EXPECT_EQ(dm->tblEmpPolicyAll.Filter(), std::string("POLPolicyName='") + fixture::kPolicySalaried + "'");
    const Strings salaried = GridColumn(*frame->grdPolicyEmployees, 0);
    ASSERT_FALSE(salaried.empty());
    EXPECT_EQ(dm->tblEmpMaster.FieldByName("EmpNo")->AsString(), salaried.front());
    EXPECT_EQ(dm->tblEmpMaster.IndexName(), "0 - EmpNo");

    // A policy nobody has: an empty grid, the employee list where it was, sorted by number.
    dm->tblEmpMaster.SetIndexName("3 - LstName");
    dm->tblEmpMaster.Last();
    const std::string before = dm->tblEmpMaster.FieldByName("EmpNo")->AsString();
    frame->cmbPolicyFilter->addItem("NOBODY'S POLICY");
    frame->cmbPolicyFilter->setCurrentIndex(3);
    frame->cmbPolicyFilterChange();
    EXPECT_EQ(dm->tblEmpPolicyAll.Filter(), "POLPolicyName='NOBODY''S POLICY'");
    EXPECT_EQ(frame->grdPolicyEmployees->VisibleRowCount(), 0);
    EXPECT_EQ(dm->tblEmpMaster.FieldByName("EmpNo")->AsString(), before);
    EXPECT_EQ(dm->tblEmpMaster.IndexName(), "0 - EmpNo");

    // Turning to the tab again collects the names with the filter removed and puts the filter back.
    frame->pcEmployees->SelectPageByUser(0);
    frame->pcEmployees->SelectPageByUser(1);
    EXPECT_EQ(frame->cmbPolicyFilter->count(), 3);
    EXPECT_EQ(dm->tblEmpPolicyAll.Filter(), "POLPolicyName='NOBODY''S POLICY'");
}

// The balance grid of the "By Policy" tab shows the employee the row marker stands on: when the user clicks
// the tab (first and again after the employee list moved on the other tab), and when a key moves the mark.
TEST_F(EmployeePage, TheByPolicyBalancesFollowTheMarkedEmployee) {
    auto clickTab = [&](int index) {
        QTabBar* bar = frame->pcEmployees->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(frame->pcEmployees->ActivePageIndex(), index);
    };
    // The grid's marker stands on its data set's current row; the balances are those of the employee list's.
    auto expectBalancesOfMarked = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::string marked = dm->tblEmpPolicyAll.FieldByName("EmpNo")->AsString();
        EXPECT_EQ(dm->tblEmpMaster.FieldByName("EmpNo")->AsString(), marked);
        ASSERT_FALSE(dm->tblAcrlDet.IsEmpty());
        EXPECT_EQ(dm->tblAcrlDet.FieldByName("EmpNo")->AsString(), marked);
    };
    const std::string hourly = EmployeeOf(fixture::kPolicyHourly);
    const std::string salaried = EmployeeOf(fixture::kPolicySalaried);
    GoToEmployee(salaried);
    clickTab(1);
    expectBalancesOfMarked("the tab clicked");

    frame->grdPolicyEmployees->setFocus();
    for (int step = 0; step < 3; ++step) QTest::keyClick(frame->grdPolicyEmployees, Qt::Key_Down);
    expectBalancesOfMarked("the mark moved with the keyboard");

    clickTab(0);
    GoToEmployee(hourly);
    clickTab(1);
    expectBalancesOfMarked("the tab clicked again");
}

TEST_F(EmployeePage, SortingAndSelectionShowTheLastCalculationDate) {
    const std::string empNo = EmployeeOf(fixture::kPolicySalaried);
    {
        auto previous = Table("ACCRUAL_PREVIOUS", " 0 - EmpNo");
        previous->Append();
        previous->FieldByName("EmpNo")->SetAsString(empNo);
        previous->FieldByName("PREVCalcDate")->SetAsDateTime(rtl::EncodeDate(1999, 2, 28));
        previous->Post();
    }
    frame->SortEmployees("3 - LstName");
    EXPECT_EQ(dm->tblEmpMaster.IndexName(), "3 - LstName");
    ASSERT_TRUE(dm->tblEmpMaster.Locate("EmpNo", {empNo}, 0));
    frame->grdEmployeesCellClick();
    EXPECT_EQ(dm->tblEmpMaster.IndexName(), "3 - LstName") << "the list keeps its order";
    EXPECT_EQ(dm->tblAcrlPrev.FieldByName("PREVCalcDate")->AsDateTime(), rtl::EncodeDate(1999, 2, 28));
    EXPECT_EQ(frame->edtLastUpdated->text().toStdString(), "02/28/1999");
}

TEST_F(EmployeePage, TheEffectiveDateIsSetThroughTheCalendarAndLogged) {
    const std::string empNo = EmployeeOf(fixture::kPolicyHourly);
    GoToEmployee(empNo);
    frame->btnEffectiveDateCalendarClick();
    AcrlDateCalendar& calendar = *frame->pnlCalendar;
    EXPECT_FALSE(calendar.isHidden());
    EXPECT_EQ(calendar.BoundField(), "EMPJobDate");

    // A day chosen in the calendar, then Enter: the row is posted and the date logged.
    calendar.calDate->setSelectedDate(QDate(1999, 3, 7));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(calendar.calDate->findChild<QTableView*>(), &enter);
    EXPECT_TRUE(calendar.isHidden());
    EXPECT_EQ(dm->tblEmpPolicy.State(), db::TDataSetState::dsBrowse);
    auto assigned = Table("ACCRUAL_EMP_POLICY", " 0 - EmpNo");
    ASSERT_TRUE(assigned->FindKey({empNo}));
    EXPECT_EQ(assigned->FieldByName("EMPJobDate")->AsDateTime(), rtl::EncodeDate(1999, 3, 7));
    EXPECT_EQ(host->entries, (std::vector<LogEntry>{{'I', 43000, "A date field EMPJobDate was updated to 3/7/1999"}}));
    EXPECT_EQ(frame->edtEffectiveDate->text().toStdString(), "03/07/1999");
}

TEST_F(EmployeePage, ScreenshotWithDemoEmployeesAndBalances) {
    frame->FillPaycodeLists();
    frame->CheckBox3Click();
    frame->SetWritable(true);
    GoToEmployee(EmployeeOf(fixture::kPolicyHourly));
    // A negative balance, drawn in red.
    dm->tblAcrlDet.First();
    dm->tblAcrlDet.Edit();
    dm->tblAcrlDet.FieldByName("ADETHours")->SetAsString("-12.50");
    dm->tblAcrlDet.Post();
    dm->tblAcrlDet.Last();
    frame->ShowPrevCalcDate();
    ui::SaveScreenshot(*frame, "TfrmAccruals_employee_page");
    frame->pcEmployees->SelectPageByUser(1);
    frame->cmbPolicyFilter->setCurrentIndex(0);
    frame->cmbPolicyFilterChange();
    ui::SaveScreenshot(*frame, "TfrmAccruals_employee_page_by_policy");
}

}  // namespace
}  // namespace accruals
