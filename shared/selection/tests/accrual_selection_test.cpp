// The accrual manager's variant of the selection dialogs: its rules on their own (code match, filter texts,
// CvtToFilterStr, lists from every user's ACCESS_FIELDS rows) and the dialogs driven through the modal seam,
// with the filter they leave on the working table; a screenshot of each dialog is saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/win/Paths.h"
#include "shared/UserIdScramble.h"
#include "shared/selection/AccrualSelection.h"
#include "shared/selection/TFRangeAccrual.h"
#include "shared/selection/tests/SelectionFixture.h"
#include "tools/fixture/Catalogue.h"

namespace selection::accrual {
namespace {

using Strings = std::vector<std::string>;

// Collects a list's item texts in list order, for comparison with expected strings.
Strings ListItems(const ui::ListBox& list) {
    Strings items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
    return items;
}

// The code must be followed by a space or the end of the item. "C1" matches "C1 Center one" and
// "C1" but not "C10 Center ten", and "C" matches nothing.
TEST(AccrualSelectionRulesTest, CodeMatchFilterTextAndClauses) {
    EXPECT_TRUE(AccrualCodeMatches("C1 Center one", "C1"));
    EXPECT_TRUE(AccrualCodeMatches("C1  Center one", "C1"));
    EXPECT_TRUE(AccrualCodeMatches("C1", "C1"));
    EXPECT_FALSE(AccrualCodeMatches("C10 Center ten", "C1"));
    EXPECT_FALSE(AccrualCodeMatches("C1 Center one", "C"));

    // Two items give two EmpNo clauses joined by OR, then the ActInact clause. A status of -1
    // leaves that clause off, and a quote in the number is doubled.
    EXPECT_EQ(EmployeeFilterText({"E1  Ann", "E2  Bob"}, 0),
              "( EmpNo = 'E1')\r\n OR \r\n( EmpNo = 'E2')\r\n AND (ActInact = 0) ");
    EXPECT_EQ(EmployeeFilterText({"E1  Ann"}, 1), "( EmpNo = 'E1')\r\n AND (ActInact = 1) ");
    EXPECT_EQ(EmployeeFilterText({"O'K  Odd"}, -1), "( EmpNo = 'O''K')");

    const Strings items{"C1 Center one", "C2 Center two", "C3"};
    EXPECT_TRUE(CvtToFilterStr("CstCenter", items, {true, true, true}, false, true).empty());
    // A code followed by a description keeps its trailing space ('C1 '), while an item that is
    // only a code has none ('C3'). Clauses after the first start with " OR ".
    EXPECT_EQ(CvtToFilterStr("CstCenter", items, {true, false, true}, false, true),
              (Strings{"(CstCenter = 'C1 ')", " OR (CstCenter = 'C3')"}));
    EXPECT_EQ(CvtToFilterStr("CstCenter", items, {true, true, true}, true, true).size(), 3u);
    EXPECT_EQ(CvtToFilterStr("PayType", {"1 Worked", "2 x'y"}, {true, true}, true, false),
              (Strings{"(PayType = '1 Worked')", " OR (PayType = '2 x''y')"}));
    EXPECT_EQ(CvtToFilterStr("PayType", {"1", "2"}, {false, true}, false, false), (Strings{"(PayType = 2)"}));

    ui::ListBox list;
    list.SetMultiSelect(true);
    for (const char* item : {"D1  Assembly", "D2  Shipping"}) list.AddItem(item);
    list.SetSelected(1, true);
    // The ListBox overload reads items and selection from the list, so only the selected "D2
    // Shipping" gives a clause.
    EXPECT_EQ(TFEmployee::CvtToFilterStr("DptNo", list, false, true), (Strings{"(DptNo = 'D2 ')"}));
}

class AccrualSelectionTest : public testsupport::RootTest {
protected:
    // Logs in as JOE, who has no ACCESS_FIELDS rows, so the lists come from ANN's and BOB's rows.
    void SetUp() override {
        ui::Application().Reset();
        fixture::InstallationOptions options;
        options.loginUser = "JOE";
        const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
        for (const char* name : {"EMP_MASTER", "PAY_CLASS", "DEPARTMENT", "CST_CENTER", "JOB_CLASS",
                                 "USER_DEFINED_FIELDS", "USER_DEFINED_NAMES", "ACCESS_FIELDS", "ACCRUAL_EMP",
                                 "ACCRUAL_EMP_POLICY", "ACCRUAL_POLICY", "ACCRUAL_OPTIONS"})
            options.tables.push_back(catalogue.Table(name));
        installation_ = std::make_unique<fixture::Installation>(options);
        auto code = [&](const char* table, const char* codeField, const char* descField, const char* c, const char* d) {
            installation_->Table(table).Text(codeField, c).Text(descField, d).Post();
        };
        code("CST_CENTER", "CostCenter", "CostDescrip", "C1", "Center one");
        code("CST_CENTER", "CostCenter", "CostDescrip", "C2", "Center two");
        code("DEPARTMENT", "DeptNo", "DeptDescrip", "D1", "Assembly");
        code("DEPARTMENT", "DeptNo", "DeptDescrip", "D2", "Shipping");
        // Rows of two users: both count in the accrual manager's dialog.
        Access("ANN", 1, "\n");
        // BOB's cost center rows name C1 and C9, and C9 has no CST_CENTER row.
        Access("BOB", 0, "C1");
        Access("BOB", 0, "C9");
        for (const char* policy : {"Full Time", "NO POLICY", "Part Time"})
            installation_->Table("ACCRUAL_POLICY").Text("POLPolicyName", policy).Post();
        Employee("E1", "Ann", "C1", "D1", "Full Time", "NIGHT");
        Employee("E2", "Bob", "C2", "D1", "Part Time", "DAY");
        Employee("E3", "Cid", "C1", "D2", "NO POLICY", "");
        // E4 gets no ACCRUAL_EMP_POLICY row at all, unlike E3's "NO POLICY" row.
        Employee("E4", "Dan", "C2", "D2", nullptr, "NIGHT");
        Employee("E5", "Eve", "C1", "D1", "Full Time", "");
        installation_->Table("USER_DEFINED_NAMES").Text("Field1", "Shift").Text("Field2", "Union").Post();
        installation_->Table("ACCRUAL_OPTIONS").Text("OPTName", "EMPLOYEE").Integer("OPTValue", 0).Post();
        installation_->Commit();

        // The working table is the ACCRUAL_EMP set whose filter the dialogs set as their result.
        working.SetDatabaseName("Time & Attendance");
        working.SetTableName("ACCRUAL_EMP");
        working.SetIndexName(" 0 - EmpNo");
        working.Open();
    }
    void TearDown() override {
        working.Close();
        installation_.reset();
        ui::Application().Reset();
    }
    void Access(const std::string& user, int field, const std::string& value) {
        installation_->Table("ACCESS_FIELDS")
            .Text("UserID", shared::ToAngou(user))
            .Integer("Field", field)
            .Text("FieldValue", value)
            .Post();
    }
    void Employee(const char* empNo, const char* name, const char* costCenter, const char* department,
                  const char* policy, const char* shift) {
        installation_->Table("ACCRUAL_EMP")
            .Text("EmpNo", empNo)
            .Text("ShtName", name)
            .Text("CstCenter", costCenter)
            .Text("DptNo", department)
            .Post();
        if (policy)
            installation_->Table("ACCRUAL_EMP_POLICY").Text("EmpNo", empNo).Text("POLPolicyName", policy).Post();
        installation_->Table("USER_DEFINED_FIELDS").Text("Employee Number", empNo).Text("Field1", shift).Post();
    }
    Strings WorkingSet() {
        Strings numbers;
        for (working.First(); !working.Eof(); working.Next())
            numbers.push_back(working.FieldByName("EmpNo")->AsString());
        return numbers;
    }

    std::unique_ptr<fixture::Installation> installation_;
    db::TtbTable working;
};

TEST_F(AccrualSelectionTest, ListsComeFromEveryUsersRowsAndCostCenterEndsActive) {
    ui::TGTestResponder responder;
    responder.AnswerModalAs<TFRange>("TFRange", [](TFRange& dlg) {
        EXPECT_EQ(dlg.Caption(), "Select a range of employees");
        // C1 carries its description, while C9 shows only a trailing space for lack of a
        // CST_CENTER row. ANN's marker row lists every department.
        EXPECT_EQ(ListItems(*dlg.ListCostCenter), (Strings{"C1 Center one", "C9 "}));
        EXPECT_EQ(ListItems(*dlg.ListDepartment), (Strings{"D1  Assembly", "D2  Shipping"}));
        // No user has a job class row, so this list stays empty.
        EXPECT_TRUE(ListItems(*dlg.ListJobClass).empty());
        // "NO POLICY" is left out of the policy list, and both remaining policies start selected
        // under All.
        EXPECT_EQ(ListItems(*dlg.ListPolicy), (Strings{"Full Time", "Part Time"}));
        EXPECT_EQ(dlg.ListPolicy->SelCount(), 2);
        // Cost center ends as the active category after activation, although the policy All button
        // is checked.
        EXPECT_EQ(dlg.GetCategory(), ctCostCenter);
        EXPECT_TRUE(dlg.RBAllPolicy->isChecked());
        // Ten entries are offered, and the first is Field1's name "Shift" from USER_DEFINED_NAMES.
        EXPECT_EQ(dlg.cmbUserDefined->Count(), 10);
        EXPECT_EQ(dlg.cmbUserDefined->Items(0).toStdString(), "Shift");
        ui::SaveScreenshot(dlg, "selection_accrual_range");
        dlg.Cancel->click();
        // Returning mrNone lets the Cancel click's result stand as the ShowModal result.
        return ui::mrNone;
    });
    auto range = ui::Create<TFRange>(working, [] { return std::string(); });
    EXPECT_EQ(range->ShowModal(), ui::mrCancel);
}

TEST_F(AccrualSelectionTest, DatabaseErrorWhileFillingIsReported) {
    // Removing this table file makes filling fail with status 12. The error is reported in two
    // boxes, and the dialog still opens and cancels.
    std::filesystem::remove(win::MapPath("C:\\APPS\\HORALIS\\f_cstctr.btr"));
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("A database error has occurred.");
    responder.ExpectBox(ui::mrOk);  // "Error code " and the layer's text
    responder.AnswerModalAs<TFRange>("TFRange", [](TFRange& dlg) {
        dlg.Cancel->click();
        return ui::mrNone;
    });
    auto range = ui::Create<TFRange>(working, [] { return std::string(); });
    EXPECT_EQ(range->ShowModal(), ui::mrCancel);
    ASSERT_EQ(responder.Boxes().size(), 2u);
    // rfind at position 0 tests that the second box's text starts with the error code text.
    EXPECT_EQ(responder.Boxes()[1].Box.Text.rfind("Error code Btrieve Status 12", 0), 0u)
        << responder.Boxes()[1].Box.Text;
}

TEST_F(AccrualSelectionTest, PolicyCategoryFilterLeavesTheChosenEmployeesOnTheWorkingTable) {
    ui::TGTestResponder responder;
    responder.AnswerModalAs<TFEmployee>("TFEmployee", [](TFEmployee& dlg) {
        // Under "Full Time", E1 and E5 of the working set are listed, all selected.
        EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"E1  Ann", "E5  Eve"}));
        EXPECT_EQ(dlg.lblTotal->text().toStdString(), "Total Employees Selected 2");
        // After E5 is unselected, the click handler brings the total down to 1.
        dlg.ListEmployee->SetSelected(1, false);
        dlg.ListEmployeeClick();
        EXPECT_EQ(dlg.lblTotal->text().toStdString(), "Total Employees Selected 1");
        ui::SaveScreenshot(dlg, "selection_accrual_employee");
        // Filter narrows the list to the one chosen employee.
        dlg.BFilter->click();
        EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"E1  Ann"}));
        dlg.btnGoto->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<TFRange>("TFRange", [](TFRange& dlg) {
        dlg.PPolicy->click();
        EXPECT_EQ(dlg.GetCategory(), kPolicyCategory);
        // Index 1 is "Part Time", so only "Full Time" stays selected.
        dlg.ListPolicy->SetSelected(1, false);  // "Full Time" only
        dlg.ListPolicyClick();
        dlg.BEmployee->click();
        dlg.OK->click();
        return ui::mrNone;
    });
    auto range = ui::Create<TFRange>(working, [] { return std::string(); });
    ASSERT_EQ(range->ShowModal(), ui::mrOk);
    // After OK the working table keeps the filter the employee dialog set: E1's clause and the
    // active clause.
    EXPECT_EQ(working.Filter(), "( EmpNo = 'E1')\r\n AND (ActInact = 0) ");
    EXPECT_TRUE(working.Filtered());
    EXPECT_EQ(WorkingSet(), (Strings{"E1"}));
}

TEST_F(AccrualSelectionTest, NoPolicyUserFieldAndNoFilter) {
    ui::TGTestResponder responder;
    int showing = 0;
    responder.AnswerModalAs<TFEmployee>("TFEmployee", [&](TFEmployee& dlg) {
        ++showing;
        if (showing == 1) {  // "No Policy": no row, an empty policy or "NO POLICY"
            EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"E3  Cid", "E4  Dan"}));
            dlg.ListEmployee->clearSelection();
            dlg.BFilter->click();  // nothing chosen: says so, changes nothing
            dlg.BBCancel->click();
        } else {  // "Shift" = NIGHT; "No Filter" with E1 unchosen leaves everyone but E1... of the list
            // E1 and E4 have Shift NIGHT; the list shows both.
            EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"E1  Ann", "E4  Dan"}));
            dlg.ListEmployee->SetSelected(0, false);
            dlg.btnNoFilter->click();
            EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"E1  Ann"}));
            dlg.btnGoto->click();
        }
        return ui::mrNone;
    });
    // The first employee showing triggers this box through its Filter click with nothing chosen.
    responder.ExpectBox(ui::mrOk).WithText("You must select at least one employee.");
    responder.AnswerModalAs<TFRange>("TFRange", [](TFRange& dlg) {
        dlg.RBNoPolicy->click();
        EXPECT_EQ(dlg.GetCategory(), kNoPolicyCategory);
        // Choosing No Policy empties the policy list.
        EXPECT_EQ(dlg.ListPolicy->Count(), 0);
        dlg.BEmployee->click();

        dlg.cmbUserDefined->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the test emits it to run the combo's change
        // handler.
        emit dlg.cmbUserDefined->activated(0);
        EXPECT_EQ(dlg.GetCategory(), kFirstUserFieldCategory);
        EXPECT_EQ(dlg.lblList->text().toStdString(), "Shift");
        // NIGHT appears once and DAY once: repeated and empty values of the column are not listed.
        EXPECT_EQ(ListItems(*dlg.ListUserDefined), (Strings{"NIGHT", "DAY"}));
        // Unselecting DAY leaves Shift = NIGHT as the choice.
        dlg.ListUserDefined->SetSelected(1, false);
        dlg.BEmployee->click();
        dlg.OK->click();
        return ui::mrNone;
    });
    auto range = ui::Create<TFRange>(working, [] { return std::string(); });
    ASSERT_EQ(range->ShowModal(), ui::mrOk);
    EXPECT_EQ(working.Filter(), "( EmpNo = 'E1')\r\n AND (ActInact = 0) ");
}

TEST_F(AccrualSelectionTest, MoreThan256EmployeesAreRefusedAndNoFilterTakesTheUnchosenOnes) {
    // The working set is replaced by 258 employees of cost center C1, above the 256 limit.
    working.EmptyTable();
    {
        db::TtbTable& table = working;
        for (int n = 1; n <= 258; ++n) {
            table.Append();
            table.FieldByName("EmpNo")->SetAsString("X" + std::to_string(1000 + n));
            table.FieldByName("CstCenter")->SetAsString("C1");
            table.Post();
        }
    }
    // The same filter is what the employeeFilter callback at 1053 returns.
    working.SetFilter("CstCenter = 'C1'");
    ui::TGTestResponder responder;
    // Two warnings are expected in order: one refusing more than 256 chosen employees, one for
    // more than 256 to process.
    responder.ExpectBox(ui::mrOk).WithText("You can't select more than 256 empployees.");
    responder.ExpectBox(ui::mrOk).WithText("There are more than 256 empployees to proccess.");
    responder.AnswerModalAs<TFEmployee>("TFEmployee", [](TFEmployee& dlg) {
        EXPECT_EQ(dlg.ListEmployee->Count(), 258);
        dlg.BFilter->click();
        // The refused Filter leaves the working table's filter and the list untouched.
        EXPECT_EQ(dlg.WorkingTable().Filter(), "CstCenter = 'C1'");
        EXPECT_EQ(dlg.ListEmployee->Count(), 258);
        dlg.ListEmployee->SetSelected(0, false);
        dlg.btnNoFilter->click();  // 257 chosen
        EXPECT_EQ(dlg.ListEmployee->Count(), 258);
        dlg.ListEmployee->SetSelected(1, false);
        dlg.btnNoFilter->click();  // 256 chosen, 2 not: a filter of those two
        // Each item is the number followed by two spaces, the short names being empty.
        EXPECT_EQ(ListItems(*dlg.ListEmployee), (Strings{"X1001  ", "X1002  "}));
        EXPECT_EQ(dlg.WorkingTable().Filter(),
                  "( EmpNo = 'X1001')\r\n OR \r\n( EmpNo = 'X1002')\r\n AND (ActInact = 0) ");
        dlg.ListEmployee->SelectAll();
        dlg.btnNoFilter->click();  // everyone chosen: the main window's filter
        dlg.BBCancel->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<TFRange>("TFRange", [](TFRange& dlg) {
        dlg.BEmployee->click();
        dlg.Cancel->click();
        return ui::mrNone;
    });
    auto range = ui::Create<TFRange>(working, [] { return std::string("CstCenter = 'C1'"); });
    range->ShowModal();
    // After Cancel the working table keeps the callback's filter.
    EXPECT_EQ(working.Filter(), "CstCenter = 'C1'");
}

}  // namespace
}  // namespace selection::accrual
