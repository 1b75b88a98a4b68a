/*
 * Checks Windows-style file search: first MatchesMask on its own, then FindFirst, FindNext and
 * FindClose over a folder of files made fresh for each test. A search fills a TSearchRec with one
 * entry at a time and returns 0 while entries remain, then a Windows-style error code; FindClose
 * ends the search. Names match masks without regard to case and come back in case-insensitive name
 * order.
 */
#include "platform/win/FindFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/TempRoot.h"

namespace {

using testsupport::RootTest;
using Names = std::vector<std::string>;

// A trailing .* also matches a name with no dot (README, ACRL), and each ? stands for exactly one
// character. Repeated * act as one, and an empty mask matches nothing. A mask must cover the whole
// name, so x.btr.bak fails *.btr.
TEST(MatchesMaskTest, WindowsMasks) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"F_ACSLVL.BTR", "*.btr", true},
        {"f_empmst.btr", "*.BTR", true},
        {"f_empmst.btrx", "*.btr", false},
        {"btr", "*.btr", false},
        {"x.btr.bak", "*.btr", false},
        {"ACRL0101.LOG", "ACRL*.LOG", true},
        {"acrl.log", "ACRL*.LOG", true},
        {"ACRX0101.LOG", "ACRL*.LOG", false},
        {"ACRL0101.LOG.1", "ACRL*.LOG", false},
        {"README", "*.*", true},
        {"a.b.c", "*.*", true},
        {".hidden", "*.*", true},
        {"ACRL", "ACRL*.*", true},
        {"ACRLX", "ACRL*.*", true},
        {"README", "*", true},
        {"a", "?", true},
        {"ab", "?", false},
        {"", "?", false},
        {"VM3370.INI", "vm33?0.ini", true},
        {"VM33.INI", "VM33?.INI", false},
        {"vmpoll.bak", "VMPOLL.BAK", true},
        {"vmpoll.bak", "vmpoll.ba", false},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"abc", "a**c", true},
        {"abc", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(win::MatchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

class FindFileTest : public RootTest {
protected:
    void SetUp() override {
        // Every file holds five bytes, which is the Size checked later; Sub/inner.btr also makes
        // the folder Sub.
        for (const char* name : {"F_ACSLVL.BTR", "f_empmst.btr", "INDEX.DDF", "ACRL0101.LOG", "acrl0201.log",
                                 "ACRN0101.LOG", "README", ".hidden", "Sub/inner.btr"})
            root.WriteFile(std::string("drive_c/HORALIS/DATA/") + name, "12345");
    }
    // Names of every entry FindFirst/FindNext give for the path.
    Names List(const std::string& path, int attr) {
        Names names;
        win::TSearchRec sr;
        // FindFirst's result decides whether FindNext is called at all; FindClose runs even when
        // the search found nothing.
        for (int rc = win::FindFirst(path, attr, sr); rc == 0; rc = win::FindNext(sr)) names.push_back(sr.Name);
        win::FindClose(sr);
        return names;
    }
};

TEST_F(FindFileTest, ListsMatchingEntriesInNameOrder) {
    struct Case {
        std::string path;
        int attr;
        Names names;
    } cases[] = {
        {"C:\\HORALIS\\DATA\\*.btr", win::faAnyFile, {"F_ACSLVL.BTR", "f_empmst.btr"}},
        {"c:\\horalis\\data\\ACRL*.LOG", 0, {"ACRL0101.LOG", "acrl0201.log"}},
        {"C:\\Horalis\\Data\\*.*",
         0,
         {"ACRL0101.LOG", "acrl0201.log", "ACRN0101.LOG", "F_ACSLVL.BTR", "f_empmst.btr", "INDEX.DDF", "README"}},
        {"C:\\HORALIS\\DATA\\*.*",
         win::faDirectory,
         {"ACRL0101.LOG", "acrl0201.log", "ACRN0101.LOG", "F_ACSLVL.BTR", "f_empmst.btr", "INDEX.DDF", "README",
          "Sub"}},
        {"C:\\HORALIS\\DATA\\*",
         win::faAnyFile,
         {".hidden", "ACRL0101.LOG", "acrl0201.log", "ACRN0101.LOG", "F_ACSLVL.BTR", "f_empmst.btr", "INDEX.DDF",
          "README", "Sub"}},
        {"C:\\HORALIS\\DATA\\SUB\\*.BTR", 0, {"inner.btr"}},
        {root.File("drive_c/HORALIS/DATA/index.ddf"), 0, {"INDEX.DDF"}},
        {"C:\\HORALIS\\DATA\\*.zip", win::faAnyFile, {}},
    };
    // With attr 0 only plain files are listed, faDirectory adds Sub, and only faAnyFile adds the
    // dot-named .hidden. A full host path in the wrong case still finds INDEX.DDF under its real
    // spelling, and SUB reaches the folder Sub.
    for (const auto& c : cases) EXPECT_EQ(List(c.path, c.attr), c.names) << c.path;
}

TEST_F(FindFileTest, EntryDetailsAndResults) {
    // A fixed local moment: 15 March 2020, 12:00:30.
    std::tm local{};
    local.tm_year = 120;
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_sec = 30;
    // tm_isdst -1 lets mktime decide whether summer time applies, so the moment is the stated
    // local time either way.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    const struct timespec times[2] = {{moment, 0}, {moment, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, root.File("drive_c/HORALIS/DATA/INDEX.DDF").c_str(), times, 0), 0);
    // With only read permission, the entry's Attr is faReadOnly alone.
    ASSERT_EQ(chmod(root.File("drive_c/HORALIS/DATA/INDEX.DDF").c_str(), 0444), 0);

    win::TSearchRec sr;
    ASSERT_EQ(win::FindFirst("C:\\HORALIS\\DATA\\index.*", win::faAnyFile, sr), 0);
    EXPECT_EQ(sr.Name, "INDEX.DDF");
    EXPECT_EQ(sr.Size, 5);
    EXPECT_EQ(sr.Attr, win::faReadOnly);
    // The packed time puts the year less 1980 from bit 25 (2020 gives 40), the month from bit 21,
    // the day from bit 16 and the hour from bit 11. Minutes go from bit 5, and seconds, halved, go
    // in the low bits (30 gives 15).
    EXPECT_EQ(sr.Time, (40 << 25) | (3 << 21) | (15 << 16) | (12 << 11) | (0 << 5) | 15);
    // TimeStamp carries the day count as its whole part, here 43905, and the time of day as a
    // fraction: 43230 seconds out of 86400.
    EXPECT_DOUBLE_EQ(sr.TimeStamp, 43905.0 + (12 * 3600 + 30) / 86400.0);  // 2020-03-15 12:00:30
    EXPECT_EQ(win::FindNext(sr), win::kErrorNoMoreFiles);
    win::FindClose(sr);

    ASSERT_EQ(win::FindFirst("C:\\HORALIS\\DATA\\s*", win::faDirectory, sr), 0);
    EXPECT_EQ(sr.Attr, win::faDirectory);
    EXPECT_EQ(sr.Size, 0);
    win::FindClose(sr);
    // Once the search is closed, the record yields no further entries.
    EXPECT_EQ(win::FindNext(sr), win::kErrorNoMoreFiles);

    EXPECT_EQ(win::FindFirst("C:\\HORALIS\\DATA\\*.zip", win::faAnyFile, sr), win::kErrorFileNotFound);
    // No match in an existing folder is file-not-found; a missing folder is path-not-found.
    EXPECT_EQ(win::FindFirst("C:\\HORALIS\\NOWHERE\\*.*", win::faAnyFile, sr), win::kErrorPathNotFound);
}

TEST_F(FindFileTest, MaskWithoutFolderSearchesTheCurrentFolder) {
    const std::string old = std::filesystem::current_path();
    std::filesystem::current_path(root.File("drive_c/HORALIS/DATA"));
    // A mask without a folder searches the current folder, and .. followed by a lower-case data
    // still resolves to DATA.
    EXPECT_EQ(List("*.DDF", 0), Names{"INDEX.DDF"});
    EXPECT_EQ(List("..\\data\\*.ddf", 0), Names{"INDEX.DDF"});
    // EXPECT failures do not leave the test, so the old folder is put back even when one of them
    // fails.
    std::filesystem::current_path(old);
}

}  // namespace
