/*
 * Builds test installations for the selection dialogs. SetUp resets the application and pins the
 * clock, and Install lays out the listed tables for a login user. The Add helpers write single
 * rows through the installation's table writers, and Commit makes them visible. InstallCompany
 * combines these into one fixed company. TearDown drops the installation before the clock
 * override, then resets the application again.
 */
#include "shared/selection/tests/SelectionFixture.h"

#include "shared/UserIdScramble.h"
#include "shared/selection/Categories.h"
#include "tools/fixture/Catalogue.h"

namespace selection::testing {

// The date serial from EncodeDate is truncated to whole days.
int Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

void SelectionTest::SetUp() {
    ui::Application().Reset();
    // While the override lives, clock reads return the fixture's manual clock, half a day past the
    // fixed day.
    clockOverride_ = std::make_unique<rtl::ClockOverride>(clock);
}

void SelectionTest::TearDown() {
    // The installation is released before the clock override, the reverse of their creation order.
    installation_.reset();
    clockOverride_.reset();
    ui::Application().Reset();
}

void SelectionTest::Install(const std::string& loginUser) {
    fixture::InstallationOptions options;
    options.loginUser = loginUser;
    const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
    // Every table a selection test may touch is laid out, even when the test writes no rows to it.
    for (const char* name : {"EMP_MASTER", "PAY_CLASS", "DEPARTMENT", "CST_CENTER", "JOB_CLASS", "USER_DEFINED_FIELDS",
                             "USER_DEFINED_NAMES", "ACCESS_FIELDS", "ACCESS_DEPT", "PROFILE_NAME", "PROFILE_SETS"})
        options.tables.push_back(catalogue.Table(name));
    installation_ = std::make_unique<fixture::Installation>(options);
}

void SelectionTest::AddCode(int category, const std::string& code, const std::string& description) {
    // CodeTableOf names the table and its code and description columns for the category, so one
    // helper serves every code table passed in. Pay classes have their own helper for period and
    // start.
    const TCodeTable& def = CodeTableOf(static_cast<TCategory>(category));
    Table(def.table).Text(def.codeField, code).Text(def.descField, description).Post();
}

void SelectionTest::AddPayClass(const std::string& code, const std::string& description, int payPeriod, int payStart) {
    Table("PAY_CLASS")
        .Text("PayClass", code)
        .Text("PayDescrip", description)
        .Integer("PayPeriod", payPeriod)
        .Day("PayStart", payStart)
        .Post();
}

void SelectionTest::AddEmployee(const std::string& empNo, const std::string& shtName, const std::string& costCenter,
                                const std::string& department, const std::string& jobClass, const std::string& payClass,
                                int actInact) {
    Table("EMP_MASTER")
        .Text("EmpNo", empNo)
        .Text("ShtName", shtName)
        .Text("CstCenter", costCenter)
        .Text("DptNo", department)
        .Text("JobClass", jobClass)
        .Text("PayClass", payClass)
        .Integer("ActInact", actInact)
        .Post();
}

void SelectionTest::AddUserFields(const std::string& empNo, const std::array<std::string, 10>& values) {
    fixture::TableWriter& table = Table("USER_DEFINED_FIELDS");
    table.Text("Employee Number", empNo);
    // Columns Field1..Field10 take values[0]..values[9].
    for (int i = 0; i < 10; ++i) table.Text("Field" + std::to_string(i + 1), values[i]);
    table.Post();
}

void SelectionTest::AddAccess(const std::string& user, int field, const std::string& value) {
    // The user id is stored scrambled, the form TUserFieldRestrictions::Load searches by.
    Table("ACCESS_FIELDS")
        .Text("UserID", shared::ToAngou(user))
        .Integer("Field", field)
        .Text("FieldValue", value)
        .Post();
}

void SelectionTest::AddAccessDept(const std::string& user, const std::string& department) {
    Table("ACCESS_DEPT").Text("UserID", shared::ToAngou(user)).Text("Dept", department).Post();
}

void SelectionTest::AllowEverything(const std::string& user) {
    // Fields 0..13 cover the four code categories and the ten user-defined fields (4..13), each
    // given the all-values marker.
    for (int field = 0; field < 14; ++field) AddAccess(user, field, kAllValuesMarker);
}

void SelectionTest::InstallCompany() {
    Install("ADMIN");
    AddCode(ctDepartment, "ASSY", "Assembly");
    AddCode(ctDepartment, "PACK", "Packing");
    AddCode(ctDepartment, "SHIP", "Shipping");
    AddCode(ctDepartment, "OFFICE", "Office");
    AddCode(ctCostCenter, "1", "Plant");
    AddCode(ctCostCenter, "10", "Warehouse");
    AddCode(ctJobClass, "OPER", "Operator");
    AddCode(ctJobClass, "CLERK", "Clerk");
    AddPayClass("WK", "Weekly", 0, Day(2023, 1, 2));
    AddPayClass("MON", "Monthly", 3, Day(2022, 12, 10));
    AddEmployee("1001", "Adams, Ann", "1", "ASSY", "OPER", "WK");
    AddEmployee("1002", "Brown, Bob", "1", "PACK", "OPER", "WK");
    AddEmployee("1003", "Clark, Cid", "10", "SHIP", "CLERK", "MON");
    AddEmployee("1004", "Dunn, Dora", "10", "OFFICE", "CLERK", "MON");
    // The trailing 1 sets ActInact for 1005, the one inactive employee; the others take the
    // default 0.
    AddEmployee("1005", "Evans, Eve", "1", "ASSY", "OPER", "WK", 1);
    AddEmployee("1006", "Ford, Fay", "1", "ASSY", "OPER", "MON");
    // ADMIN gets marker rows in all 14 fields.
    AllowEverything("ADMIN");
    // Nothing written above is visible to the dialogs' readers before this commit.
    Commit();
}

}  // namespace selection::testing
