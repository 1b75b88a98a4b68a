// The spreadsheet exports: Excel 2.1 to 5.0 read back with xlrd (cell values, cell types and the BIFF
// version) and every written type converted to CSV by ssconvert; long texts and characters outside
// the code page in each family; the refused WK3 and a failed write.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "platform/report/ECrpeError.h"
#include "platform/report/Export.h"
#include "platform/report/tests/ExportFixture.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using testing::ExpectGolden;
using testing::ExportTest;
using testing::ReadBytes;
using testing::RunTool;
using testing::WriteDefinition;
using Type = TCrpeExportFileType;

// Debian's own interpreter, for which python3-xlrd installs.
constexpr const char* kPython = "/usr/bin/python3";

bool Have(const std::string& command) {
    return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

bool HaveXlrd() { return std::system((std::string(kPython) + " -c 'import xlrd' >/dev/null 2>&1").c_str()) == 0; }

std::string ReadXls(const std::string& file) {
    return RunTool(std::string(kPython) + " '" + HORALIS_REPORT_TESTS + "/read_xls.py' '" + file + "' 2>&1");
}

std::string ToCsv(const std::string& file) {
    const std::string csv = file + ".csv";
    std::remove(csv.c_str());
    RunTool("ssconvert --export-type=Gnumeric_stf:stf_csv '" + file + "' '" + csv + "' 2>&1");
    return ReadBytes(csv);
}

struct ExcelCase {
    TCrpeExcelVersion version;
    const char* file;
    const char* biff;
};

const ExcelCase kExcel[] = {
    {TCrpeExcelVersion::Excel2, "excel2.xls", "biff 21\n"},
    {TCrpeExcelVersion::Excel3, "excel3.xls", "biff 30\n"},
    {TCrpeExcelVersion::Excel4, "excel4.xls", "biff 40\n"},
    {TCrpeExcelVersion::Excel5, "excel5.xls", "biff 50\n"},
};

TCrpeExportOptions Excel(TCrpeExcelVersion version) {
    TCrpeExportOptions options;
    options.FileType = Type::ExcelXLS;
    options.ExcelVersion = version;
    return options;
}

TEST_F(ExportTest, ExcelVersionsReadBackWithXlrd) {
    if (!HaveXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    for (const ExcelCase& c : kExcel) {
        SCOPED_TRACE(c.file);
        ExportTo(Excel(c.version), Folder() + "/" + c.file);
        const std::string read = ReadXls(Folder() + "/" + c.file);
        ASSERT_EQ(read.rfind(c.biff, 0), 0u) << read;
        ExpectGolden("export_xlrd.txt", read.substr(std::string(c.biff).size()));
    }
}

TEST_F(ExportTest, EverySpreadsheetTypeConvertsToCsvWithSsconvert) {
    if (!Have("ssconvert")) GTEST_SKIP() << "ssconvert is not installed";
    for (const ExcelCase& c : kExcel) {
        SCOPED_TRACE(c.file);
        ExportTo(Excel(c.version), Folder() + "/" + c.file);
        ExpectGolden("export_ssconvert_xls.csv", ToCsv(Folder() + "/" + c.file));
    }
    for (auto [type, file] : {std::pair{Type::LotusWK1, "lotus.wk1"}, std::pair{Type::LotusWKS, "lotus.wks"}}) {
        SCOPED_TRACE(file);
        TCrpeExportOptions options;
        options.FileType = type;
        ExportTo(options, Folder() + "/" + file);
        ExpectGolden("export_ssconvert_lotus.csv", ToCsv(Folder() + "/" + file));
    }
}

// A long text and one with characters inside and outside Windows-1252.
const char* const kTexts = R"(title "Texts"
page size 600 200 margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table d "rttdly.btr" driving where d.RepId = ?Report
band reportheader height 40
    field formatfloat("0", 1) & "%LONG%" at 0 0 width 500
    text "Café € ☺ Ω" at 0 20 width 100
)";

TEST_F(ExportTest, LongTextsAndCharactersOutsideTheCodePageInEachFamily) {
    std::string definition = kTexts;
    std::string longText;
    for (int i = 0; i < 30; ++i) longText += "abcdefghi" + std::to_string(i % 10);  // 300 characters
    definition.replace(definition.find("%LONG%"), 6, longText);
    crpe.SetReportName(WriteDefinition("TEXTS.rpt", definition));
    crpe.ParamFields()[0].SetValue("8");
    const std::string expectedLong = "1" + longText;  // 301 characters
    if (HaveXlrd()) {
        for (const ExcelCase& c : kExcel) {
            SCOPED_TRACE(c.file);
            ExportTo(Excel(c.version), Folder() + "/texts_" + c.file);
            const std::string read = ReadXls(Folder() + "/texts_" + c.file);
            EXPECT_EQ(read, std::string(c.biff) + "text:" + expectedLong.substr(0, 255) + " | text:Café € ? ?\n");
        }
    }
    if (Have("ssconvert")) {
        for (auto [type, file] : {std::pair{Type::LotusWK1, "texts.wk1"}, std::pair{Type::LotusWKS, "texts.wks"}}) {
            SCOPED_TRACE(file);
            TCrpeExportOptions options;
            options.FileType = type;
            ExportTo(options, Folder() + "/" + file);
            const std::string csv = ToCsv(Folder() + "/" + file);
            // The file holds Windows-1252; ssconvert reads the bytes above 127 of these worksheets in a
            // DOS code page, so only the cut, the plain letters and the replaced characters are compared.
            const std::string head = expectedLong.substr(0, 240) + ",\"Caf";
            EXPECT_EQ(csv.substr(0, head.size()), head) << csv;
            EXPECT_EQ(csv.substr(csv.size() - 6), " ? ?\"\n") << csv;
            const std::string bytes = ReadBytes(Folder() + "/" + file);
            EXPECT_NE(bytes.find("'Caf\xE9 \x80 ? ?", 0), std::string::npos);
        }
    }
}

TEST_F(ExportTest, Wk3IsRefusedAndAFailedWriteLeavesNoFile) {
    TCrpeExportOptions options;
    options.FileType = Type::LotusWK3;
    try {
        ExportTo(options, Folder() + "/refused.wk3");
        ADD_FAILURE() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_STREQ(error.what(), "Export format not supported: Lotus 1--2-3 WK3");
    }
    EXPECT_FALSE(fs::exists(Folder() + "/refused.wk3"));

    // The place is taken by a folder: the rename fails and the temporary file goes.
    const std::string folder = Folder() + "/failed";
    fs::create_directories(folder + "/taken.xls");
    options.FileType = Type::ExcelXLS;
    EXPECT_THROW(ExportTo(options, folder + "/taken.xls"), ECrpeError);
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace report
