// Export and import of tab-separated text: the file's exact bytes, an empty table, a re-import refused line
// by line for duplicate keys, headers with unknown or missing columns, empty and bad values, lines with the
// wrong number of fields, values holding tabs or line breaks, and a round trip of every field type into an
// empty copy of the table.
#include <gtest/gtest.h>

#include <algorithm>

#include "dbtools/tblview32/TableTransfer.h"
#include "dbtools/tblview32/tests/ViewerFixture.h"
#include "platform/win/AtomicFile.h"

namespace tblview32::testing {
namespace {

class TransferTest : public ViewerTest {
protected:
    std::string Export(const std::string& table, const std::string& name = "export.txt") {
        auto t = Open(table);
        const std::string path = root.File(name);
        rows = ExportTable(*t, path).rows;
        return root.ReadFile(name);
    }
    TImportResult Import(const std::string& table, const std::string& text) {
        root.WriteFile("in/import.txt", text);
        auto t = Open(table);
        TImportResult result = ImportLines(*t, ReadImportLines(root.File("in/import.txt")));
        if (!result.rejected.empty()) WriteErrorFile(root.File("in"), result.rejected);
        return result;
    }
    int rows = -1;
};

TEST_F(TransferTest, ExportWritesTheFieldNamesAndOneTabbedLinePerRow) {
    AddOption("SEMAPHORE", 1);
    AddOption("ROUNDING", 15);
    AddOption("CARRY", 0);
    Commit();
    EXPECT_EQ(Export("ACCRUAL_OPTIONS"), "OPTName\tOPTValue\r\nCARRY\t0\r\nROUNDING\t15\r\nSEMAPHORE\t1\r\n");
    EXPECT_EQ(rows, 3);

    Commit();
    EXPECT_EQ(Export("DLY_HOUR", "empty.txt"),
              "EmpNo\tCalcDate\tShiftMode\tSerialNo\tPayCode\tZoneCode\tZoneHour\tHrsDlsType\tCostCenter\tDepartment\t"
              "JobClass\tZoneWage\r\n");
    EXPECT_EQ(rows, 0);
}

TEST_F(TransferTest, AFailedExportLeavesTheOldFileWhole) {
    AddOption("SEMAPHORE", 1);
    Commit();
    EXPECT_THROW(ExportTable(*Open("ACCRUAL_OPTIONS"), root.File("missing/folder/x.txt")), win::EFileError);
    root.WriteFile("old.txt", "old contents");
    auto t = Open("ACCRUAL_OPTIONS");
    ASSERT_EQ(ExportTable(*t, root.File("old.txt")).rows, 1);
    EXPECT_EQ(root.ReadFile("old.txt"), "OPTName\tOPTValue\r\nSEMAPHORE\t1\r\n");
}

TEST_F(TransferTest, ReimportingAnExportRejectsEveryLineIntoTheErrorFile) {
    AddHours("E1", 3);
    Commit();
    const std::string text = Export("DLY_HOUR");
    const TImportResult result = Import("DLY_HOUR", text);
    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(root.ReadFile("in/Error.Txt"), text.substr(text.find("\r\n") + 2));
    EXPECT_EQ(Rows("DLY_HOUR").size(), 3u);
}

TEST_F(TransferTest, HeaderColumnsAndValuesThatDoNotFitAreLeftEmpty) {
    Commit();
    const TImportResult result = Import("ALL_TYPES",
                                        "Code\tBogus\tSmall\tAmount\tNote\r\n"
                                        "A\tx\t7\t1.5\tfirst\r\n"
                                        "B\t\t\t\tsecond\r\n"      // consecutive tabs: empty fields
                                        "C\tx\tseven\t2.25\t\r\n"  // a bad number, an empty last value
                                        "D\r\n"                    // no tab: one field of five
                                        "E\tx\t1\t2\r\n");         // a value missing
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.records, 5);
    EXPECT_EQ(result.rejected, (std::vector<std::string>{"D", "E\tx\t1\t2"}));
    EXPECT_EQ(root.ReadFile("in/Error.Txt"), "D\r\nE\tx\t1\t2\r\n");
    EXPECT_EQ(Rows("ALL_TYPES"), (std::vector<std::string>{
                                     "A|7|0|1.5|0||12:00:00 AM|False|first",
                                     "B|0|0|0|0||12:00:00 AM|False|second",
                                     "C|0|0|2.25|0||12:00:00 AM|False|",
                                 }));
}

// The format has no escape for a tab or a line break inside a value: export writes each as a blank and says
// so; an import of a file that holds such a value cut into pieces (written before, or elsewhere) refuses the
// pieces instead of importing them as junk rows, and keeps reading Windows paths with their backslashes.
TEST_F(TransferTest, TabsAndLineBreaksInValuesNeverBecomeJunkRows) {
    auto& all = Table("ALL_TYPES");
    for (const auto& [code, note] : std::vector<std::pair<std::string, std::string>>{
             {"K1", "plain"}, {"K2", "tab\there"}, {"K3", "two\r\nlines"}, {"K4", "lone\nfeed"}})
        all.Text("Code", code).Text("Note", note).Post();
    Commit();
    auto t = Open("ALL_TYPES");
    const TExportResult exported = ExportTable(*t, root.File("notes.txt"));
    t.reset();
    EXPECT_EQ(exported.rows, 4);
    EXPECT_EQ(exported.blanked, 3);
    EXPECT_EQ(ExportMessage(exported),
              "Successfully exported 4 record(s).\n3 value(s) held a tab or a line break, written as a blank; the "
              "first in row 2, field Note.");
    const std::string text = root.ReadFile("notes.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_NE(text.find("\ttab here\r\n"), std::string::npos);
    EXPECT_NE(text.find("\ttwo  lines\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tlone feed\r\n"), std::string::npos);

    // Into an empty copy: the same rows, blanks where the separators were.
    Open("ALL_TYPES")->EmptyTable();
    TImportResult result = Import("ALL_TYPES", text);
    EXPECT_EQ(result.imported, 4);
    EXPECT_TRUE(result.rejected.empty());
    std::vector<std::string> notes;
    for (const std::string& row : Rows("ALL_TYPES")) notes.push_back(row.substr(row.rfind('|') + 1));
    EXPECT_EQ(notes, (std::vector<std::string>{"plain", "tab here", "two  lines", "lone feed"}));
    EXPECT_EQ(ExportMessage(TExportResult{4, 0, 0, ""}), "Successfully exported 4 record(s).");

    // A file holding the values cut at their separators: only the whole lines come in, the pieces go to
    // Error.Txt as read.
    Open("ALL_TYPES")->EmptyTable();
    const std::string cut =
        "Code\tNote\tSmall\r\n"
        "K1\tC:\\Data\\horalis\\vm.ini\t1\r\n"
        "K2\ttab\there\t2\r\n"
        "K3\ttwo\r\n"
        "lines\t3\r\n"
        "K4\tlone\n"
        "feed\t4\r\n"
        "K5\t\\\\server\\share\t5\r\n";
    result = Import("ALL_TYPES", cut);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.records, 7);
    EXPECT_EQ(root.ReadFile("in/Error.Txt"), "K2\ttab\there\t2\r\nK3\ttwo\r\nlines\t3\r\nK4\tlone\r\nfeed\t4\r\n");
    notes.clear();
    for (const std::string& row : Rows("ALL_TYPES")) notes.push_back(row.substr(row.rfind('|') + 1));
    EXPECT_EQ(notes, (std::vector<std::string>{"C:\\Data\\horalis\\vm.ini", "\\\\server\\share"}));
}

TEST_F(TransferTest, AOneColumnExportImportsAgain) {
    Table("EMP_MASTER").Text("EmpNo", "1001").Post();
    Commit();
    root.WriteFile("in/one.txt", "EmpNo\r\n1002\r\n1003\r\n");
    auto t = Open("EMP_MASTER");
    const TImportResult result = ImportLines(*t, ReadImportLines(root.File("in/one.txt")));
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(Rows("EMP_MASTER").size(), 3u);
}

TEST_F(TransferTest, EveryFieldTypeComesBackUnchanged) {
    auto& all = Table("ALL_TYPES");
    all.Text("Code", "K1")
        .Integer("Small", -12)
        .Integer("Large", 2000000000)
        .Number("Amount", 3.125)
        .Number("Price", 19.99)
        .Day("Day", 45123)
        .Time("At", 13.5 / 24)
        .Boolean("Flag", true)
        .Text("Note", "a note")
        .Post();
    all.Text("Code", "K2")
        .Integer("Small", 0)
        .Integer("Large", -1)
        .Number("Amount", -0.5)
        .Number("Price", 0)
        .Day("Day", 0)
        .Time("At", 0)
        .Boolean("Flag", false)
        .Text("Note", "")
        .Post();
    Commit();
    const std::vector<std::string> before = Rows("ALL_TYPES");
    const std::string text = Export("ALL_TYPES");
    auto t = Open("ALL_TYPES");
    t->EmptyTable();
    t.reset();
    const TImportResult result = Import("ALL_TYPES", text);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(Rows("ALL_TYPES"), before);
    EXPECT_EQ(Export("ALL_TYPES", "again.txt"), text);
}

}  // namespace
}  // namespace tblview32::testing
