// The selection dialogs' logic on small installations: category lists by the user's ACCESS_FIELDS rows
// (with the all-values marker), the basic variant's ACCESS_DEPT rule, the user-defined restrictions, the
// employee test, and the records built from and collected by a stored selection.
#include <gtest/gtest.h>

#include "shared/UserIdScramble.h"
#include "shared/selection/CategoryLoading.h"
#include "shared/selection/EmployeeMatch.h"
#include "shared/selection/SelectionRecord.h"
#include "shared/selection/UserFieldRestrictions.h"
#include "shared/selection/tests/SelectionFixture.h"

namespace selection {
namespace {

using testing::SelectionTest;
using Strings = std::vector<std::string>;

class CategoryListTest : public SelectionTest {};

TEST_F(CategoryListTest, TableOfCasesOverCategoriesAndUsers) {
    Install("ANNA");
    AddCode(ctDepartment, "ASSY", "Assembly");
    AddCode(ctDepartment, "PACK", "Packing");
    AddCode(ctCostCenter, "1", "Plant");
    AddCode(ctCostCenter, "10", "Warehouse");
    AddCode(ctCostCenter, "20", "Yard");
    AddCode(ctJobClass, "OPER", "Operator");
    AddCode(ctPayClass, "WK", "Weekly");
    // ANNA: every department, two cost centers (one of them twice as a value the table lacks), one job class.
    AddAccess("ANNA", ctDepartment, kAllValuesMarker);
    AddAccess("ANNA", ctCostCenter, "20");
    AddAccess("ANNA", ctCostCenter, "1");
    AddAccess("ANNA", ctCostCenter, "99");
    AddAccess("ANNA", ctJobClass, "OPER");
    // BEN: two departments by name; the marker of another category does not open this one.
    AddAccess("BEN", ctDepartment, "PACK");
    AddAccess("BEN", ctDepartment, "ASSY");
    AddAccess("BEN", ctPayClass, kAllValuesMarker);
    Commit();

    struct Case {
        const char* user;
        TCategory category;
        Strings items;
    } cases[] = {
        {"ANNA", ctDepartment, {"ASSY  Assembly", "PACK  Packing"}},
        {"ANNA", ctCostCenter, {"1  Plant", "20  Yard"}},  // key order of the values; "99" adds nothing
        {"ANNA", ctJobClass, {"OPER  Operator"}},
        {"ANNA", ctPayClass, {}},  // no row: nothing allowed
        {"BEN", ctDepartment, {"ASSY  Assembly", "PACK  Packing"}},
        {"BEN", ctPayClass, {"WK  Weekly"}},
        {"BEN", ctCostCenter, {}},
        {"NOBODY", ctDepartment, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadUserCategoryItems(shared::ToAngou(c.user), c.category), c.items) << c.user << " " << c.category;
}

TEST_F(CategoryListTest, BasicVariantTakesDepartmentsFromAccessDeptInRowOrder) {
    Install("ANNA");
    AddCode(ctDepartment, "ASSY", "Assembly");
    AddCode(ctDepartment, "PACK", "Packing");
    AddCode(ctDepartment, "SHIP", "Shipping");
    AddAccessDept("ANNA", "SHIP");
    AddAccessDept("ANNA", "GONE");
    AddAccessDept("ANNA", "ASSY");
    AddAccessDept("BEN", "PACK");
    // ACCESS_FIELDS rows play no part in the basic variant.
    AddAccess("ANNA", ctDepartment, kAllValuesMarker);
    Commit();
    EXPECT_EQ(LoadAccessDeptItems(shared::ToAngou("ANNA")), (Strings{"ASSY  Assembly", "SHIP  Shipping"}));
    EXPECT_EQ(LoadAccessDeptItems(shared::ToAngou("BEN")), (Strings{"PACK  Packing"}));
    EXPECT_EQ(LoadAccessDeptItems(shared::ToAngou("CARL")), Strings{});
    EXPECT_EQ(LoadCodeTableItems(ctDepartment), (Strings{"ASSY  Assembly", "PACK  Packing", "SHIP  Shipping"}));
}

TEST(ItemCode, IsTheTrimmedItemUpToItsFirstBlank) {
    EXPECT_EQ(ItemCode("10  Warehouse"), "10");
    EXPECT_EQ(ItemCode("  ASSY"), "ASSY");
    EXPECT_EQ(ItemCode(""), "");
    EXPECT_EQ(MakeItem("1001", "Adams, Ann"), "1001  Adams, Ann");
}

TEST(IsInList, TableOfCases) {
    struct Case {
        const char* value;
        Strings list;
        bool expected;
    } cases[] = {
        {"", {}, true},           {"", {"RED"}, true},    {"RED", {}, false}, {"RED", {"BLUE", " RED  "}, true},
        {" RED ", {"RED"}, true}, {"RE", {"RED"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TUserFieldRestrictions::IsInList(c.value, c.list), c.expected) << c.value;
}

class RestrictionTest : public SelectionTest {};

TEST_F(RestrictionTest, MarkerTakesEveryRowsValueAndRowsTheirNonEmptyValues) {
    Install("ANNA");
    AddUserFields("1001", {"RED", "", "NORTH"});
    AddUserFields("1002", {"", "", "SOUTH"});
    AddAccess("ANNA", 4, kAllValuesMarker);  // Field1: every row's value, empty ones too
    AddAccess("ANNA", 6, "NORTH");           // Field3: the listed value
    AddAccess("ANNA", 6, "");                // an empty value is not listed
    Commit();
    TUserFieldRestrictions restrictions;
    restrictions.Load(shared::ToAngou("ANNA"));
    EXPECT_EQ(restrictions.List(0), (Strings{"RED", ""}));
    EXPECT_EQ(restrictions.List(1), Strings{});
    EXPECT_EQ(restrictions.List(2), Strings{"NORTH"});
}

class EmployeeMatchTest : public SelectionTest {};

TEST_F(EmployeeMatchTest, CodesActiveAndUserDefinedRestrictions) {
    InstallCompany();
    AddUserFields("1001", {"", "", ""});       // empty Field3 passes any restriction
    AddUserFields("1002", {"", "", "NORTH"});  // listed
    AddUserFields("1003", {"", "", "SOUTH"});  // not listed
    Commit();                                  // 1004 and 1006 have no row: they pass

    TCategoryCodes codes;
    codes.SetFromLines(ctCostCenter, {"1", "10"});
    codes.SetFromLines(ctDepartment, {"ASSY", "PACK", "SHIP", "OFFICE"});
    codes.SetFromLines(ctJobClass, {"OPER", "CLERK"});
    codes.SetFromLines(ctPayClass, {"WK", "MON"});
    TUserFieldRestrictions restrictions;
    restrictions.SetList(2, {"NORTH"});
    const auto walk = [&](const TUserFieldRestrictions* r) {
        Strings found;
        ForEachMatchingEmployee(codes, r, [&](const TEmployeeRow& row) { found.push_back(EmployeeItem(row)); });
        return found;
    };
    // 1005 is inactive.
    EXPECT_EQ(walk(nullptr), (Strings{"1001  Adams, Ann", "1002  Brown, Bob", "1003  Clark, Cid", "1004  Dunn, Dora",
                                      "1006  Ford, Fay"}));
    EXPECT_EQ(walk(&restrictions),
              (Strings{"1001  Adams, Ann", "1002  Brown, Bob", "1004  Dunn, Dora", "1006  Ford, Fay"}));
    // Whole codes: "10" does not admit cost center "1".
    codes.SetFromLines(ctCostCenter, {"10"});
    EXPECT_EQ(walk(nullptr), (Strings{"1003  Clark, Cid", "1004  Dunn, Dora"}));
}

class SelectionRecordTest : public SelectionTest {};

TEST_F(SelectionRecordTest, BuildsEmployeesExcludedCodesAndCount) {
    InstallCompany();
    TUserFieldRestrictions restrictions;
    TRangeChoices choices;
    choices.SelectedItems[ctCostCenter] = {"1  Plant"};
    choices.SelectedItems[ctDepartment] = {"ASSY  Assembly", "PACK  Packing"};
    choices.SelectedItems[ctJobClass] = {"OPER  Operator"};
    choices.SelectedItems[ctPayClass] = {"WK  Weekly", "MON  Monthly"};
    choices.RangeKind = rkNextPayPeriods;
    choices.PayClassItem = "MON  Monthly";
    choices.NextText = "3";
    choices.DistanceText = "7";
    choices.Until = true;
    choices.CountUnit = 1;
    choices.StartDate = testing::Day(2023, 1, 1);
    choices.EndDate = testing::Day(2023, 1, 31);

    // An employee list never filled: every matching employee is chosen.
    TRangeSelection built = BuildSelectionRecord(choices, restrictions, "OWNER", "Plant");
    EXPECT_EQ(built.Owner, "OWNER");
    EXPECT_EQ(built.ProfileName, "Plant");
    EXPECT_EQ(built.Employees, "1001\r\n1002\r\n1006\r\n");
    EXPECT_EQ(built.ExcludedEmployees, "");
    EXPECT_EQ(built.CostCenters, "1\r\n");
    EXPECT_EQ(built.Departments, "ASSY\r\nPACK\r\n");
    EXPECT_EQ(built.JobClasses, "OPER\r\n");
    EXPECT_EQ(built.PayClasses, "WK\r\nMON\r\n");
    EXPECT_EQ(built.RangePayClass, "MON");
    EXPECT_EQ(built.Count, 3);
    EXPECT_TRUE(built.Until);
    EXPECT_EQ(built.CountUnit, 1);
    EXPECT_EQ(built.StartDate, testing::Day(2023, 1, 1));

    // A filled list: the employees not selected there are excluded.
    choices.EmployeeItems = {"1001  Adams, Ann", "1002  Brown, Bob", "1006  Ford, Fay"};
    choices.SelectedEmployeeItems = {"1002  Brown, Bob"};
    choices.RangeKind = rkDateRange;
    built = BuildSelectionRecord(choices, restrictions, "OWNER", "Plant");
    EXPECT_EQ(built.Employees, "1002\r\n");
    EXPECT_EQ(built.ExcludedEmployees, "1001\r\n1006\r\n");
    EXPECT_EQ(built.Count, 7);
    choices.RangeKind = rkToday;
    EXPECT_EQ(BuildSelectionRecord(choices, restrictions, "OWNER", "").Count, 0);
    choices.RangeKind = rkNextWeeks;
    choices.NextText = "";
    EXPECT_EQ(BuildSelectionRecord(choices, restrictions, "OWNER", "").Count, 0);
}

TEST_F(SelectionRecordTest, CollectsWhatAStoredSelectionSelectsToday) {
    InstallCompany();
    TUserFieldRestrictions restrictions;
    TRangeSelection stored;
    stored.CostCenters = "10\r\n";
    stored.Departments = "ASSY\r\nPACK\r\nSHIP\r\nOFFICE\r\n";
    stored.JobClasses = "OPER\r\nCLERK\r\n";
    stored.PayClasses = "WK\r\nMON\r\n";
    stored.Employees = "1001\r\n1003\r\n1004\r\n";
    stored.ExcludedEmployees = "1004\r\n";
    // Cost center "10" never admits the employees of "1"; 1004 is excluded.
    EXPECT_EQ(CollectProfileEmployees(stored, restrictions), Strings{"1003"});
    stored.CostCenters = "1\r\n10\r\n";
    stored.ExcludedEmployees = "";
    EXPECT_EQ(CollectProfileEmployees(stored, restrictions), (Strings{"1001", "1003", "1004"}));
    // An employee who moved to a department the selection does not hold drops out.
    stored.Departments = "ASSY\r\nSHIP\r\n";
    EXPECT_EQ(CollectProfileEmployees(stored, restrictions), (Strings{"1001", "1003"}));
}

TEST(TextLines, SplitAndJoin) {
    EXPECT_EQ(TextLines("A\r\nB\r\n"), (Strings{"A", "B"}));
    EXPECT_EQ(TextLines("A\r\n\r\nB"), (Strings{"A", "", "B"}));
    EXPECT_EQ(TextLines(""), Strings{});
    EXPECT_EQ(LinesText({"A", "B"}), "A\r\nB\r\n");
    EXPECT_EQ(LinesText({}), "");
}

}  // namespace
}  // namespace selection
