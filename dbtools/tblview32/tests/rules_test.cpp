// The viewer's rules without a window: the path in an engine error and the retry path, the database chosen
// first, the whole-value search, the search history, and the password setting shared with the accrual manager.
#include <gtest/gtest.h>

#include "accruals/engine/AcrlAdminPassword.h"
#include "dbtools/tblview32/ViewerRules.h"
#include "dbtools/tblview32/tests/ViewerFixture.h"
#include "platform/win/IniFile.h"
#include "shared/password/PasswordSetting.h"

namespace tblview32::testing {
namespace {

// The cases fix the rules. The path is the text between the first '[' and the next ']'; with no
// bracket, or an unclosed one, the path is empty. Status 12 and 120 count as not found, status 30
// does not. The alternative keeps only the file name and joins it to the folder.
TEST(ViewerRulesTest, ThePathOfAFileNotFoundAndItsPlaceInTheAlternativeFolder) {
    const struct {
        const char* text;
        bool notFound;
        const char* path;
        // This is the expected AlternativeTablePath result. An empty path gives the folder with a
        // trailing backslash.
        const char* alternative;  // in "C:\HORALIS"
    } cases[] = {
        {"Btrieve Status 12 - The file was not found [C:\\APPS\\HORALIS\\f_dhour.btr]", true,
         "C:\\APPS\\HORALIS\\f_dhour.btr", "C:\\HORALIS\\f_dhour.btr"},
        {"Btrieve Status 12 - The file was not found [/media/usb/data/f_acropt.btr]", true,
         "/media/usb/data/f_acropt.btr", "C:\\HORALIS\\f_acropt.btr"},
        {"Btrieve Status 12 - x [C:\\A\\b.btr] [C:\\other.btr]", true, "C:\\A\\b.btr", "C:\\HORALIS\\b.btr"},
        {"Btrieve Status 12 - no path", true, "", "C:\\HORALIS\\"},
        {"Btrieve Status 12 - unclosed [C:\\A\\b.btr", true, "", "C:\\HORALIS\\"},
        {"Btrieve Status 30 - not a data file [C:\\APPS\\HORALIS\\f_dhour.btr]", false,
         "C:\\APPS\\HORALIS\\f_dhour.btr", "C:\\HORALIS\\f_dhour.btr"},
        {"Btrieve Status 120 - [C:\\x.btr]", true, "C:\\x.btr", "C:\\HORALIS\\x.btr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsFileNotFoundText(c.text), c.notFound);
        EXPECT_EQ(ExtractTablePath(c.text), c.path);
        EXPECT_EQ(AlternativeTablePath("C:\\HORALIS", ExtractTablePath(c.text)), c.alternative);
    }
    // A folder given in POSIX form is still joined with a backslash, giving
    // "/media/usb\f_dhour.btr".
    EXPECT_EQ(AlternativeTablePath("/media/usb", "C:\\APPS\\HORALIS\\f_dhour.btr"), "/media/usb\\f_dhour.btr");
}

TEST(ViewerRulesTest, TheSavedDatabaseOrTimeAndAttendanceOrTheFirst) {
    const std::vector<std::string> names{"HorAccruals", "Payroll", "Time & Attendance"};
    // An empty saved name picks "Time & Attendance" (index 2). A saved name that is present but
    // not found, whether "payroll" or "Gone", falls back to index 0, not to Time & Attendance.
    EXPECT_EQ(InitialDatabaseIndex(names, ""), 2);
    EXPECT_EQ(InitialDatabaseIndex(names, "Payroll"), 1);
    EXPECT_EQ(InitialDatabaseIndex(names, "payroll"), 0) << "names compare exactly";
    EXPECT_EQ(InitialDatabaseIndex(names, "Gone"), 0);
    EXPECT_EQ(InitialDatabaseIndex({"HorAccruals"}, ""), 0);
    // With no databases there is nothing to choose, and the index is -1.
    EXPECT_EQ(InitialDatabaseIndex({}, ""), -1);
}

using ViewerRulesRootTest = ViewerTest;

TEST_F(ViewerRulesRootTest, SearchMatchesTheWholeTrimmedValueWithoutRegardToCase) {
    AddHours("E1", 2);
    AddHours("E22", 1);
    AddHours("e2", 1, 46000);
    Commit();
    auto hours = Open("DLY_HOUR");
    hours->First();
    // "E" is only part of E1, E22 and e2, so it matches none of them, and the failed search leaves
    // the table at Eof.
    EXPECT_FALSE(SearchForward(*hours, "EmpNo", "E")) << "a part of a value finds nothing";
    EXPECT_TRUE(hours->Eof());
    hours->First();
    // "E2" skips E22 and matches "e2": the whole value must be equal, but letter case is ignored.
    ASSERT_TRUE(SearchForward(*hours, "EmpNo", "E2"));
    EXPECT_EQ(hours->FieldByName("EmpNo")->AsString(), "e2");
    // After moving past e2, no later row holds E2.
    hours->Next();
    EXPECT_FALSE(SearchForward(*hours, "EmpNo", "E2"));
    hours->First();
    // A field other than EmpNo can be searched too; the row with SerialNo 2 is the first whose
    // ZoneHour reads 481.
    ASSERT_TRUE(SearchForward(*hours, "ZoneHour", "481"));
    EXPECT_EQ(hours->FieldByName("SerialNo")->AsInteger(), 2);
}

TEST_F(ViewerRulesRootTest, HistoryPutsTheNewestFirstAndKeepsExactlyTwentyKeys) {
    win::TIniFile settings(kSettingsFile);
    settings.WriteString(kFindHistorySection, "Find1", "alpha");
    settings.WriteString(kFindHistorySection, "Find3", "gamma");  // Find2 missing: skipped
    std::vector<std::string> history = ReadFindHistory(settings);
    EXPECT_EQ(history, (std::vector<std::string>{"alpha", "gamma"}));
    // Adding "gamma" again moves it to the front instead of adding a duplicate.
    AddToFindHistory(history, "gamma");
    EXPECT_EQ(history, (std::vector<std::string>{"gamma", "alpha"}));
    AddToFindHistory(history, "beta");
    EXPECT_EQ(history, (std::vector<std::string>{"beta", "gamma", "alpha"}));
    WriteFindHistory(settings, history);
    // Writing always fills Find1 to Find20. Slots past the history get empty strings, as Find4
    // shows.
    ASSERT_EQ(settings.ReadSection(kFindHistorySection).size(), 20u);
    EXPECT_EQ(settings.ReadString(kFindHistorySection, "Find3", "?"), "alpha");
    EXPECT_EQ(settings.ReadString(kFindHistorySection, "Find4", "?"), "");
    EXPECT_TRUE(settings.ValueExists(kFindHistorySection, "Find20"));

    // After 25 more entries, the file holds t24 in Find1 down to t5 in Find20, which is twenty
    // entries. t0 to t4 and the three older words are not written.
    for (int i = 0; i < 25; ++i) AddToFindHistory(history, "t" + std::to_string(i));
    WriteFindHistory(settings, history);
    EXPECT_EQ(settings.ReadSection(kFindHistorySection).size(), 20u);
    EXPECT_EQ(settings.ReadString(kFindHistorySection, "Find1", ""), "t24");
    EXPECT_EQ(settings.ReadString(kFindHistorySection, "Find20", ""), "t5");
}

TEST_F(ViewerRulesRootTest, PasswordsOfBothProgramsGoThroughOneSetting) {
    EXPECT_TRUE(shared::IsStoredPassword(shared::kTableViewerPassword, "PELORAX"));
    // A match must be exact: other case, a trailing blank, an empty string and the accrual
    // manager's password all fail.
    for (const char* wrong : {"pelorax", "Pelorax", "PELORAX ", "", "2831"})
        EXPECT_FALSE(shared::IsStoredPassword(shared::kTableViewerPassword, wrong)) << wrong;
    EXPECT_TRUE(accruals::IsAdminPassword("2831"));

    shared::StorePassword(shared::kTableViewerPassword, "n3w pass");
    EXPECT_TRUE(shared::IsStoredPassword(shared::kTableViewerPassword, "n3w pass"));
    EXPECT_FALSE(shared::IsStoredPassword(shared::kTableViewerPassword, "PELORAX"));
    // The viewer's ini file holds no plain text of the password. The part before the first ':' is
    // given back to PasswordHash with the password and must reproduce the whole stored value.
    const std::string stored = win::TIniFile("tblview32.ini").ReadString("tblview32", "Password Hash", "");
    EXPECT_EQ(stored.find("n3w"), std::string::npos);
    EXPECT_EQ(stored, shared::PasswordHash(stored.substr(0, stored.find(':')), "n3w pass"));
    // The accrual manager's password is a setting of its own.
    EXPECT_TRUE(accruals::IsAdminPassword("2831"));
    // Setting the accrual manager's password leaves the viewer's stored password as it was.
    accruals::SetAdminPassword("s3cret");
    EXPECT_TRUE(accruals::IsAdminPassword("s3cret"));
    EXPECT_TRUE(shared::IsStoredPassword(shared::kTableViewerPassword, "n3w pass"));

    // TBLVIEW32 in capitals finds the viewer's setting. VM7740 finds none, and set-password
    // refuses that name with its usage line.
    EXPECT_EQ(shared::FindPasswordSetting("TBLVIEW32"), &shared::kTableViewerPassword);
    EXPECT_EQ(shared::FindPasswordSetting("VM8800"), &shared::kAccrualAdminPassword);
    EXPECT_EQ(shared::FindPasswordSetting("VM7740"), nullptr);
}

}  // namespace
}  // namespace tblview32::testing
