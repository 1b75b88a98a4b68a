#include "platform/report/tests/ExportFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace report::testing {

const char* const kExportReport = R"(title "Hours by department"
page size 300 200 margins 20 20 20 20
font "Liberation Sans" size 9
parameter Report number
table d "rttdly.btr" driving where d.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = d.EmpNo
group em.DptNo
band pageheader height 14
    field reporttitle at 0 0 width 200 bold
band groupheader 1 height 12
    field "Department " & em.DptNo at 0 0 width 200 bold
band detail height 12
    field d.EmpNo at 0 0 width 36
    field d.Date at 40 0 width 60 format "mm/dd/yyyy"
    field d.Hours at 100 0 width 40 align right
    field d.Hours * 4.25 at 150 0 width 60 format "#,##0.00" align right
band groupfooter 1 height 14
    text "Total" at 0 0 width 40
    field sum(d.Hours * 4.25) at 150 0 width 60 format "#,##0.00" align right
band reportfooter height 14
    text "All ""departments"", paid" at 0 0 width 120
    field sum(d.Hours * 4.25) at 150 0 width 60 format "#,##0.00" align right
band pagefooter height 12
    field "Page " & pagenumber & " of " & pagecount at 0 0 width 260 align center
)";

void ExportTest::SetUp() {
    PreviewTest::SetUp();
    crpe.SetReportName(WriteDefinition("EXPORT.rpt", kExportReport));
    crpe.ParamFields()[0].SetValue("8");
    std::filesystem::create_directories(Folder());
}

std::string ExportTest::Folder() const { return Root().File("exports"); }

std::string ExportTest::ExportTo(TCrpeExportOptions options, const std::string& file) {
    options.FileName = file;
    crpe.Output = TCrpeOutput::toExport;
    crpe.ExportOptions = options;
    crpe.Execute();
    return ReadBytes(file);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace report::testing
