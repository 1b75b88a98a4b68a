/*
 * Tests how AcrlLib builds the employee working set, the table behind its tblEmpMaster component,
 * from the login user's ACCESS_FIELDS rows. Each test installs a company, commits it, then calls
 * Build, which runs BuildEmployeeWorkingSet and reads back the employee numbers the component
 * shows. With no restriction the component reads EMP_MASTER itself. Otherwise it reads
 * ACCRUAL_EMP, filled with the matching employees. Further tests cover a missing login, repeated
 * builds, recreating the ACCRUAL_EMP file, and copying benefit pay codes from the working row back
 * to the master.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "shared/UserIdScramble.h"

namespace accruals::testing {
namespace {

class WorkingSetTest : public AcrlLibTest {
protected:
    // Six employees over two cost centers and three departments; a user-defined field for two of them.
    void InstallCompany(const std::string& loginUser = "JOE") {
        Install(loginUser);
        // Only E1 gets a hire date, which WorkingSetRowsCarryTheMastersFields reads back from the
        // working row.
        AddEmployee("E1", "D1", "C1", Day(2001, 1, 1));
        AddEmployee("E2", "D1", "C2");
        AddEmployee("E3", "D2", "C1");
        AddEmployee("E4", "D2", "C2");
        AddEmployee("E5", "D3", "C1");
        AddEmployee("E6", "D3", "C2");
        // By the cases below, Field3 is reached as access field 6 (NIGHT matches E2 and E5) and
        // Field4 as field 7 (LEAD matches only E5).
        Table("USER_DEFINED_FIELDS").Text("Employee Number", "E2").Text("Field3", "NIGHT").Post();
        Table("USER_DEFINED_FIELDS")
            .Text("Employee Number", "E5")
            .Text("Field3", "NIGHT")
            .Text("Field4", "LEAD")
            .Post();
        // Another user's rows never count.
        Access("ANN", 1, "D3");
    }
    void Access(const std::string& user, int field, const std::string& value) {
        // The user ID is stored scrambled with ToAngou, the same form the cases use when they
        // filter and append rows for JOE.
        Table("ACCESS_FIELDS")
            .Text("UserID", shared::ToAngou(user))
            .Integer("Field", field)
            .Text("FieldValue", value)
            .Post();
    }
    // The employees the working table shows, and which table it reads.
    std::vector<std::string> WorkingSet() {
        db::TtbTable& employees = host.Component(AcrlComponent::tblEmpMaster);
        // The component is opened only when inactive, so a table the library already opened is
        // read as the library left it.
        if (!employees.Active()) employees.Open();
        std::vector<std::string> numbers;
        for (employees.First(); !employees.Eof(); employees.Next())
            numbers.push_back(employees.FieldByName("EmpNo")->AsString());
        return numbers;
    }
    std::string WorkingTable() { return host.Component(AcrlComponent::tblEmpMaster).TableName(); }
    std::vector<std::string> Build() {
        // The list starts non-empty. The tests check only the working table the call leaves
        // behind, not this list.
        std::vector<std::string> restrictions{"stale"};
        lib.BuildEmployeeWorkingSet(restrictions);
        return WorkingSet();
    }

    AcrlTestHost host;
    AcrlLib lib{host};
};

using Numbers = std::vector<std::string>;

TEST_F(WorkingSetTest, UserWithoutRestrictionsWorksOnTheEmployeeMaster) {
    InstallCompany();
    Commit();
    EXPECT_EQ(Build(), (Numbers{"E1", "E2", "E3", "E4", "E5", "E6"}));
    EXPECT_EQ(WorkingTable(), "EMP_MASTER");
    EXPECT_EQ(lib.CountEmployees(), 6);
}

TEST_F(WorkingSetTest, RestrictionsOfOneFieldAreAlternativesAndFieldsMustAllBeMet) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> rows;
        Numbers expected;
        const char* table;
    };
    // Rows of one field are alternatives and different fields must all match. For example, D1 or
    // D2 together with C1 keeps E1 (D1, C1) and E3 (D2, C1). A "\n" value alone falls back to the
    // whole EMP_MASTER, while a department that matches nobody still gives an empty ACCRUAL_EMP.
    const std::vector<Case> cases = {
        {"one department", {{1, "D2"}}, {"E3", "E4"}, "ACCRUAL_EMP"},
        {"a field that matches nobody", {{1, "D9"}, {0, "C1"}}, {}, "ACCRUAL_EMP"},
        {"one match of the one field", {{7, "LEAD"}}, {"E5"}, "ACCRUAL_EMP"},
        {"one match of two fields", {{7, "LEAD"}, {1, "D9"}}, {}, "ACCRUAL_EMP"},
        {"departments and a cost center", {{1, "D1"}, {1, "D2"}, {0, "C1"}}, {"E1", "E3"}, "ACCRUAL_EMP"},
        {"user-defined field", {{6, "NIGHT"}}, {"E2", "E5"}, "ACCRUAL_EMP"},
        {"user-defined field and cost center", {{6, "NIGHT"}, {0, "C1"}}, {"E5"}, "ACCRUAL_EMP"},
        {"only the all-values marker", {{1, "\n"}}, {"E1", "E2", "E3", "E4", "E5", "E6"}, "EMP_MASTER"},
        {"matches nobody", {{1, "D9"}}, {}, "ACCRUAL_EMP"},
    };
    InstallCompany();
    Commit();
    db::TtbTable access;
    access.SetDatabaseName(fixture::kDatabaseAlias);
    access.SetTableName("ACCESS_FIELDS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's rows of this case, beside the other user's.
        access.Open();
        // The filter limits deletion to JOE's rows, so ANN's D3 row stays in the table through
        // every case.
        access.SetFilter("UserID = " + db::QuoteFilterValue(shared::ToAngou("JOE")));
        access.SetFiltered(true);
        while (!access.IsEmpty()) access.Delete();
        for (const auto& [field, value] : c.rows) {
            access.Append();
            access.FieldByName("UserID")->SetAsString(shared::ToAngou("JOE"));
            access.FieldByName("Field")->SetAsInteger(field);
            access.FieldByName("FieldValue")->SetAsString(value);
            access.Post();
        }
        access.Close();
        EXPECT_EQ(Build(), c.expected);
        EXPECT_EQ(WorkingTable(), c.table);
    }
}

TEST_F(WorkingSetTest, WorkingSetRowsCarryTheMastersFields) {
    InstallCompany();
    Access("JOE", 1, "D1");
    Commit();
    EXPECT_EQ(Build(), (Numbers{"E1", "E2"}));
    db::TtbTable& employees = host.Component(AcrlComponent::tblEmpMaster);
    employees.First();
    EXPECT_EQ(employees.FieldByName("ShtName")->AsString(), "Emp E1");
    EXPECT_EQ(employees.FieldByName("CstCenter")->AsString(), "C1");
    EXPECT_EQ(employees.FieldByName("HireDate")->AsDateTime(), Day(2001, 1, 1));
}

TEST_F(WorkingSetTest, MissingLoginSeesNobodyExceptInAnUnattendedRun) {
    InstallCompany();
    Commit();
    // Removing the login's User ID leaves no user: an interactive run shows nobody through
    // ACCRUAL_EMP, while an unattended run shows everyone and reports the user as ERRORS.
    win::TIniFile("HORALIS.INI").DeleteKey("Log In", "User ID");
    EXPECT_EQ(Build(), Numbers{});
    EXPECT_EQ(WorkingTable(), "ACCRUAL_EMP");
    host.unattended = true;
    EXPECT_EQ(Build(), (Numbers{"E1", "E2", "E3", "E4", "E5", "E6"}));
    EXPECT_EQ(WorkingTable(), "EMP_MASTER");
    std::string user;
    AcrlLib::GetLoggedInUser(user);
    EXPECT_EQ(user, "ERRORS");
}

TEST_F(WorkingSetTest, RebuildsHoldEachEmployeeOnceAndNeverWriteToTheMaster) {
    InstallCompany();
    Commit();
    EXPECT_EQ(Build().size(), 6u);  // everyone: the working table reads EMP_MASTER
    // The user gets a restriction: the next activation fills ACCRUAL_EMP, not the master.
    Access("JOE", 0, "C2");
    Commit();
    EXPECT_EQ(Build(), (Numbers{"E2", "E4", "E6"}));
    EXPECT_EQ(WorkingTable(), "ACCRUAL_EMP");
    // A second build with the same restriction gives the same three employees, not six, so
    // ACCRUAL_EMP is refilled rather than appended to.
    EXPECT_EQ(Build(), (Numbers{"E2", "E4", "E6"}));
    db::TtbTable master;
    master.SetDatabaseName(fixture::kDatabaseAlias);
    master.SetTableName("EMP_MASTER");
    master.Open();
    // EMP_MASTER still holds its six rows after both restricted builds.
    EXPECT_EQ(master.RecordCount(), 6);
}

TEST_F(WorkingSetTest, WorkFileIsEmptiedOrCreatedFromTheDictionary) {
    Install();
    // A leftover row in ACCRUAL_EMP must be gone after EnsureAccrualEmpTable.
    Table("ACCRUAL_EMP").Text("EmpNo", "OLD").Post();
    Commit();
    lib.EnsureAccrualEmpTable();
    EXPECT_EQ(WorkingSet(), Numbers{});

    // The component is closed before its file is removed.
    host.Component(AcrlComponent::tblEmpMaster).Close();
    const std::string file = win::MapPath("c:\\horalis\\f_acremp.btr");
    std::filesystem::remove(file);
    // The dictionary is the one of the programs' home that ODBC.INI names.
    win::TIniFile odbc("ODBC.INI");
    odbc.WriteString("Time & Attendance", "DataDirectory2", "C:\\NOWHERE");
    // With DataDirectory2 pointing at a missing directory, the call throws and leaves no file
    // behind. Once it points back at the programs directory, the file is created empty.
    EXPECT_ANY_THROW(lib.EnsureAccrualEmpTable());
    EXPECT_FALSE(std::filesystem::exists(file));
    odbc.WriteString("Time & Attendance", "DataDirectory2", fixture::kProgramsDirectory);
    lib.EnsureAccrualEmpTable();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(WorkingSet(), Numbers{});
}

TEST_F(WorkingSetTest, BenefitPayCodesAreCopiedIntoTheMaster) {
    InstallCompany();
    Access("JOE", 1, "D1");
    Commit();
    Build();
    db::TtbTable& employees = host.Component(AcrlComponent::tblEmpMaster);
    ASSERT_TRUE(employees.FindKey({"E2"}));
    // The edit goes to E2's row in the working table, not to the master.
    employees.Edit();
    employees.FieldByName("BnfPayCode2")->SetAsString("VAC");
    employees.FieldByName("BnfEligDate2")->SetAsDateTime(Day(2020, 2, 2));
    employees.Post();
    lib.CopyBenefitPayCodesToMaster("E2");
    // An employee number found nowhere is accepted without an exception.
    lib.CopyBenefitPayCodesToMaster("NOBODY");

    // The tblAllEmpMaster component shows that the pay code and eligibility date reached the
    // master row.
    db::TtbTable& master = host.Component(AcrlComponent::tblAllEmpMaster);
    ASSERT_TRUE(master.FindKey({"E2"}));
    EXPECT_EQ(master.FieldByName("BnfPayCode2")->AsString(), "VAC");
    EXPECT_EQ(master.FieldByName("BnfEligDate2")->AsDateTime(), Day(2020, 2, 2));
}

}  // namespace
}  // namespace accruals::testing
