/*
 * Builds the installation the report tests read: EMP_MASTER from the fixture catalogue plus four
 * work-table layouts parsed from text, filled with eight employees and their run 7 and run 8 rows.
 * SharedInstallation creates one temporary root per suite, lays out and fills the installation
 * under it once, and fixes each test's clock. The other helpers write definition files into the
 * data directory, capture a command's standard output and compare text with golden files under
 * HORALIS_REPORT_GOLDEN.
 */
#include "platform/report/tests/ReportFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/rtl/DateTime.h"
#include "platform/testing/Golden.h"
#include "platform/win/Paths.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/LayoutText.h"

namespace report::testing {

namespace {

// One EMP_MASTER row, all of it as text.
struct Employee {
    const char* empNo;
    const char* last;
    const char* first;
    const char* dpt;
    const char* cst;
    const char* job;
};
// Each department, cost center and job class holds four of the eight. D1 is 1001, 1002, 1005 and
// 1007; C1 is 1001, 1003, 1005 and 1006; J1 is 1001, 1002, 1006 and 1008.
const Employee kEmployees[] = {
    {"1001", "Adams", "Ann", "D1", "C1", "J1"}, {"1002", "Baker", "Bob", "D1", "C2", "J1"},
    {"1003", "Clark", "Cy", "D2", "C1", "J2"},  {"1004", "Davis", "Di", "D2", "C2", "J2"},
    {"1005", "Evans", "Eve", "D1", "C1", "J2"}, {"1006", "Fox", "Fay", "D2", "C1", "J1"},
    {"1007", "Gray", "Gus", "D1", "C2", "J2"},  {"1008", "Hill", "Hal", "D2", "C2", "J1"},
};

// Casts the encoded date to the int that the Day setters are given here.
int Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

}  // namespace

void FillRows(fixture::Installation& installation) {
    auto& master = installation.Table("EMP_MASTER");
    // Each chain sets the fields of one row, and Post writes it.
    for (const Employee& e : kEmployees)
        master.Text("EmpNo", e.empNo)
            .Text("LstName", e.last)
            .Text("FstName", e.first)
            .Text("DptNo", e.dpt)
            .Text("CstCenter", e.cst)
            .Text("JobClass", e.job)
            .Post();
    auto& empl = installation.Table("RPT_TIMECARD_EMPL");
    auto& daily = installation.Table("RPT_TIMECARD_DAILY");
    for (const Employee& e : kEmployees) {
        empl.Integer("RepId", 7).Text("EmpNo", e.empNo).Post();
        // n is the employee number's last digit, so first-day hours run from 495 for 1001 to 600
        // for 1008. For 1007 that is 480 + 7 * 15 = 585.
        const int n = std::atoi(e.empNo) % 10;
        daily.Integer("RepId", 7)
            .Text("EmpNo", e.empNo)
            .Day("Date", Day(2026, 12, 1))
            .Integer("Hours", 480 + n * 15)
            .Post();
        // The second day holds the same 450 for every employee.
        daily.Integer("RepId", 7).Text("EmpNo", e.empNo).Day("Date", Day(2026, 12, 2)).Integer("Hours", 450).Post();
    }
    // Run 8 has only 1001 and 1003, each with one row on the third day.
    empl.Integer("RepId", 8).Text("EmpNo", "1001").Post();
    empl.Integer("RepId", 8).Text("EmpNo", "1003").Post();
    daily.Integer("RepId", 8).Text("EmpNo", "1001").Day("Date", Day(2026, 12, 3)).Integer("Hours", 300).Post();
    daily.Integer("RepId", 8).Text("EmpNo", "1003").Day("Date", Day(2026, 12, 3)).Integer("Hours", 75).Post();
    auto& config = installation.Table("RPT_TIMECARD_CONFIG");
    // The two runs differ in both configuration values: run 7 has Group1 2 and SectPunches 1, run
    // 8 has Group1 1 and SectPunches 0.
    config.Integer("RepId", 7).Integer("Group1", 2).Integer("SectPunches", 1).Post();
    config.Integer("RepId", 8).Integer("Group1", 1).Integer("SectPunches", 0).Post();
    // EMP_NOTE's only index is on Note, not EmpNo, and 1006 is written before 1003.
    auto& notes = installation.Table("EMP_NOTE");
    notes.Text("EmpNo", "1006").Text("Note", "Part time").Post();
    notes.Text("EmpNo", "1003").Text("Note", "Night shift").Post();
    // One commit follows all the posts of every table.
    installation.Commit();
}

const std::vector<db::TableLayout>& ReportTables() {
    // The static local is built on the first call, and that same vector is returned afterwards.
    // EMP_MASTER comes first, then the parsed layouts in the order of the text.
    static const std::vector<db::TableLayout> tables = [] {
        std::vector<db::TableLayout> t = {fixture::Catalogue::Instance().Table("EMP_MASTER")};
        for (db::TableLayout& layout : fixture::ParseLayouts(R"(
table RPT_TIMECARD_EMPL rttempl.btr
    RepId integer(4)
    EmpNo text(10)
    index 0 RepId+EmpNo dup
table RPT_TIMECARD_DAILY rttdly.btr
    RepId integer(4)
    EmpNo text(10)
    Date date
    IONo integer
    Hours integer(4)
    Dollars float
    index 0 RepId+EmpNo+Date dup
table RPT_TIMECARD_CONFIG rttcfg.btr
    RepId integer(4)
    Group1 integer
    SectPunches integer
    index 0 RepId
table EMP_NOTE empnote.btr
    EmpNo text(10)
    Note text(20)
    index 0 Note dup
)",
                                                             "report tests"))
            t.push_back(std::move(layout));
        return t;
    }();
    return tables;
}

// Each call copies the layouts into fresh options.
std::unique_ptr<fixture::Installation> MakeInstallation() {
    fixture::InstallationOptions options;
    options.tables = ReportTables();
    return std::make_unique<fixture::Installation>(options);
}

// Null outside a test suite; Root() dereferences it without a check.
testsupport::TempRoot* SharedInstallation::root_ = nullptr;

// Date plus time of day gives 2026-12-14 17:05. clock_ is declared before clockOverride_, so it is
// built before the override that refers to it.
SharedInstallation::SharedInstallation() : clock_(rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(17, 5, 0, 0)) {}

// The root is made first so the installation is laid out under it. The Installation object is
// dropped when this returns; the suite's tests then read the rows FillRows committed.
void SharedInstallation::SetUpTestSuite() {
    root_ = new testsupport::TempRoot;
    auto installation = MakeInstallation();
    FillRows(*installation);
}

// Reset to null so that a later suite starts from the same state.
void SharedInstallation::TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
}

// The file is written at the mapped path but the Windows form is returned, as the report engine is
// given it. Binary mode writes the text without newline translation.
std::string WriteDefinition(const std::string& fileName, const std::string& text) {
    const std::string path = std::string(fixture::kDataDirectory) + "\\" + fileName;
    std::ofstream out(win::MapPath(path), std::ios::binary);
    out << text;
    return path;
}

// If popen fails, the result is an empty string. Otherwise the output is read in 4096-byte chunks
// until fread returns 0, and the exit status from pclose is ignored.
std::string RunTool(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Golden names are relative to HORALIS_REPORT_GOLDEN and joined with '/'.
void ExpectGolden(const std::string& name, const std::string& actual) {
    testsupport::ExpectGoldenFile(std::string(HORALIS_REPORT_GOLDEN) + "/" + name, actual);
}

}  // namespace report::testing
