// The report definition VM6600.rpt over a few work rows of one run: page dumps with the sections switched
// on and off, three groups with page breaks and totals, hours in each unit of SYS_CONFIG HrsMin, and the
// dollars of an owner who may not see them left out. The rows are written straight into the work tables,
// as a run writes them, so that each case shows what the definition makes of them.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <variant>

#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/Golden.h"
#include "platform/ui/Printer.h"
#include "reports/DataModule.h"
#include "reports/IProperties.h"
#include "reports/tests/RunFixture.h"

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
        report->SetupCrystal(crpe);
        crpe.Output = report::TCrpeOutput::toExport;
        crpe.ExportOptions.FileType = report::TCrpeExportFileType::Ascii;
        crpe.ExportOptions.FileName = root.Path() + "/pages.txt";
        crpe.Execute();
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
    // Cost center, then department with a page break and totals, then job class with totals.
    Config({{"Group1", 1},
            {"Group2", 2},
            {"PageBreak2", 1},
            {"TotalGroup2", 1},
            {"Group3", 3},
            {"TotalGroup3", 1},
            {"SectPunches", 0},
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

}  // namespace
}  // namespace reports
