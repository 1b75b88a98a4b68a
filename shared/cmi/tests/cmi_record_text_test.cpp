// The record texts of an application file's lines, as the editor reads them and the poller downloads
// them, and the file's lines on disk.
#include <gtest/gtest.h>

#include "platform/rtl/StringUtils.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/AtomicFile.h"
#include "shared/cmi/CmiRecordText.h"
#include "shared/cmi/tests/CmiGoldenFiles.h"

namespace cmi::testing {
namespace {

// A leading quote with no closing one gives the rest of the line, and text after the closing quote
// is dropped. A lone quote gives an empty record, which differs from the nullopt of an empty line.
// A blank before the quote means there is no record.
TEST(CmiRecordTextTest, RecordTextIsWhatFollowsTheLeadingQuoteUpToTheNext) {
    struct Case {
        std::string line;
        std::optional<std::string> record;
    };
    for (const Case& c : std::vector<Case>{{"\"L\"", "L"},
                                           {"\"6C100 \"", "6C100 "},
                                           {"\"S05", "S05"},
                                           {"\"T\" trailing", "T"},
                                           {"\"\"", ""},
                                           {"\"", ""},
                                           {"", std::nullopt},
                                           {"L", std::nullopt},
                                           {" \"L\"", std::nullopt}})
        EXPECT_EQ(RecordText(c.line), c.record) << c.line;
}

// Reads two golden files through LoadLines then RecordTexts, the same path a download takes.
TEST(CmiRecordTextTest, GoldenFileGivesTheRecordsInFileOrderAndItsTableWidths) {
    // Lists case_r.cmi in file order: the header records, the jobs, supervisor and employee
    // tables, the terminal settings, the two messages, the fixed and access prompts with their
    // links, the key and main prompts, the options and the trailer.
    const std::vector<std::string> records = RecordTexts(LoadLines(GoldenPath("case_r.cmi")));
    const std::vector<std::string> expected{"L",
                                            "S05",
                                            "D00Program Mode    ",
                                            "0E",
                                            "9E",
                                            "8E",
                                            "7E",
                                            "6E",
                                            "5E",
                                            "4E",
                                            "3E",
                                            "2E",
                                            "1E",
                                            "7B001",
                                            "9B01002250900050 ",
                                            "9B31000270900050 ",
                                            "9B32025200900050 ",
                                            "6C01205020500101050",
                                            "6C0224",
                                            "6C061110",
                                            "6C08VBK  ",
                                            "6C100 ",
                                            "6C09A0321A1321A3321B0321B1321",
                                            "6C0720001000000",
                                            "6C110",
                                            "7C100ID ACCEPTED     \x1e"
                                            "01",
                                            "7C024LOCKOUT         \x1e"
                                            "02",
                                            "8C051                003 050IZ   ",
                                            "1C051001",
                                            "8C059                003 050IY   ",
                                            "8C090                003 051I    ",
                                            "1C090008",
                                            "8C000Enter Badge     09B10590Y32 ",
                                            "1C000004",
                                            "8C001Enter Badge     09B11111 32 ",
                                            "8C111Enter Supervisor09B1112S 31 ",
                                            "8C112Enter Job       09B00511 01 ",
                                            "8C050ACME            09BD090I 32 ",
                                            "1C050002",
                                            "2C001DM012100",
                                            "2C002LO01",
                                            "2C004LR014",
                                            "2C008DO01A6000",
                                            "T",
                                            "O050",
                                            "S05"};
    EXPECT_EQ(records, expected);

    // The validation tables a download reads: table number at positions 3-4, entry width at 10-11.
    std::vector<std::pair<std::string, std::string>> widths;
    // rtl::Copy counts from 1, so positions 3-4 and 10-11 are offsets 2-3 and 9-10; the size check
    // keeps both inside the record.
    for (const std::string& record : RecordTexts(LoadLines(GoldenPath("all_keys.cmi"))))
        if (record.size() > 10 && record.rfind("9B", 0) == 0)
            widths.emplace_back(rtl::Copy(record, 3, 2), rtl::Copy(record, 10, 2));
    // all_keys.cmi validates every key, so all six tables appear in table order, with the widths
    // 9, 10, 9, 3, 9 and 9.
    EXPECT_EQ(widths, (std::vector<std::pair<std::string, std::string>>{
                          {"01", "09"}, {"02", "10"}, {"03", "09"}, {"04", "03"}, {"31", "09"}, {"32", "09"}}));
}

TEST(CmiRecordTextTest, SplitLinesTakesEveryLineEnd) {
    // CR LF, LF and a lone CR each end one line.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // An empty line between two CR LFs is kept, a final CR LF adds no empty line, and empty
    // contents give no lines.
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
}

using CmiFileTest = testsupport::RootTest;

// The file holds exactly the quoted CR LF lines, and loading it gives the same records back.
TEST_F(CmiFileTest, SavedRecordsAreQuotedLinesAndLoadBack) {
    const std::string path = root.File("app.cmi");
    SaveRecords(path, {"L", "6C100 ", "T"});
    EXPECT_EQ(root.ReadFile("app.cmi"), "\"L\"\r\n\"6C100 \"\r\n\"T\"\r\n");
    EXPECT_EQ(RecordTexts(LoadLines(path)), (std::vector<std::string>{"L", "6C100 ", "T"}));
}

TEST_F(CmiFileTest, MissingFilesAreErrorsNamingTheFile) {
    const std::string missing = root.File("missing.cmi");
    try {
        LoadLines(missing);
        FAIL() << "no error";
    } catch (const win::EFileError& error) {
        // The error text must contain the full path.
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    // A path in a folder that does not exist makes the save fail with an error that names the
    // path.
    const std::string unwritable = root.File("no folder/app.cmi");
    try {
        SaveRecords(unwritable, {"L"});
        FAIL() << "no error";
    } catch (const win::EFileError& error) {
        EXPECT_NE(std::string(error.what()).find(unwritable), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace cmi::testing
