// The report engine's set-up for a loaded profile: the definition of the data directory, its tables pointed
// at the work folder (the six work files, by their exact names) or at the data directory, the parameter
// "Report", the group options from the sorting fields and the output; with a Windows and a Linux work folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/report/ECrpeError.h"
#include "platform/report/TCrpe.h"
#include "platform/ui/Printer.h"
#include "platform/win/Paths.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

using report::TCrpe;
using testing::Properties;

// A definition naming work files in both letter cases, suite files, and a subreport with its own tables.
constexpr const char* kDefinition = R"(title "Setup test"
parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table cfg "rttcfg.btr" single where cfg.RepId = ?Report
table em "f_empmst.btr" lookup on EmpNo = emp.EmpNo
table upper "RTTDLY.BTR" lookup on RepId = emp.RepId
group emp.EmpNo
group emp.EmpNo descending
group emp.EmpNo descending repeat
band detail height 10
    field emp.EmpNo at 0 0
subreport Days in detail
    table d "rttdly.btr" driving on RepId = emp.RepId, EmpNo = emp.EmpNo
    table ld "rttld.btr" lookup on RepId = d.RepId
    table cc "f_cstctr.btr" lookup on CostCenter = ld.EmpNo
    band detail height 10
        field d.EmpNo at 0 0
end
)";

class ReportSetupTest : public testing::RunTest {
protected:
    void TearDown() override {
        ui::Printer().Reset();
        unsetenv("HXTemp");
        RunTest::TearDown();
    }

    // Writes the test definition into the data directory.
    void WriteDefinition() {
        std::ofstream(win::MapPath(FolderPath(Running().GetDataFolder(), kReportDefinition))) << kDefinition;
    }

    TReport& Load(const Properties& extra) {
        Properties p = BaseProfile();
        for (const auto& [code, values] : extra) p[code] = values;
        report = std::make_unique<TReport>(Running());
        EXPECT_TRUE(report->Load(Profile(p)));
        return *report;
    }

    // "<subreport>:<name>=<path>" for every table of the definition.
    static std::vector<std::string> TablePaths(TCrpe& crpe) {
        std::vector<std::string> paths;
        for (int sub = 0; sub <= crpe.SubreportCount(); ++sub) {
            crpe.SelectSubreport(sub);
            for (const report::TCrpeTable& table : crpe.Tables())
                paths.push_back(std::to_string(sub) + ":" + table.Name() + "=" + table.Path());
        }
        crpe.SelectSubreport(0);
        return paths;
    }

    std::unique_ptr<TReport> report;
};

Properties SortFields() {
    // Field 1 descending with its header repeated, field 2 ascending.
    return {{prop::kSortCount, {"2"}},
            {prop::SortField(1), {"0"}},
            {prop::SortFieldOption(1, 1), {"1"}},
            {prop::SortFieldOption(1, 2), {"0"}},
            {prop::SortFieldOption(1, 3), {"0"}},
            {prop::SortFieldOption(1, 4), {"1"}},
            {prop::SortField(2), {"0"}},
            {prop::SortFieldOption(2, 1), {"0"}},
            {prop::SortFieldOption(2, 2), {"1"}},
            {prop::SortFieldOption(2, 3), {"1"}},
            {prop::SortFieldOption(2, 4), {"0"}}};
}

TEST_F(ReportSetupTest, TablesParameterGroupsAndPrinterOutputWithBothWorkFolders) {
    const std::string linuxWork = root.Path() + "/work";
    std::filesystem::create_directories(linuxWork);
    for (const bool linux : {false, true}) {
        SCOPED_TRACE(linux ? "Linux work folder" : "Windows work folder");
        if (linux) {
            Stop();
            setenv("HXTemp", linuxWork.c_str(), 1);
            dm = std::make_unique<TDM>([this](const std::exception& error) { errors.push_back(error.what()); });
        }
        ui::Printer().SetPrinters({"Office"});
        WriteDefinition();
        Properties p = SortFields();
        p[prop::kTitle] = {"Weekly hours"};
        p[prop::kDestination] = {"0"};
        p[prop::kPrinterName] = {"Office"};
        p[prop::kCopies] = {"2"};
        TReport& loaded = Load(p);

        TCrpe crpe;
        loaded.SetupCrystal(crpe);
        const std::string data = FolderPath(Running().GetDataFolder(), "");
        const std::string work = FolderPath(Running().GetWorkFolder(), "");
        EXPECT_EQ(work, linux ? linuxWork + "/" : "C:\\HORALIS\\");
        EXPECT_EQ(crpe.ReportName(), data + "VM6600.rpt");
        EXPECT_EQ(crpe.ReportTitle(), "Weekly hours");
        EXPECT_TRUE(crpe.ReportOptions.SaveSummaries && crpe.ReportOptions.SaveData &&
                    crpe.ReportOptions.UseIndexForSpeed && crpe.ReportOptions.ConvertDateTimeToString);
        EXPECT_EQ(TablePaths(crpe),
                  (std::vector<std::string>{"0:rttempl.btr=" + work, "0:rttcfg.btr=" + work, "0:f_empmst.btr=" + data,
                                            "0:RTTDLY.BTR=" + data, "1:rttdly.btr=" + work, "1:rttld.btr=" + work,
                                            "1:f_cstctr.btr=" + data}));
        EXPECT_EQ(crpe.SelectedSubreport(), 0);
        ASSERT_EQ(crpe.ParamFields().size(), 1u);
        EXPECT_EQ(crpe.ParamFields()[0].Value(), std::to_string(loaded.RepId()));
        // The third group has no sorting field and keeps the definition's options.
        const auto& groups = crpe.GroupOptions();
        ASSERT_EQ(groups.size(), 3u);
        EXPECT_EQ(groups[0].SortDirection, report::TCrpeSortDirection::sdDescending);
        EXPECT_TRUE(groups[0].RepeatGroupHeader);
        EXPECT_EQ(groups[1].SortDirection, report::TCrpeSortDirection::sdAscending);
        EXPECT_FALSE(groups[1].RepeatGroupHeader);
        EXPECT_EQ(groups[2].SortDirection, report::TCrpeSortDirection::sdDescending);
        EXPECT_TRUE(groups[2].RepeatGroupHeader);
        EXPECT_EQ(crpe.Output, report::TCrpeOutput::toPrinter);
        EXPECT_EQ(crpe.Printer.Name, "Office");
        EXPECT_EQ(crpe.Printer.Copies, 2);
    }
}

TEST_F(ReportSetupTest, TheInstalledDefinitionReadsTheWorkFilesAndTheSuiteFilesByFileName) {
    TCrpe crpe;
    Load({}).SetupCrystal(crpe);
    const std::string data = FolderPath(Running().GetDataFolder(), "");
    const std::string work = FolderPath(Running().GetWorkFolder(), "");
    std::set<std::string> names;
    for (const std::string& table : TablePaths(crpe)) {
        const std::string name = table.substr(2, table.find('=') - 2);
        names.insert(name);
        const bool workFile = name.rfind("rtt", 0) == 0;
        EXPECT_EQ(table.substr(table.find('=') + 1), workFile ? work : data) << table;
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"rttempl.btr", "rttcfg.btr", "rttdly.btr", "rttld.btr", "rttres.btr",
                                     "rttaudit.btr", "f_empmst.btr", "custflds.btr", "usrnames.btr", "f_cstctr.btr",
                                     "f_depart.btr", "f_jobcls.btr", "f_paycls.btr", "f_syscfg.btr"}));
    ASSERT_EQ(crpe.ParamFields().size(), 1u);
    EXPECT_EQ(crpe.ParamFields()[0].Name(), "Report");
    EXPECT_EQ(crpe.GroupOptions().size(), 4u);
}

TEST_F(ReportSetupTest, ExportOutputAndAProfileWithoutTarget) {
    WriteDefinition();
    struct Case {
        Properties target;
        report::TCrpeOutput output;
        report::TCrpeExportFileType type;
        report::TCrpeExcelVersion excel;
    } cases[] = {
        {{{prop::kDestination, {"1"}}, {prop::kFileFormat, {"11"}}, {prop::kFormatOption, {"7"}}},
         report::TCrpeOutput::toExport,
         report::TCrpeExportFileType::ExcelXLS,
         report::TCrpeExcelVersion::Excel5},
        {{{prop::kDestination, {"1"}}, {prop::kFileFormat, {"12"}}, {prop::kFormatOption, {"9"}}},
         report::TCrpeOutput::toExport,
         report::TCrpeExportFileType::Csv,
         report::TCrpeExcelVersion::Excel5},
        {{{prop::kDestination, {"2"}}, {prop::kFileFormat, {"10"}}, {prop::kApplication, {"/bin/true"}}},
         report::TCrpeOutput::toExport,
         report::TCrpeExportFileType::WordForWindows,
         report::TCrpeExcelVersion::Excel5},
        // No target: the output stays with the window.
        {{}, report::TCrpeOutput::toWindow, report::TCrpeExportFileType::Csv, report::TCrpeExcelVersion::Excel5},
    };
    for (const Case& c : cases) {
        TCrpe crpe;
        Load(c.target).SetupCrystal(crpe);
        EXPECT_EQ(crpe.Output, c.output);
        EXPECT_EQ(crpe.ExportOptions.FileType, c.type);
        EXPECT_EQ(crpe.ExportOptions.ExcelVersion, c.excel);
        EXPECT_EQ(crpe.ReportName(), FolderPath(Running().GetDataFolder(), "VM6600.rpt"));
    }
}

TEST_F(ReportSetupTest, NothingIsSetUpForAReportThatIsNotLoadedAndAMissingDefinitionIsTheEnginesError) {
    TReport empty(Running());
    TCrpe crpe;
    empty.SetupCrystal(crpe);
    EXPECT_EQ(crpe.ReportName(), "");
    EXPECT_EQ(crpe.ReportTitle(), "");

    std::filesystem::remove(win::MapPath(FolderPath(Running().GetDataFolder(), kReportDefinition)));
    try {
        Load({}).SetupCrystal(crpe);
        ADD_FAILURE() << "no definition in the data directory";
    } catch (const report::ECrpeError& error) {
        EXPECT_NE(std::string(error.what()).find("VM6600.rpt"), std::string::npos) << error.what();
    }
    EXPECT_EQ(crpe.ReportName(), "");
}

}  // namespace
}  // namespace reports
