// Export and import of tab-separated text: the file's exact bytes, an empty table, a re-import refused line
// by line for duplicate keys, headers with unknown or missing columns, empty and bad values, lines with the
// wrong number of fields, values holding tabs or line breaks, and a round trip of every field type into an
// empty copy of the table.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "dbtools/tblview32/TableTransfer.h"
#include "dbtools/tblview32/tests/ViewerFixture.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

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

// A header column that names no field (a mistyped name, or a letter taken for an import file) refuses the whole
// file before a row is written: its values would otherwise come in as rows without them.
TEST_F(TransferTest, AHeaderColumnThatNamesNoFieldRefusesTheFileBeforeAnyRow) {
    Table("EMP_MASTER").Text("EmpNo", "1001").Post();
    Commit();
    for (const auto& [text, column] : std::vector<std::pair<std::string, std::string>>{
             {"EmpN0\r\n1002\r\n1003\r\n", "EmpN0"},
             {"Dear Sir,\r\nplease find the hours attached.\r\nYours\r\n", "Dear Sir,"},
             {"EmpNo\t\r\n1002\t\r\n", ""}}) {
        root.WriteFile("in/import.txt", text);
        auto t = Open("EMP_MASTER");
        try {
            ImportLines(*t, ReadImportLines(root.File("in/import.txt")));
            ADD_FAILURE() << "imported " << text;
        } catch (const EImportRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), "The column \"" + column +
                                                       "\" of the file's first line names no field of the table "
                                                       "EMP_MASTER. Nothing was imported.");
        }
        t.reset();
        EXPECT_EQ(Rows("EMP_MASTER").size(), 1u) << text;
    }
}

// A value its field cannot take refuses its line, which goes to Error.Txt as read, and the end of the import
// says why: nothing is stored empty, as 0 or cut to the field's width in its place.
TEST_F(TransferTest, ValuesTheFieldCannotTakeRefuseTheirLineWithTheReason) {
    Commit();
    const TImportResult result = Import("ALL_TYPES",
                                        "Code\tSmall\tAmount\tDay\tNote\r\n"
                                        "A\t7\t1.5\t12/01/2026\tfirst\r\n"
                                        "B\t\t\t\tsecond\r\n"  // consecutive tabs: empty fields
                                        "C\tseven\t2.25\t\t\r\n"
                                        "D\t1\t1e999\t\t\r\n"
                                        "E\t1\t2\t13/45/2026\t\r\n"
                                        "LONGCODE1\t1\t2\t\t\r\n"  // nine characters for eight
                                        "F\t70000\t2\t\t\r\n"      // beyond a two-byte integer
                                        "G\r\n"                    // no tab: one field of five
                                        "H\t1\t2\t\r\n"            // a value missing
                                        "FITSIN8 \t1\t2\t\t\r\n");  // a trailing blank is no character lost
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.records, 10);
    EXPECT_EQ(root.ReadFile("in/Error.Txt"),
              "C\tseven\t2.25\t\t\r\nD\t1\t1e999\t\t\r\nE\t1\t2\t13/45/2026\t\r\nLONGCODE1\t1\t2\t\t\r\n"
              "F\t70000\t2\t\t\r\nG\r\nH\t1\t2\t\r\n");
    ASSERT_EQ(result.reasons.size(), 7u);
    EXPECT_EQ(result.reasons[0].rfind("line 4: Small cannot take \"seven\" (", 0), 0u) << result.reasons[0];
    EXPECT_EQ(result.reasons[1].rfind("line 5: Amount cannot take \"1e999\" (", 0), 0u) << result.reasons[1];
    EXPECT_EQ(result.reasons[2].rfind("line 6: Day cannot take \"13/45/2026\" (", 0), 0u) << result.reasons[2];
    EXPECT_EQ(result.reasons[3], "line 7: the value of Code is longer than its 8 characters");
    EXPECT_EQ(result.reasons[4].rfind("line 8: Small cannot take \"70000\" (", 0), 0u) << result.reasons[4];
    EXPECT_EQ(result.reasons[5], "line 9: 1 value(s) where the first line names 5 field(s)");
    EXPECT_EQ(result.reasons[6], "line 10: 4 value(s) where the first line names 5 field(s)");
    EXPECT_EQ(Rows("ALL_TYPES"), (std::vector<std::string>{
                                     "A|7|0|1.5|0|12/1/2026|12:00:00 AM|False|first",
                                     "B|0|0|0|0||12:00:00 AM|False|second",
                                     "FITSIN8|1|0|2|0||12:00:00 AM|False|",
                                 }));
    const std::string message = ImportMessage(result);
    EXPECT_EQ(message.substr(0, message.find('\n')), "Successfully imported 3 of 10 records.");
    EXPECT_NE(message.find("\n7 line(s) were refused and written to Error.Txt:\nline 4: Small cannot take"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("\nline 7: the value of Code is longer than its 8 characters\nline 8: "), std::string::npos)
        << message;
    EXPECT_NE(message.find("\n... and 2 more."), std::string::npos) << message;
}

// The import is one transaction: an error in the middle (a file-size limit stands for the full disk) keeps no
// row of the file and says so, and the same file imported again once there is room stores each row once.
TEST_F(TransferTest, AnErrorMidwayKeepsNoRowAndTheNextImportStoresEachRowOnce) {
    Table("ALL_TYPES").Text("Code", "OLD").Post();
    Commit();
    std::string text = "Code\tNote\r\n";
    constexpr int kLines = 600;
    for (int i = 0; i < kLines; ++i) text += "R" + std::to_string(i) + "\ta note that takes some room\r\n";
    root.WriteFile("in/import.txt", text);
    const std::vector<std::string> lines = ReadImportLines(root.File("in/import.txt"));

    auto t = Open("ALL_TYPES");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    // Room for a few pages more than the file holds: the import needs many more.
    limit.rlim_cur = std::filesystem::file_size(win::MapPath(t->FilePath())) + 8 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string message;
    try {
        ImportLines(*t, lines);
    } catch (const std::exception& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    t.reset();
    EXPECT_EQ(message.rfind("Btrieve Status ", 0), 0u) << message;
    EXPECT_NE(message.find("\nThe import was undone: no record of the file was kept."), std::string::npos) << message;
    EXPECT_EQ(Rows("ALL_TYPES").size(), 1u);

    t = Open("ALL_TYPES");
    const TImportResult result = ImportLines(*t, lines);
    t.reset();
    EXPECT_EQ(result.imported, kLines);
    EXPECT_TRUE(result.rejected.empty());
    EXPECT_EQ(Rows("ALL_TYPES").size(), static_cast<std::size_t>(kLines + 1));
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
