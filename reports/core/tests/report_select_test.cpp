// Selecting employees with the real selection filter library: categories with added and removed
// employees, activity, a filter expression over the user-defined fields, an invalid filter (its box through
// the program's hook, once per text in an unattended run), a failing filter that stops the run, and the
// library that is missing or lacks the exports. Also the printers the core sees in such a program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/seams/PrinterNames.h"
#include "platform/win/Libraries.h"
#include "reports/core/FilterLibrary.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

using testing::Properties;
using Strings = std::vector<std::string>;

class ReportSelectTest : public testing::RunTest {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 13) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};

    void SetUp() override {
        RunTest::SetUp();
        Member("1001");
        Member("1002");
        Member("1003", "D2");     // outside the profile's departments
        Member("1004", "D1", 1);  // inactive
        const auto fields = [&](const char* no, const char* f1, const char* f2) {
            Table("USER_DEFINED_FIELDS").Text("Employee Number", no).Text("Field1", f1).Text("Field2", f2).Post();
        };
        fields("1001", "A", "7");
        fields("1002", "B", "abc");
        fields("1003", "A", "3");
        fields("1004", "A", "9");
    }
    void TearDown() override {
        TFilterLibrary::SetLibraryName("selfilt.dll");
        ui::Application().SetUnattended(false);
        RunTest::TearDown();
    }

    // The employees a run of the profile reports; "error: " and the text when it stops.
    std::string Reported(const Properties& p, const std::string& expression = "") {
        const int repId = Profile(p);
        if (!expression.empty()) WriteExpression(*dm, repId, expression);
        return RunReported(repId);
    }
    std::string RunReported(int repId) {
        TReport r(*dm);
        try {
            EXPECT_TRUE(r.Load(repId));
            r.Run();
        } catch (const std::exception& error) {
            return std::string("error: ") + error.what();
        }
        return Employees(repId);
    }
    std::string Employees(int repId) {
        std::string list;
        for (const std::string& no : Rows(dm->tbTableRPT_TIMECARD_EMPL, repId, {"EmpNo"}))
            list += (list.empty() ? "" : " ") + no;
        return list;
    }
};

TEST_F(ReportSelectTest, CategoriesAddedAndRemovedEmployeesAndActivity) {
    Running();
    Properties p = BaseProfile();
    EXPECT_EQ(Reported(p), "1001 1002 1004");
    p[prop::kEmployeesRemoved] = {"1001", "1002"};
    p[prop::kEmployeesAdded] = {"1001", "1003"};  // removed and added: a member; added outside: a member
    EXPECT_EQ(Reported(p), "1001 1003 1004");
    p[prop::kActivity] = {"0"};
    EXPECT_EQ(Reported(p), "1001 1003");
    p[prop::kActivity] = {"2"};
    EXPECT_EQ(Reported(p), "1004");
    // An empty category list selects by the added employees alone.
    p = BaseProfile();
    p.erase(prop::kJobClasses);
    p[prop::kEmployeesAdded] = {"1002"};
    EXPECT_EQ(Reported(p), "1002");
}

TEST_F(ReportSelectTest, TheFilterExpressionSelectsThroughTheLibrary) {
    Running();
    EXPECT_EQ(Reported(BaseProfile(), "FIELD1 = 'A'"), "1001 1004");
    EXPECT_EQ(Reported(BaseProfile(), "(FIELD1 = 'A') AND (FIELD2 = '9')"), "1004");
    // Outside a run no library is bound.
    const int repId = Profile(BaseProfile());
    WriteExpression(*dm, repId, "FIELD1 = 'A'");
    TReport r(*dm);
    ASSERT_TRUE(r.Load(repId));
    try {
        r.SelectEmployee("1001", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "selfilt.dll wrong or not found");
    }
}

// A filter that does not parse stops the run at its first employee, as a failing one does: the run raises the
// parser's reason once (no box of the library per employee), and the work tables keep the last run's rows.
TEST_F(ReportSelectTest, AnInvalidFilterStopsTheRunWithTheParsersReason) {
    Running();
    const int repId = Profile(BaseProfile());
    ASSERT_EQ(RunReported(repId), "1001 1002 1004");
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended);
        ui::Application().SetUnattended(unattended);
        ui::TGTestResponder responder;
        WriteExpression(*dm, repId, "FIELD1 =");
        TReport r(*dm);
        ASSERT_TRUE(r.Load(repId));
        try {
            r.Run();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("Invalid filter string: ", 0), 0u) << message;
            EXPECT_GT(message.size(), std::string("Invalid filter string: ").size()) << "the parser's reason";
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_TRUE(responder.Boxes().empty());
        EXPECT_FALSE(dm->tbDatabaseHXCardReport.InTransaction());
        EXPECT_EQ(Employees(repId), "1001 1002 1004");
    }
    ui::Application().SetUnattended(false);
}

TEST_F(ReportSelectTest, AFailingFilterStopsTheRunAndRollsItBack) {
    Running();
    const int repId = Profile(BaseProfile());
    ASSERT_EQ(RunReported(repId), "1001 1002 1004");
    WriteExpression(*dm, repId, "ASINTEGER(FIELD2) > 5");
    TReport r(*dm);
    ASSERT_TRUE(r.Load(repId));
    bool after = false;
    r.SetOnAfterRun([&](TReport&) { after = true; });
    try {
        r.Run();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("abc"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(after);
    EXPECT_FALSE(dm->tbDatabaseHXCardReport.InTransaction());
    EXPECT_EQ(Employees(repId), "1001 1002 1004");
}

TEST_F(ReportSelectTest, NoLibraryAtTheBindersPath) {
    Running();
    const int repId = Profile(BaseProfile());
    TFilterLibrary::SetLibraryName(root.File("nowhere/libselfilt.so"));
    TReport r(*dm);
    ASSERT_TRUE(r.Load(repId));
    std::string calls;
    r.SetOnBeforeRun([&](TReport&) { calls += "before "; });
    r.SetOnAfterRun([&](TReport&) { calls += "after "; });
    try {
        r.Run();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Error during loading library - dll not found");
    }
    EXPECT_EQ(calls, "");
    EXPECT_EQ(Count(dm->tbTableRPT_TIMECARD_EMPL, repId), 0);
}

TEST_F(ReportSelectTest, ALibraryWithoutTheExportsIsFreedBeforeTheAfterRunCallback) {
    Running();
    const int repId = Profile(BaseProfile());
    ASSERT_EQ(RunReported(repId), "1001 1002 1004");
    TFilterLibrary::SetLibraryName(REPORTS_NO_EXPORTS_LIBRARY);
    TReport r(*dm);
    ASSERT_TRUE(r.Load(repId));
    std::string calls;
    r.SetOnBeforeRun([&](TReport&) { calls += "before "; });
    r.SetOnAfterRun([&](TReport&) {
        calls += "after";
        EXPECT_FALSE(dm->tbDatabaseHXCardReport.InTransaction());
        EXPECT_EQ(dlopen(REPORTS_NO_EXPORTS_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
    });
    try {
        r.Run();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Wrong selfilt.dll");
    }
    EXPECT_EQ(calls, "after");
    EXPECT_EQ(Employees(repId), "1001 1002 1004");
}

// The report core asks its seam for the installed printers; in a program over the class library (as this
// test program is) they are the printer object's, here the installation's list, though the core never
// names that object.
TEST(ReportProgramSeamsTest, TheCoreSeesTheProgramsPrinters) {
    const std::string before = std::getenv("HORALIS_PRINTERS") ? std::getenv("HORALIS_PRINTERS") : "";
    ::setenv("HORALIS_PRINTERS", "Front desk;Payroll", 1);
    const Strings printers = ui::InstalledPrinters();
    ::setenv("HORALIS_PRINTERS", before.c_str(), 1);
    EXPECT_EQ(printers, (Strings{"Front desk", "Payroll"}));
}

}  // namespace
}  // namespace reports
