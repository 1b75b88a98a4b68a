/*
 * Tests BtrUtil's helpers: reading table locations from the FILE.DDF dictionary, making empty
 * copies of live engine files, finding and checking the data directory, and padding fixed-width
 * text. RawFile opens an engine file directly through BTRCALL, so checks compare stat output and
 * record counts apart from the code under test. PlantLocation rewrites a dictionary entry's
 * location bytes to set up unusual locations. The Vm7740Test fixture supplies the live files under
 * C:\APPS\HORALIS, the kArchive folder and Add for inserting rows.
 */
#include "dbtools/vm7740/BtrUtil.h"

#include <unistd.h>

#include <cstring>

#include "Vm7740Fixture.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "platform/btrieve/btrieve.h"
#include "platform/db/DdfFormat.h"
#include "platform/db/StringPadding.h"
#include "platform/ui/GTestResponder.h"
#include "platform/win/PrivateProfile.h"

namespace vm7740test {
namespace {

using namespace vm7740;

// Raw access to one engine file for the checks (the test's own default client).
struct RawFile {
    // block is the per-file state the engine keeps between calls; key carries the path for open
    // and close.
    uint8_t block[128] = {};
    uint8_t key[255] = {};
    // Copies the path with its terminating zero into the key buffer. mode goes in the key-number
    // slot of the open call, and status keeps the open's result.
    explicit RawFile(const std::string& path, int8_t mode = 0) {
        std::memcpy(key, path.c_str(), path.size() + 1);
        uint32_t length = 0;
        status = BTRCALL(btrieve::kOpOpen, block, nullptr, &length, key, 255, mode);
    }
    // Closes only after a successful open.
    ~RawFile() {
        uint32_t length = 0;
        if (status == 0) BTRCALL(btrieve::kOpClose, block, nullptr, &length, key, 255, 0);
    }
    // Zeroes the four record-count bytes at offset 6, so two files with the same specification but
    // different row counts compare equal.
    std::string Stat() {
        std::string buffer(4096, '\0');
        uint32_t length = static_cast<uint32_t>(buffer.size());
        EXPECT_EQ(BTRCALL(btrieve::kOpStat, block, buffer.data(), &length, key, 255, 0), 0);
        buffer.resize(length);
        buffer.replace(6, 4, 4, '\0');  // the record count
        return buffer;
    }
    // Reads the four-byte count at offset 6 of the stat buffer; the call's status is not checked.
    int Records() {
        std::string buffer(4096, '\0');
        uint32_t length = static_cast<uint32_t>(buffer.size());
        BTRCALL(btrieve::kOpStat, block, buffer.data(), &length, key, 255, 0);
        uint32_t n;
        std::memcpy(&n, buffer.data() + 6, 4);
        return static_cast<int>(n);
    }
    int16_t status = 0;
};

// Rewrites the location bytes of a dictionary entry.
void PlantLocation(const std::string& table, const std::string& location64) {
    RawFile ddf(win::MapPath("C:\\APPS\\HORALIS\\FILE.DDF"));
    ASSERT_EQ(ddf.status, 0);
    uint8_t record[db::ddf::kFileRecord + 1] = {};
    uint32_t length = sizeof record;
    uint8_t key[255] = {};
    std::memset(key, ' ', db::ddf::kFileNameSize);
    std::memcpy(key, table.data(), table.size());
    ASSERT_EQ(BTRCALL(btrieve::kOpGetEqual, ddf.block, record, &length, key, 255, 1), 0);
    std::memcpy(record + db::ddf::kFileLocation, location64.data(), db::ddf::kFileLocationSize);
    // The get overwrote length; the update writes exactly one dictionary record.
    length = db::ddf::kFileRecord;
    ASSERT_EQ(BTRCALL(btrieve::kOpUpdate, ddf.block, record, &length, key, 255, 1), 0);
}

using BtrUtilTest = Vm7740Test;

// Only an exact, case-sensitive match returns the location, with its trailing spaces kept; any
// miss returns "".
TEST_F(BtrUtilTest, TableLocationsComeFromTheDictionaryByExactName) {
    std::string padded = "f_dhour.btr";
    padded.resize(64, ' ');
    struct Case {
        std::string name;
        std::string location;
    } cases[] = {
        {"DLY_HOUR", padded},
        {"dly_hour", ""},               // the key ignores case, the comparison does not
        {"ZZZZ_AFTER_THE_LAST", ""},    // the failed search leaves the first entry in the buffer
        {"DLY_HOURXXXXXXXXXXXXX", ""},  // 21 characters
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTableLocation(c.name), c.location) << c.name;

    const std::string whole(64, 'L');
    PlantLocation("DLY_FLAG", whole);
    EXPECT_EQ(GetTableLocation("DLY_FLAG"), whole);
    // A location that ends in zero bytes is cut at the first zero, while one that fills all 64
    // bytes is returned whole.
    PlantLocation("DLY_ADD", std::string("f_dadd.btr") + std::string(54, '\0'));
    EXPECT_EQ(GetTableLocation("DLY_ADD"), "f_dadd.btr");

    std::filesystem::remove(win::MapPath("C:\\APPS\\HORALIS\\FILE.DDF"));
    EXPECT_EQ(GetTableLocation("DLY_HOUR"), "");
}

// The clone must have zero rows and the live file's stat apart from the count. Three live rows and
// a table held open across the clone show that the live file is left untouched.
TEST_F(BtrUtilTest, AnEmptyCopyHasTheLiveFilesSpecificationAndNoRows) {
    for (int i = 0; i < 3; ++i) Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + i}, {"PayCode", "REG"}});
    // A table the data-access layer holds open across the clone.
    db::TtbTable open;
    open.SetDatabaseName("Time & Attendance");
    open.SetTableName("DLY_HOUR");
    open.Open();

    ASSERT_TRUE(CreateEmptyTableCopy("DLY_HOUR", kArchive));
    const std::string copy = win::MapPath("C:\\ARCHIVE\\f_dhour.btr");
    {
        RawFile live(win::MapPath("C:\\APPS\\HORALIS\\f_dhour.btr")), made(copy);
        ASSERT_EQ(made.status, 0);
        EXPECT_EQ(made.Records(), 0);
        EXPECT_EQ(made.Stat(), live.Stat());
        EXPECT_EQ(live.Records(), 3);
    }
    // An existing copy with rows is replaced by an empty one.
    Add(copy, {{"EmpNo", "E5"}, {"CalcDate", d}});
    // Replacing a copy that has rows yields an empty copy again.
    ASSERT_TRUE(CreateEmptyTableCopy("DLY_HOUR", kArchive));
    {
        RawFile exclusive(copy, -4);  // no client of the clone still holds the file
        EXPECT_EQ(exclusive.status, 0);
        EXPECT_EQ(exclusive.Records(), 0);
    }
    // The table held open still reads its rows after the clone.
    open.First();
    EXPECT_EQ(open.FieldByName("EmpNo")->AsString(), "E1");
    open.Next();
    EXPECT_FALSE(open.Eof());
    open.Close();

    // A name not in the dictionary, or a missing live file: false, and the folder as it was.
    const Names before = List(kArchive);
    EXPECT_FALSE(CreateEmptyTableCopy("NO_SUCH_TABLE", kArchive));
    std::filesystem::remove(win::MapPath("C:\\APPS\\HORALIS\\f_dflag.btr"));
    EXPECT_FALSE(CreateEmptyTableCopy("DLY_FLAG", kArchive));
    EXPECT_EQ(List(kArchive), before);
}

TEST_F(BtrUtilTest, ALocationWithAFolderNeverLeadsOutsideTheTargetFolder) {
    std::string location = "..\\f_dhour.btr";
    location.resize(64, ' ');
    PlantLocation("DLY_HOUR", location);
    std::filesystem::copy_file(win::MapPath("C:\\APPS\\HORALIS\\f_dhour.btr"), win::MapPath("C:\\APPS\\f_dhour.btr"));
    const Names root = List("C:\\"), apps = List("C:\\APPS");

    ASSERT_TRUE(CreateEmptyTableCopy("DLY_HOUR", kArchive));
    EXPECT_EQ(List("C:\\"), root);
    EXPECT_EQ(List("C:\\APPS"), apps);
    EXPECT_EQ(List(kArchive), Names{"f_dhour.btr"});
    EXPECT_EQ(JoinFolder(kArchive, LocationFileName(GetTableLocation("DLY_HOUR"))), "C:\\ARCHIVE\\f_dhour.btr");

    // The copy step makes its copy in its own folder as well, and copies the rows of the live file that the
    // location names from the data directory, whatever the current directory.
    std::filesystem::remove(win::MapPath("C:\\ARCHIVE\\f_dhour.btr"));
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    // The row goes into the file the location names, relative to the data directory, so
    // CopyDlyHour copying exactly one row shows it read that file.
    Add("C:\\APPS\\f_dhour.btr", {{"EmpNo", "E1"}, {"CalcDate", d}, {"PayCode", "REG"}});
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // Moving the current directory into the target folder shows that paths do not depend on it.
    ASSERT_EQ(::chdir(win::MapPath("C:\\ARCHIVE").c_str()), 0);
    vm7740::TdmHXArchive archive;
    EXPECT_NO_THROW(archive.CopyDlyHour(kArchive, d, d));
    ASSERT_EQ(::chdir(before), 0);
    EXPECT_EQ(List(kArchive), Names{"f_dhour.btr"});
    EXPECT_EQ(RawFile(win::MapPath("C:\\ARCHIVE\\f_dhour.btr")).Records(), 1);
    EXPECT_EQ(List("C:\\"), root);
    EXPECT_EQ(List("C:\\APPS"), apps);

    const struct {
        const char* location;
        const char* fileName;
    } names[] = {{"f_dhour.btr   ", "f_dhour.btr"}, {"C:x.btr", "x.btr"}, {"a/b\\c.btr", "c.btr"}, {"dir\\", ""}};
    for (const auto& n : names) EXPECT_EQ(LocationFileName(n.location), n.fileName) << n.location;
    // A folder ending in a backslash gets no second one.
    EXPECT_EQ(JoinFolder("C:\\ARCHIVE\\", "x.btr"), "C:\\ARCHIVE\\x.btr");
}

// Each call re-reads ODBC.INI. A folder that does not exist shows an error box and yields "".
TEST_F(BtrUtilTest, TheDataDirectoryIsReadAfreshAndCheckedWithoutMovingTheCurrentDirectory) {
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    EXPECT_EQ(GetDataDirectory(), "C:\\APPS\\HORALIS");
    ASSERT_TRUE(win::WritePrivateProfileString("TIME & ATTENDANCE", "DataDirectory", "C:\\GONE", "ODBC.INI"));
    {
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrOk).WithText("ERROR: INVALID DIRECTORY SPECIFIED: C:\\GONE");
        EXPECT_EQ(GetDataDirectory(), "");
    }
    ASSERT_TRUE(win::WritePrivateProfileString("TIME & ATTENDANCE", "DataDirectory", "C:\\ARCHIVE", "ODBC.INI"));
    EXPECT_EQ(GetDataDirectory(), "C:\\ARCHIVE");
    // The live folder written in lower case is accepted.
    EXPECT_TRUE(ValidateDirectory("C:\\apps\\horalis"));
    char after[4096];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    // getcwd before and after shows that neither the lookup nor the check moved the current
    // directory.
    EXPECT_STREQ(before, after);
}

// StringToBuffer zero-fills up to the width and leaves the bytes beyond it ("xx") alone.
// BufferToString stops at the first zero or at the width.
TEST(FixedWidthTextTest, BuffersAndKeys) {
    uint8_t buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    StringToBuffer("abc", buffer, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), std::string("abc\0\0\0xx", 8));
    EXPECT_EQ(BufferToString(buffer, 6), "abc");
    StringToBuffer("abcdefgh", buffer, 8);
    EXPECT_EQ(BufferToString(buffer, 8), "abcdefgh");
    EXPECT_EQ(BufferToString(buffer, 5), "abcde");
    // PadKeyText pads with spaces to the width but never truncates longer text, and a width of 255
    // leaves "x" unpadded.
    EXPECT_EQ(PadKeyText("DLY", 6), "DLY   ");
    EXPECT_EQ(PadKeyText("DLY_HOUR_LONG", 6), "DLY_HOUR_LONG");
    EXPECT_EQ(PadKeyText("x", 255), "x");
}

}  // namespace
}  // namespace vm7740test
