// The report definition VM6600.rpt over a few work rows of one run: page dumps with the sections switched
// on and off, three groups with page breaks and totals, hours in each unit of SYS_CONFIG HrsMin, and the
// dollars of an owner who may not see them left out. The rows are written straight into the work tables,
// as a run writes them, so that each case shows what the definition makes of them. Then runs of every
// combination of the sections, whose totals must add up the work tables' lines, the Records export read
// back into the rows' values, an employee's heading on the page that continues his days, and amounts whose
// totals must round as their exact sum does.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <variant>

#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/Golden.h"
#include "platform/ui/Printer.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

using testing::Properties;

struct Date {
    rtl::TDateTime value;
};
using Value = std::variant<int, double, std::string, Date>;
using Fields = std::vector<std::pair<std::string, Value>>;

void Put(db::TtbTable& table, const Fields& fields) {
    table.Append();
    for (const auto& [name, value] : fields) {
        db::TField* field = table.FieldByName(name);
        if (const int* i = std::get_if<int>(&value))
            field->SetAsInteger(*i);
        else if (const double* d = std::get_if<double>(&value))
            field->SetAsFloat(*d);
        else if (const std::string* s = std::get_if<std::string>(&value))
            field->SetAsString(*s);
        else
            field->SetAsDateTime(std::get<Date>(value).value);
    }
    table.Post();
}

// Sets the engine up for `report` as the report program does and runs it, exported as Ascii text into
// `folder` unless its export is asked for; the engine holds the laid-out document.
void Execute(TReport& report, report::TCrpe& crpe, const std::string& folder,
             report::TCrpeExportFileType type = report::TCrpeExportFileType::Ascii) {
    report.SetupCrystal(crpe);
    crpe.Output = report::TCrpeOutput::toExport;
    crpe.ExportOptions.FileType = type;
    // The Records target of a profile (format 6) writes with the report's date and number formats.
    crpe.ExportOptions.UseReportDateFormat = crpe.ExportOptions.UseReportNumberFormat =
        type == report::TCrpeExportFileType::Records;
    crpe.ExportOptions.FileName = folder + "/export.txt";
    crpe.Execute();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// An amount as the report prints it: the half-up rounding to cents of its exact thousandths.
std::string Cents(long long thousandths) {
    const long long cents = (thousandths + 5) / 10;
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ",");
    const int rest = static_cast<int>(cents % 100);
    return whole + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string HoursText(int minutes) {
    const int rest = minutes % 60;
    return std::to_string(minutes / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

class TimeDistributionReportTest : public testing::RunTest {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 13) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};
    rtl::TDateTime first = rtl::EncodeDate(2026, 6, 1), second = rtl::EncodeDate(2026, 6, 2);

    void SetUp() override {
        RunTest::SetUp();
        Install();
        Table("DEPARTMENT").Text("DeptNo", "D7").Text("DeptDescrip", "Warehouse").Post();
        Table("DEPARTMENT").Text("DeptNo", "D8").Text("DeptDescrip", "Front Office").Post();
        Table("CST_CENTER").Text("CostCenter", "C7").Text("CostDescrip", "Plant").Post();
        const auto employee = [&](const char* no, const char* last, const char* first, const char* dept,
                                  const char* job) {
            Table("EMP_MASTER")
                .Text("EmpNo", no)
                .Text("LstName", last)
                .Text("FstName", first)
                .Text("CstCenter", "C7")
                .Text("DptNo", dept)
                .Text("JobClass", job)
                .Text("PayClass", "W")
                .Text("BagId", std::string("B") + no)
                .Text("TelNo", "555-0100")
                .Post();
        };
        employee("2001", "Adams", "Ann", "D7", "J1");
        // An inactive employee with a hire date and no days; the others print the hire date's label alone.
        Table("EMP_MASTER")
            .Text("EmpNo", "2004")
            .Text("LstName", "Dent")
            .Text("PayClass", "W")
            .Day("HireDate", static_cast<int>(rtl::EncodeDate(2019, 3, 18)))
            .Integer("ActInact", 1)
            .Post();
        employee("2002", "Baker", "Bob", "D7", "J2");
        employee("2003", "Clark", "Cy", "D8", "J1");
        Table("USER_DEFINED_NAMES").Text("Field1", "Shirt Size").Text("Field2", "Locker").Post();
        Table("USER_DEFINED_FIELDS").Text("Employee Number", "2001").Text("Field1", "L").Text("Field2", "17").Post();
        Table("SYS_CONFIG").Text("CompName", "Test").Integer("HrsMin", 0).Post();

        Properties p = BaseProfile();
        p[prop::kTitle] = {"June Hours"};
        repId = Profile(p);
        report = std::make_unique<TReport>(Running());
        ASSERT_TRUE(report->Load(repId));
        WriteRows();
        WriteOtherRows();
    }

    // Three employees over two days: lines with edited punches and exceptions, labour, reasons, an audit row.
    void WriteRows() {
        TDM& m = *dm;
        for (const char* no : {"2001", "2002", "2003", "2004"})
            Put(m.tbTableRPT_TIMECARD_EMPL, {{"RepId", repId}, {"EmpNo", no}});
        WriteDays(0);
    }

    // The daily lines with their hours in the unit of SYS_CONFIG HrsMin (as the run converts minutes).
    void WriteDays(int unit) {
        TDM& m = *dm;
        db::TtbTable& days = m.tbTableRPT_TIMECARD_DAILY;
        days.First();
        while (!days.Eof()) days.Delete();
        const auto daily = [&](const char* no, rtl::TDateTime date, int line, int minutes, double dollars,
                               std::vector<std::string> punches, int edited, std::vector<int> exceptions) {
            const int hours = unit == 0 ? minutes : unit == 1 ? minutes * 1000 / 60 : minutes * 100 / 60;
            Fields f = {{"RepId", repId},
                        {"EmpNo", std::string(no)},
                        {"Date", Date{date}},
                        {"IONo", line},
                        {"Schedule", std::string(line == 1 ? "08:00-16:30" : "")},
                        {"Hours", hours},
                        {"Dollars", dollars}};
            static const char* const kTimes[] = {"Punch1In", "Punch2Out", "Punch3In", "Punch4Out"};
            for (size_t i = 0; i < punches.size(); ++i) f.push_back({kTimes[i], punches[i]});
            if (edited > 0) f.push_back({"Punch" + std::to_string(edited) + "Ed", 1});
            for (int e : exceptions) f.push_back({"E" + std::to_string(e), 1});
            Put(m.tbTableRPT_TIMECARD_DAILY, f);
        };
        daily("2001", first, 1, 485, 101.25, {"08:05", "12:00", "12:30", "16:30"}, 1, {8});
        daily("2001", first, 2, 0, 0, {"17:00"}, 0, {});
        daily("2001", second, 1, 480, 100.0, {"08:00", "12:00", "12:30", "16:30"}, 0, {});
        daily("2002", first, 1, 450, 90.0, {"08:00", "12:00", "12:30", "16:00"}, 4, {12, 5});
        daily("2003", second, 1, 30, 7.5, {"08:00", "08:30"}, 0, {5});
    }

    void WriteOtherRows() {
        TDM& m = *dm;
        Put(m.tbTableRPT_TIMECARD_LD, {{"RepId", repId},
                                       {"EmpNo", std::string("2001")},
                                       {"Date", Date{first}},
                                       {"CstCenter", std::string("C7")},
                                       {"DptNo", std::string("D7")},
                                       {"JobClass", std::string("J1")},
                                       {"PayCode", std::string("REG")},
                                       {"ZoneCode", 2},
                                       {"Hours", 485},
                                       {"Dollars", 101.25}});
        Put(m.tbTableRPT_TIMECARD_REASON, {{"RepId", repId},
                                           {"EmpNo", std::string("2001")},
                                           {"Date", Date{first}},
                                           {"Category", 3},
                                           {"Info", std::string("08:05a")},
                                           {"Reason", std::string("Doctor")}});
        Put(m.tbTableRPT_TIMECARD_REASON, {{"RepId", repId},
                                           {"EmpNo", std::string("2002")},
                                           {"Date", Date{first}},
                                           {"Category", 1},
                                           {"Time", 90},
                                           {"Info", std::string("REG")},
                                           {"Reason", std::string("Training")}});
        Put(m.tbTableRPT_TIMECARD_AUDIT, {{"RepId", repId},
                                          {"EditDate", Date{second}},
                                          {"EditTime", std::string("09:15a")},
                                          {"EditorId", std::string("BOSS")},
                                          {"EmpNo", std::string("2002")},
                                          {"TargetDate", Date{first}},
                                          {"Category", 1},
                                          {"DataCode", 1},
                                          {"Before", std::string("16:30p")},
                                          {"After", std::string("16:00p")}});
        // A row of another run is never shown.
        Put(m.tbTableRPT_TIMECARD_EMPL, {{"RepId", repId + 100}, {"EmpNo", std::string("2003")}});
    }

    // The configuration row: no groups, every section and hours and dollars shown, then the changes.
    void Config(const Fields& changes) {
        db::TtbTable& cfg = dm->tbTableRPT_TIMECARD_CONFIG;
        cfg.First();
        while (!cfg.Eof()) cfg.Delete();
        Fields f = {{"RepId", repId}, {"FirstDate", Date{first}}, {"LastDate", Date{second}}};
        for (int n = 1; n <= 3; ++n) f.push_back({"Group" + std::to_string(n), -1});
        for (int n = 1; n <= 6; ++n)
            f.push_back({"LDField" + std::to_string(n), std::vector<int>{24, 25, 26, 1, 2, 3}[n - 1]});
        for (const char* flag : {"SectPunches", "SectSignature", "SectAudit", "SectLabourDistr", "SectException",
                                 "SectReasons", "ShowDollars", "ShowHours"})
            f.push_back({flag, 1});
        for (const auto& change : changes) f.push_back(change);
        Put(cfg, f);
    }

    void HoursUnit(int unit) {
        db::TtbTable& config = dm->tbTableSYS_CONFIG;
        config.Open();
        config.First();
        config.Edit();
        config.FieldByName("HrsMin")->SetAsInteger(unit);
        config.Post();
        config.Close();
    }

    // Runs the definition as the report program sets it up; the page dump. With HORALIS_SCREENSHOTS set, the
    // printed pages are saved there as pictures named after `picture`, to be looked at.
    std::string Pages(const std::string& picture = "") {
        report::TCrpe crpe;
        Execute(*report, crpe, root.Path());
        const char* shots = std::getenv("HORALIS_SCREENSHOTS");
        if (shots && !picture.empty()) {
            ui::Printer().SetPrinters({"Office"});
            ui::Printer().SetPdfFolder(root.Path());
            report::TCrpePrinter printer;
            printer.Name = "Office";
            crpe.PrintDocument(printer);
            ui::Printer().Reset();
            QProcess::execute("pdftoppm", {"-png", "-r", "70", QString::fromStdString(root.Path() + "/June Hours.pdf"),
                                           QString::fromStdString(std::string(shots) + "/" + picture)});
        }
        return crpe.Document() ? crpe.Document()->Dump() : std::string();
    }

    void ExpectGolden(const std::string& name, const std::string& dump) {
        testsupport::ExpectGoldenFile(std::string(REPORTS_GOLDEN) + "/" + name + ".txt", dump);
    }

    int repId = 0;
    std::unique_ptr<TReport> report;
};

TEST_F(TimeDistributionReportTest, SectionsSwitchedOnAndOff) {
    struct Case {
        const char* name;
        Fields changes;
    } cases[] = {
        {"all_sections",
         {{"RptDpt", 1}, {"RptBadgeNo", 1}, {"RptHireDate", 1}, {"RptActivity", 1}, {"RptUDF1", 1}, {"RptUDF2", 1}}},
        {"no_sections",
         {{"SectPunches", 0},
          {"SectSignature", 0},
          {"SectAudit", 0},
          {"SectLabourDistr", 0},
          {"SectException", 0},
          {"SectReasons", 0}}},
        {"punches_without_exceptions_and_dollars",
         {{"SectSignature", 0},
          {"SectAudit", 0},
          {"SectLabourDistr", 0},
          {"SectException", 0},
          {"SectReasons", 0},
          {"ShowDollars", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config(c.changes);
        ExpectGolden(c.name, Pages(std::string("time distribution ") + c.name));
    }
}

TEST_F(TimeDistributionReportTest, GroupsWithPageBreaksAndTotals) {
    // Cost center, then department with a page break and totals, then job class with totals, over the days.
    Config({{"Group1", 1},
            {"Group2", 2},
            {"PageBreak2", 1},
            {"TotalGroup2", 1},
            {"Group3", 3},
            {"TotalGroup3", 1},
            {"SectException", 0},
            {"SectAudit", 0},
            {"SectLabourDistr", 0},
            {"SectReasons", 0},
            {"SectSignature", 0}});
    ExpectGolden("groups", Pages("time distribution groups"));
}

TEST_F(TimeDistributionReportTest, HoursInEachUnit) {
    for (int unit : {0, 1, 2}) {
        SCOPED_TRACE(unit);
        HoursUnit(unit);
        WriteDays(unit);
        Config({{"SectAudit", 0}, {"SectReasons", 0}, {"SectSignature", 0}, {"SectLabourDistr", 0}});
        ExpectGolden("hours_unit_" + std::to_string(unit), Pages());
    }
}

// The codes of exceptions 1 to 30 as the report prints them.
const char* const kExceptionCodes[] = {"ABS", "STB", "CB",  "PP",  "MP",  "EI",  "EIG", "LI",  "LIG", "LO",
                                       "LOG", "EO",  "EOG", "ELO", "LLO", "ELI", "LLI", "LL",  "SL",  "LNT",
                                       "ML",  "EBO", "LBO", "EBI", "LBI", "LB",  "SB",  "BNT", "MB",  "PB"};

// A line that holds the values, whole, in order, with at least one blank between two of them.
std::regex LineOf(const std::vector<std::string>& values) {
    std::string pattern = "\\s*";
    bool first = true;
    for (const std::string& value : values) {
        if (value.empty()) continue;
        if (!first) pattern += "\\s+";
        first = false;
        for (char c : value) {
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
            pattern += c;
        }
    }
    return std::regex(pattern + "\\s*");
}

TEST_F(TimeDistributionReportTest, RecordsLinesSplitBackIntoTheRowsValues) {
    // A night shift with the longest schedule text and many exceptions.
    Put(dm->tbTableRPT_TIMECARD_DAILY, {{"RepId", repId},
                                        {"EmpNo", std::string("2004")},
                                        {"Date", Date{second}},
                                        {"IONo", 1},
                                        {"Schedule", std::string("11:30p prv-07:30a nxt")},
                                        {"Hours", 4805},
                                        {"Dollars", 12345.5},
                                        {"Punch1In", std::string("11:31p")},
                                        {"Punch1Ed", 1},
                                        {"Punch2Out", std::string("07:45a")},
                                        {"E1", 1},
                                        {"E6", 1},
                                        {"E10", 1},
                                        {"E14", 1},
                                        {"E17", 1},
                                        {"E22", 1},
                                        {"E28", 1},
                                        {"E30", 1}});
    Config({});
    report::TCrpe crpe;
    Execute(*report, crpe, root.Path(), report::TCrpeExportFileType::Records);
    std::ifstream file(root.Path() + "/export.txt", std::ios::binary);
    const std::vector<std::string> lines = Lines(std::string(std::istreambuf_iterator<char>(file), {}));
    size_t at = 0;
    const auto expectLine = [&](const std::vector<std::string>& values) {
        const std::regex line = LineOf(values);
        const size_t from = at;
        while (at < lines.size() && !std::regex_match(lines[at], line)) ++at;
        std::string shown;
        for (const std::string& value : values) shown += "[" + value + "]";
        ASSERT_LT(at, lines.size()) << "no line of " << shown << " after line " << from;
        ++at;
    };
    db::TtbTable& days = dm->tbTableRPT_TIMECARD_DAILY;
    int checked = 0;
    std::string employee;
    for (days.First(); !days.Eof(); days.Next()) {
        if (days.FieldByName("RepId")->AsInteger() != repId) continue;
        const auto text = [&](const char* field) { return rtl::Trim(days.FieldByName(field)->AsString()); };
        if (text("EmpNo") != employee) {
            employee = text("EmpNo");
            expectLine({"Date", "Schedule", "In", "Out", "In", "Out", "Hours", "Dollars", "Exceptions"});
        }
        const bool first = days.FieldByName("IONo")->AsInteger() == 1;
        std::vector<std::string> values = {
            first ? rtl::FormatDateTime("ddd mm/dd/yyyy", days.FieldByName("Date")->AsDateTime()) : "",
            text("Schedule")};
        static const char* const kPunches[] = {"Punch1In", "Punch2Out", "Punch3In", "Punch4Out"};
        for (int n = 0; n < 4; ++n)
            values.push_back(text(kPunches[n]) +
                             (days.FieldByName("Punch" + std::to_string(n + 1) + "Ed")->AsInteger() == 1 ? "*" : ""));
        values.push_back(first ? HoursText(days.FieldByName("Hours")->AsInteger()) : "");
        values.push_back(first ? Cents(std::llround(days.FieldByName("Dollars")->AsFloat() * 1000)) : "");
        std::string exceptions;
        for (int e = 1; e <= 30; ++e)
            if (days.FieldByName("E" + std::to_string(e))->AsInteger() == 1)
                exceptions += (exceptions.empty() ? "" : " ") + std::string(kExceptionCodes[e - 1]);
        values.push_back(exceptions);
        SCOPED_TRACE(employee + " " + values[0]);
        expectLine(values);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
    // The labour line, in the columns the configuration row chose: date, pay code, zone, cost center,
    // department, job class.
    at = 0;
    expectLine({"Labour distribution", "Date", "Pay Code", "Zone", "Cost Center", "Department", "Job Class", "Hours",
                "Dollars"});
    expectLine({"06/01/2026", "REG", "2", "C7", "D7", "J1", "8:05", "101.25"});
}

TEST_F(TimeDistributionReportTest, AnEmployeesHeadingRepeatsOnThePageThatContinuesHisDays) {
    // Sixty days of Adams: more than a page holds.
    const int kDays = 60;
    for (int n = 0; n < kDays; ++n)
        Put(dm->tbTableRPT_TIMECARD_DAILY, {{"RepId", repId},
                                            {"EmpNo", std::string("2001")},
                                            {"Date", Date{rtl::EncodeDate(2026, 7, 1) + n}},
                                            {"IONo", 1},
                                            {"Schedule", std::string("08:00a-04:30p")},
                                            {"Hours", 480},
                                            {"Dollars", 100.0}});
    Config({{"SectAudit", 0}, {"SectReasons", 0}, {"SectSignature", 0}, {"SectLabourDistr", 0}});
    const std::string dump = Pages("time distribution continued days");
    std::vector<std::vector<std::string>> pages;
    for (const std::string& line : Lines(dump)) {
        if (line.rfind("=== Page", 0) == 0)
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back(line);
    }
    ASSERT_GE(pages.size(), 2u);
    const std::string headings = "Date | Schedule | In | Out | In | Out | Hours | Dollars | Exceptions";
    // Below the page header, the employee's number and name and his column headings, then his next day.
    ASSERT_GE(pages[1].size(), 5u);
    EXPECT_EQ(pages[1][2], "2001  Adams, Ann");
    EXPECT_EQ(pages[1][3], headings);
    const std::regex day("[A-Z][a-z]{2} \\d\\d/\\d\\d/2026 \\| 08:00a-04:30p \\|.*");
    EXPECT_TRUE(std::regex_match(pages[1][4], day)) << pages[1][4];
    // Every day once: none lost or printed twice at the break.
    int days = 0;
    for (const auto& page : pages)
        for (const std::string& line : page) days += std::regex_match(line, day) ? 1 : 0;
    EXPECT_EQ(days, kDays);
}

// A profile printing in portrait (the wizard's first choice) gets the landscape definition scaled to the
// paper: the portrait pages hold every line and column of the landscape run, and the printed PDF its totals,
// exceptions and page numbers.
TEST_F(TimeDistributionReportTest, APortraitPrintoutHoldsEveryColumnOfTheLandscapeReport) {
    Config({{"RptDpt", 1}, {"RptBadgeNo", 1}});
    report::TCrpe crpe;
    Execute(*report, crpe, root.Path());
    report::TReportDocument& document = *crpe.Document();
    ASSERT_TRUE(document.Landscape());

    ui::Printer().SetPrinters({"Office"});
    ui::Printer().SetPdfFolder(root.Path());
    report::TCrpePrinter printer;
    printer.Name = "Office";
    printer.Orientation = report::TCrpeOrientation::orPortrait;
    crpe.PrintDocument(printer);
    ui::Printer().Reset();
    const QString pdf = QString::fromStdString(root.Path() + "/June Hours.pdf");
    if (const char* shots = std::getenv("HORALIS_SCREENSHOTS"))
        QProcess::execute("pdftoppm", {"-png", "-r", "70", pdf, QString::fromStdString(std::string(shots) + "/time distribution portrait")});
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    if (pdftotext.waitForFinished()) {
        const std::string text = pdftotext.readAllStandardOutput().toStdString();
        for (const char* shown : {"Dollars 201.25", "Report total (4 employees)", "Dollars 298.75", "Exceptions",
                                  "MP EO", "Printed 06/13/2026", "Page 1 of "})
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " missing from\n" << text;
    }

    // The lines of a dump (each once: page headers repeat), the page numbers aside.
    const auto lines = [](const std::string& dump) {
        std::set<std::string> shown;
        for (std::string line : Lines(dump)) {
            if (line.rfind("=== Page", 0) == 0) continue;
            shown.insert(std::regex_replace(line, std::regex("Page \\d+ of \\d+"), "Page n of m"));
        }
        return shown;
    };
    const auto landscape = lines(document.Dump());
    document.Layout(false);
    EXPECT_EQ(lines(document.Dump()), landscape);
    for (const report::ReportPage& page : document.Pages())
        for (const report::PageItem& item : page.items) {
            EXPECT_GE(item.x, 0) << item.text;
            EXPECT_LE(item.x + item.width, document.PageWidth() + 1e-9) << item.text;
        }
}

// Amounts whose exact sums lie on a half cent, which binary sums and digits put just below it: a line and
// a total print the half-up rounding of their exact values.
TEST_F(TimeDistributionReportTest, TotalsRoundTheExactSumOfTheirLines) {
    struct Case {
        std::vector<double> days;
        std::vector<std::string> printed;  // each day's dollars, then the total's
    } cases[] = {
        {{1234.725}, {"1,234.73", "1,234.73"}},
        {{1000.375, 234.35}, {"1,000.38", "234.35", "1,234.73"}},
        {{174.32, 125.44, 322.56, 375.79, 234.38, 2.235},
         {"174.32", "125.44", "322.56", "375.79", "234.38", "2.24", "1,234.73"}},
        {{2.675, 2.675}, {"2.68", "2.68", "5.35"}},
    };
    Config({{"SectAudit", 0}, {"SectReasons", 0}, {"SectSignature", 0}, {"SectLabourDistr", 0}, {"SectException", 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.back());
        db::TtbTable& days = dm->tbTableRPT_TIMECARD_DAILY;
        for (days.First(); !days.Eof();)
            if (rtl::Trim(days.FieldByName("EmpNo")->AsString()) == "2004")
                days.Delete();
            else
                days.Next();
        for (size_t n = 0; n < c.days.size(); ++n)
            Put(days, {{"RepId", repId},
                       {"EmpNo", std::string("2004")},
                       {"Date", Date{first + static_cast<double>(n)}},
                       {"IONo", 1},
                       {"Schedule", std::string("None")},
                       {"Hours", 60},
                       {"Dollars", c.days[n]}});
        std::vector<std::string> expected = {"2004  Dent", "Date | Schedule | In | Out | In | Out | Hours | Dollars"};
        for (size_t n = 0; n < c.days.size(); ++n)
            expected.push_back(rtl::FormatDateTime("ddd mm/dd/yyyy", first + static_cast<double>(n)) +
                               " | None | 1:00 | " + c.printed[n]);
        expected.push_back("Employee total | Hours " + std::to_string(c.days.size()) + ":00 | Dollars " +
                           c.printed.back());
        const std::vector<std::string> lines = Lines(Pages());
        const auto heading = std::find(lines.begin(), lines.end(), "2004  Dent");
        ASSERT_NE(heading, lines.end());
        const size_t from = heading - lines.begin();
        EXPECT_EQ(std::vector<std::string>(heading, lines.begin() + std::min(lines.size(), from + expected.size())),
                  expected);
    }
}

// Real runs of a profile with every combination of the six sections, over three employees in two
// departments (totals per department): every total the report prints adds up the work tables' lines
// that it shows, the days when they print, else the labour distribution, else the additions of the
// reasons; both days and labour when both print; no totals when none of them prints.
class TimeDistributionTotalsTest : public testing::RunTest {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 13) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};

    void SetUp() override {
        RunTest::SetUp();
        Table("SYS_CONFIG").Text("CompName", "Test").Integer("HrsMin", 0).Post();  // hours as h:mm
        Member("1001");
        Member("1002");
        Member("1003", "D2");
        // Amounts whose sum lies on a half cent, held in binary just below it.
        const double wages[] = {174.32, 125.44, 322.56, 375.79, 234.38, 2.235};
        emp = "1001";
        for (int i = 0; i < 6; ++i) Hours(i + 1, "REG", 60 + i, 0, wages[i]);
        Punch(1, 480);
        Punch(2, 960);
        emp = "1002";
        Hours(1, "REG", 480, 0, 120.5);
        Hours(2, "HOL", 60, 1, 15.25);  // the second shift
        emp = "1003";
        Hours(1, "REG", 90, 0, 22.5);
        // Additions whose reasons the reasons section lists with their amounts.
        const auto addition = [&](const char* empNo, int serial, int type, int minutes, double dollars,
                                  const char* reason) {
            Table("DLY_ADD")
                .Text("EmpNo", empNo)
                .Day("CalcDate", static_cast<int>(day))
                .Integer("SerialNo", serial)
                .Integer("Addtype", type)
                .Text("PayCode", type == 0 ? "REG" : "")
                .Integer("AddHour", minutes)
                .Number("AddDoll", dollars)
                .Text("Reason", reason)
                .Post();
        };
        addition("1001", 1, 1, 0, 25, "Safety award");
        addition("1001", 2, 0, 30, 0, "Training");
        addition("1003", 1, 1, 0, 12.5, "Safety award");
    }

    // The profile's report: the department, sorted and totalled by it, with the sections given.
    int Profile(const std::vector<TSection>& sections) {
        testing::Properties p = BaseProfile();
        p[prop::kDepartments] = {"D1", "D2"};
        p[prop::kInformationFields] = {"2"};
        p[prop::kSortCount] = {"1"};
        p[101] = {"2"};
        p[1011] = {"0"};
        p[1012] = {"0"};
        p[1013] = {"1"};
        p[1014] = {"0"};
        p[prop::kSections].clear();
        for (TSection section : sections) p[prop::kSections].push_back(std::to_string(section));
        p[prop::kLabourCount] = {"2"};
        p[191] = {"25"};
        p[192] = {"24"};
        return RunTest::Profile(p);
    }

    struct Sums {
        int minutes = 0;
        long long thousandths = 0;  // dollars
    };
    // The run's lines of a work table added up per employee.
    std::map<std::string, Sums> SumsOf(db::TtbTable& table, int repId, const char* hoursField = "Hours") {
        std::map<std::string, Sums> sums;
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("RepId")->AsInteger() != repId) continue;
            Sums& s = sums[rtl::Trim(table.FieldByName("EmpNo")->AsString())];
            s.minutes += table.FieldByName(hoursField)->AsInteger();
            s.thousandths += std::llround(table.FieldByName("Dollars")->AsFloat() * 1000);
        }
        return sums;
    }
};

TEST_F(TimeDistributionTotalsTest, EveryCombinationOfSectionsAddsUpTheLinesItShows) {
    const TSection kAll[] = {rsLabourDistr, rsAudit, rsException, rsSignature, rsPunches, rsReasons};
    Running();
    for (int mask = 0; mask < 64; ++mask) {
        std::vector<TSection> sections;
        for (int bit = 0; bit < 6; ++bit)
            if (mask & (1 << bit)) sections.push_back(kAll[bit]);
        const bool punches = mask & (1 << 4), labour = mask & 1, reasons = mask & (1 << 5);
        SCOPED_TRACE("sections " + std::to_string(mask));
        const int repId = Profile(sections);
        TReport report(*dm);
        ASSERT_TRUE(report.Load(repId));
        report.Run();
        std::map<std::string, Sums> days = SumsOf(dm->tbTableRPT_TIMECARD_DAILY, repId);
        std::map<std::string, Sums> labourLines = SumsOf(dm->tbTableRPT_TIMECARD_LD, repId);
        std::map<std::string, Sums> reasonLines = SumsOf(dm->tbTableRPT_TIMECARD_REASON, repId, "Time");
        ASSERT_EQ(days.empty(), !punches);
        ASSERT_EQ(labourLines.empty(), !labour);
        ASSERT_EQ(reasonLines.empty(), !reasons);
        // Without days the totals are the labour distribution's, without either the additions of the reasons;
        // with days and labour the labour distribution has its own. Without any of them there is nothing to
        // total: the report total counts the employees only.
        std::map<std::string, Sums>* shown = punches ? &days : labour ? &labourLines : reasons ? &reasonLines : nullptr;
        std::vector<std::string> expected;
        const auto totals = [&](const std::string& label, const std::string& labourLabel,
                                const std::vector<std::string>& employees) {
            if (!shown) {
                if (label.rfind("Report total", 0) == 0) expected.push_back(label);
                return;
            }
            const auto line = [&](const std::string& text, std::map<std::string, Sums>& sums) {
                Sums total;
                for (const std::string& employee : employees) {
                    total.minutes += sums[employee].minutes;
                    total.thousandths += sums[employee].thousandths;
                }
                expected.push_back(text + " | Hours " + HoursText(total.minutes) + " | Dollars " +
                                   Cents(total.thousandths));
            };
            line(label, *shown);
            if (punches && labour) line(labourLabel, labourLines);
        };
        totals("Employee total", "Labour total", {"1001"});
        totals("Employee total", "Labour total", {"1002"});
        totals("Total Department: D1", "Labour total Department: D1", {"1001", "1002"});
        totals("Employee total", "Labour total", {"1003"});
        totals("Total Department: D2", "Labour total Department: D2", {"1003"});
        totals("Report total (3 employees)", "Labour total", {"1001", "1002", "1003"});
        report::TCrpe crpe;
        Execute(report, crpe, root.Path());
        std::vector<std::string> printed;
        for (const std::string& line : Lines(crpe.Document()->Dump()))
            for (const char* start : {"Employee total", "Labour total", "Total ", "Report total"})
                if (line.rfind(start, 0) == 0) printed.push_back(line);
        EXPECT_EQ(printed, expected);
    }
}

}  // namespace
}  // namespace reports
