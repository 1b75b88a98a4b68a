// The work-table builder over the dictionary an installation really carries: the copy in the programs' home
// folder, where the accrual manager builds its employee work table at "c:\horalis\f_acremp.btr".
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/btrieve/btrieve.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"
#include "shared/ddf/DDFTable.h"
#include "tools/fixture/Installation.h"

namespace shared {
namespace {

namespace fs = std::filesystem;

std::string Padded(const std::string& name) { return name + std::string(20 - name.size(), ' '); }

uint16_t Indexes(const std::vector<uint8_t>& buffer) { return static_cast<uint16_t>(buffer[4] | buffer[5] << 8); }

class FixtureDictionaryTest : public testsupport::RootTest {
protected:
    void SetUp() override { fixture::Installation installation; }
    const char* home = fixture::kProgramsDirectory;
};

TEST_F(FixtureDictionaryTest, WorkTableIsBuiltWhereTheDictionarySaysAndServesTheDataLayer) {
    const TDDFTable table(Padded("ACCRUAL_EMP"), home);
    EXPECT_EQ(table.StoredLocation().substr(0, 23), "c:\\horalis\\f_acremp.btr");
    EXPECT_EQ(table.FilePath(), std::string(home) + "\\f_acremp.btr");

    // The installation holds the file already: it is left as it is.
    const std::string path = "c:\\horalis\\f_acremp.btr";
    ASSERT_TRUE(fs::exists(win::MapPath(path)));
    EXPECT_EQ(table.CreateFile(path, 1024), btrieve::kStatusFileExists);

    fs::remove(win::MapPath(path));
    ASSERT_EQ(table.CreateFile(path, 1024), 0);
    EXPECT_EQ(Indexes(table.CreationBuffer(1024)), 4) << "indexes 0, 2 and 3";

    // The data layer reaches the new file through the same dictionary entry, by each index.
    db::TtbTable work;
    work.SetDatabaseName(fixture::kDatabaseAlias);
    work.SetTableName("ACCRUAL_EMP");
    work.SetIndexName("2 - FstName");
    work.Open();
    work.Append();
    work.FieldByName("EmpNo")->SetAsString("0000001001");
    work.FieldByName("FstName")->SetAsString("Tuan");
    work.Post();
    work.SetIndexName("3 - LstName");
    work.SetIndexName("0 - EmpNo");
    EXPECT_TRUE(work.FindKey({"0000001001"}));
}

TEST_F(FixtureDictionaryTest, IndexCountsAndBareSpecificationsOfTheCataloguedTables) {
    struct Case {
        const char* table;
        uint16_t indexes;
        size_t bufferSize;  // 16 + 16 per segment
    };
    const Case cases[] = {
        {"ACCRUAL_POLICY_RULES", 3, 16 + 16 * 5},  // indexes 0 and 2, no index 1
        {"ACCRUAL_HISTORY", 3, 16 + 16 * 5},       // indexes 1 and 2
        {"ACCRUAL_OPTIONS", 2, 16 + 16},           // index 1 alone
        {"ACCRUAL_SCHEDULE", 0, 16},               // no index
        {"ACCRUAL_HOURS_REQ", 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const TDDFTable table(Padded(c.table), home);
        const std::vector<uint8_t> buffer = table.CreationBuffer(512);
        EXPECT_EQ(Indexes(buffer), c.indexes);
        EXPECT_EQ(buffer.size(), c.bufferSize);
    }
}

TEST_F(FixtureDictionaryTest, PathLimitCountsTheWindowsFormAndOtherLetterCaseLosesTheLocation) {
    const TDDFTable table(Padded("ACCRUAL_EMP"), home);
    const std::string folder = "c:\\horalis\\";
    const std::string path80 = folder + std::string(80 - folder.size() - 4, 'a') + ".btr";
    const std::string path81 = folder + std::string(81 - folder.size() - 4, 'b') + ".btr";
    ASSERT_GT(win::MapPath(path80).size(), 80u) << "the mapped path is longer; only the Windows form counts";
    EXPECT_EQ(table.CreateFile(path80, 1024), 0);
    EXPECT_THROW(table.CreateFile(path81, 1024), EBtrException);
    EXPECT_FALSE(fs::exists(win::MapPath(path81)));

    const TDDFTable lower(Padded("accrual_emp"), home);
    EXPECT_EQ(lower.FileFlags(), 0);
    EXPECT_EQ(lower.FilePath(), "");
    EXPECT_EQ(lower.RecordLength(), table.RecordLength());
}

}  // namespace
}  // namespace shared
