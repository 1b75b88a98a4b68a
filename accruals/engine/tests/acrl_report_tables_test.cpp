/*
 * Tests for the accrual report work tables: the report info row, the employee build list, the
 * history copied by date range or by a print filter, the work history layout, and report paths and
 * failures. SetUp installs the tables and adds four employees, each with an accrual row. Helpers
 * post history rows, read whole tables back as text rows, and build the employee list from the
 * host module's employee table. Each test calls Commit before the functions under test run, and
 * then checks the tables those functions wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accruals/engine/AcrlReportTables.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "accruals/engine/tests/TableRows.h"
#include "platform/db/Dictionary.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

using Rows = TextRows;

class ReportTablesTest : public AcrlLibTest {
protected:
    void SetUp() override {
        AcrlLibTest::SetUp();
        Install();
        // Employees are added out of key order, so a list in EmpNo or last-name order proves it
        // follows the index and not the order the rows were inserted.
        for (const char* e : {"E3", "E1", "E2", "E4"}) {
            AddEmployee(e);
            Table("ACCRUAL_EMP").Text("EmpNo", e).Text("LstName", std::string("Last ") + e).Post();
        }
    }

    // Posts one history row with fixed hour texts; of those, only "3.25" in HISTNewHoursUnawarde
    // is checked later. The comment defaults to "c".
    void History(const std::string& empNo, int date, const std::string& payCode, const std::string& comment = "c") {
        Table("ACCRUAL_HISTORY")
            .Text("EmpNo", empNo)
            .Day("HISTDate", date)
            .Text("HISTPayCode", payCode)
            .Text("HISTUser", "SYSADD")
            .Text("HISTComments", comment)
            .Text("HISTOldHoursAwarded", "1.00")
            .Text("HISTNewHoursAwarded", "2.50")
            .Text("HISTOldHoursUnawarde", "0")
            .Text("HISTNewHoursUnawarde", "3.25")
            .Post();
    }

    static std::unique_ptr<db::TtbTable> Open(const std::string& name, const std::string& index = "") {
        return fixture::OpenTable(name, index);
    }

    // The rows of a table as texts of the given fields, in file order.
    static Rows Read(const std::string& name, const std::vector<std::string>& fields) {
        return ReadRows(*Open(name), fields);
    }

    // The employee list of the working table in the given order and filter.
    void BuildList(const std::string& index, const std::string& filter = "") {
        // Sets the index and filter on the module's own employee table. Filtering is on only for a
        // non-empty filter, so an empty string clears an earlier one. The table is opened only if
        // it is closed, so later calls reuse it with the new settings.
        db::TtbTable& employees = host.module.tblEmpMaster;
        employees.SetIndexName(index);
        employees.SetFilter(filter);
        employees.SetFiltered(!filter.empty());
        if (!employees.Active()) employees.Open();
        // The tests expect the working table's cursor to end on the last employee listed, E4,
        // after each build.
        BuildEmployeeList(employees);
    }

    AcrlTestHost host;
};

TEST_F(ReportTablesTest, ReportInfoHoldsTheRunAndTheSuiteVersion) {
    Commit();
    const double today = rtl::Date();
    WriteReportInfo({"VM8802", today, today, true, 0});
    const std::vector<std::string> fields = {"Program",      "Version",       "DateFrom",       "DateTo",
                                             "FirstKeyType", "SecondKeyType", "EmpKeyType",     "TimeFormat",
                                             "HoursFormat",  "PayCD1",        "UserDefinedLink"};
    EXPECT_EQ(Read(kReportInfoFile, fields),
              (Rows{{"VM8802", "5.20", "6/15/2024", "6/15/2024", "0", "2", "3", "0", "0", "", ""}}));

    // Without the key the version is the suite's first; the history window writes no key types.
    win::TIniFile("VM1000.ini").DeleteKey("Version", "Ver");
    // With the Version key deleted from VM1000.ini, the version written falls back to "4.5".
    WriteReportInfo({"VM8803", Day(2024, 2, 1), today, false, 2});
    auto info = Open(kReportInfoFile);
    ASSERT_EQ(info->RecordCount(), 1);
    info->First();
    EXPECT_EQ(info->FieldByName("Version")->AsString(), "4.5");
    EXPECT_EQ(info->FieldByName("Program")->AsString(), "VM8803");
    EXPECT_EQ(info->FieldByName("DateFrom")->AsDateTime(), Day(2024, 2, 1));
    for (const char* key : {"FirstKeyType", "SecondKeyType", "EmpKeyType"})
        EXPECT_EQ(info->FieldByName(key)->AsInteger(), 0) << key;
    EXPECT_EQ(info->FieldByName("TimeFormat")->AsInteger(), 0);
}

TEST_F(ReportTablesTest, EmployeeListFollowsTheWorkingTableAndEveryRunStartsAfresh) {
    Commit();
    BuildList(" 3 - LstName");
    EXPECT_EQ(Read(kEmployeeBuildFile, {"EmpNo"}), (Rows{{"E1"}, {"E2"}, {"E3"}, {"E4"}}));
    EXPECT_EQ(host.module.tblEmpMaster.FieldByName("EmpNo")->AsString(), "E4");

    // A second run with a filter holds nothing of the first.
    BuildList(" 0 - EmpNo", "EmpNo <> 'E2'");
    // Exactly three rows appear, so the first run's four rows were dropped, not kept alongside the
    // new ones.
    EXPECT_EQ(Read(kEmployeeBuildFile, {"EmpNo"}), (Rows{{"E1"}, {"E3"}, {"E4"}}));
    EXPECT_EQ(host.module.tblEmpMaster.FieldByName("EmpNo")->AsString(), "E4");

    // An empty selection gives an empty list.
    BuildList(" 0 - EmpNo", "EmpNo = 'NOBODY'");
    EXPECT_TRUE(Read(kEmployeeBuildFile, {"EmpNo"}).empty());
}

TEST_F(ReportTablesTest, HistoryRangeTakesTheSelectedEmployeesFromStartToEndInclusive) {
    // A 60-character comment, checked below to be copied whole into the report table.
    const std::string comment(60, 'x');
    History("E1", Day(2024, 1, 31), "VAC");  // before the start
    History("E1", Day(2024, 2, 1), "VAC", comment);
    History("E1", Day(2024, 3, 31), "SIC");  // on the end date
    History("E1", Day(2024, 4, 1), "VAC");   // after the end
    History("E2", Day(2024, 2, 10), "VAC");  // not selected
    History("E3", Day(2024, 3, 1), "VAC");
    Commit();
    BuildList(" 0 - EmpNo", "EmpNo <> 'E2'");
    // Of the six rows, 1/31 (before the start), 4/1 (after the end) and E2 (filtered out) are
    // dropped. That leaves 2/1 and 3/31 for E1 and 3/1 for E3, so the count is 3 and both end
    // dates are included. Every copied row carries Program "VM8803".
    EXPECT_EQ(CopyHistoryRange(Day(2024, 2, 1), Day(2024, 3, 31)), 3);
    EXPECT_EQ(Read(kReportHistoryFile, {"EmpNo", "HISTDate", "HISTPayCode", "HISTNewHoursUnawarde", "Program"}),
              (Rows{{"E1", "2/1/2024", "VAC", "3.25", "VM8803"},
                    {"E1", "3/31/2024", "SIC", "3.25", "VM8803"},
                    {"E3", "3/1/2024", "VAC", "3.25", "VM8803"}}));
    EXPECT_EQ(Read(kReportHistoryFile, {"HISTComments"})[0][0], comment);

    // A range without rows copies nothing and leaves a new, empty table.
    EXPECT_EQ(CopyHistoryRange(Day(2025, 1, 1), Day(2025, 2, 1)), 0);
    EXPECT_TRUE(Read(kReportHistoryFile, {"EmpNo"}).empty());
}

TEST_F(ReportTablesTest, WorkHistoryTakesTheHistoryLayoutFieldByField) {
    Commit();
    auto history = Open("ACCRUAL_HISTORY");
    auto work = Open("RPT_ACCRUAL_HISTORY");
    // The work table has every history field at the same position, with the same type and size,
    // plus one trailing field, Program.
    ASSERT_EQ(work->FieldCount(), history->FieldCount() + 1);
    for (int i = 0; i < history->FieldCount(); ++i) {
        EXPECT_EQ(work->Fields(i)->FieldName(), history->Fields(i)->FieldName());
        EXPECT_EQ(work->Fields(i)->DataType(), history->Fields(i)->DataType());
        EXPECT_EQ(work->Fields(i)->Size(), history->Fields(i)->Size());
    }
    EXPECT_EQ(work->Fields(history->FieldCount())->FieldName(), "Program");
}

TEST_F(ReportTablesTest, HistoryPrintCopiesTheRowsTheFilterKeeps) {
    // An employee number with an apostrophe, which the filter built for it must still match.
    History("O'1", Day(2024, 1, 5), "VAC");
    History("O'1", Day(2024, 2, 5), "SIC");
    History("O'1", Day(2024, 3, 5), "VAC");
    History("E1", Day(2024, 3, 5), "VAC");
    Commit();
    // The pay-code clause is joined with AND to a bracketed clause holding the start date, written
    // m/d/yyyy, and the employee number.
    EXPECT_EQ(HistoryPrintFilter("(HISTPayCode = 'VAC')", Day(1998, 7, 3), "E1"),
              "(HISTPayCode = 'VAC') AND (HISTDate >= '7/3/1998' AND EmpNo = 'E1')");
    auto history = Open("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
    history->SetFilter(HistoryPrintFilter("(HISTPayCode = 'VAC' OR HISTPayCode = 'SIC')", Day(2024, 2, 1), "O'1"));
    history->SetFiltered(true);
    // O'1's 1/5 row falls before 2/1 and the E1 row fails the employee test, so only the 2/5 SIC
    // and 3/5 VAC rows are copied: 2.
    EXPECT_EQ(CopyHistoryRows(*history), 2);
    EXPECT_EQ(Read(kReportHistoryFile, {"EmpNo", "HISTDate", "HISTPayCode", "Program"}),
              (Rows{{"O'1", "2/5/2024", "SIC", "VM8803"}, {"O'1", "3/5/2024", "VAC", "VM8803"}}));
    // After the copy, the source table is positioned on its first filtered row, 2/5/2024, not at
    // its end.
    EXPECT_EQ(history->FieldByName("HISTDate")->AsDateTime(), Day(2024, 2, 5));
}

TEST_F(ReportTablesTest, PathsAndFailures) {
    Commit();
    // The path is the report name joined to DataDirectory2 from the "Time & Attendance" section of
    // ODBC.INI. Without that key it falls back to C:\APPS\HORALIS.
    EXPECT_EQ(ReportPath("VM8801.RPT"), "C:\\APPS\\HORALIS\\PROGRAMS\\VM8801.RPT");
    win::TIniFile("ODBC.INI").DeleteKey("Time & Attendance", "DataDirectory2");
    EXPECT_EQ(ReportPath("VM8804.RPT"), "C:\\APPS\\HORALIS\\VM8804.RPT");
    // Writes back the same directory the first call was built from.
    win::TIniFile("ODBC.INI").WriteString("Time & Attendance", "DataDirectory2", "C:\\APPS\\HORALIS\\PROGRAMS");
    // A table the dictionary does not know fails with the builder's message and leaves the file alone.
    const std::string kept = win::MapPath("c:\\horalis\\NOTHERE.BTR");
    std::ofstream(kept) << "kept";
    EXPECT_THROW(RecreateWorkFile("NO_SUCH_TABLE", "c:\\horalis\\NOTHERE.BTR"), rtl::Exception);
    EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace accruals::testing
