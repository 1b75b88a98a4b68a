// The shared rights check over a small installation: users with their access levels, programs with their
// read-only masks, and the logged-in user of HORALIS.INI; the tables are reached by path as the check
// names them ("F_sysacs.btr"), which differs in letter case from the files on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/EDatabaseError.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "shared/UserIdScramble.h"
#include "shared/readonly/IsReadOnly.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace shared {
namespace {

struct UserRow {
    std::string storedId;  // scrambled, as SYS_ACCESS holds it
    int level;
};

class IsReadOnlyTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = {fixture::Catalogue::Instance().Table("SYS_ACCESS"),
                          fixture::Catalogue::Instance().Table("ACCESS_LEVEL")};
        fixture::Installation installation(options);
        const UserRow users[] = {{ToAngou("L0"), 0},
                                 {ToAngou("L1"), 1},
                                 {ToAngou("L2"), 2},
                                 {ToAngou("L3"), 3},
                                 {ToAngou("L9"), 9},
                                 {ToAngou("L15"), 15},
                                 {ToAngou("L16"), 16},
                                 {ToAngou("L31"), 31},
                                 {ToAngou("L32"), 32},
                                 {ToAngou("L33"), 33},
                                 {ToAngou("LNEG"), -1},
                                 {ToAngou("AB"), 2},
                                 {"", 1}};
        for (const UserRow& u : users)
            installation.Table("SYS_ACCESS").Text("UserId", u.storedId).Integer("AcsLevel", u.level).Post();
        const std::pair<const char*, int> programs[] = {{"VM8800", 2}, {"VM4400", 5},   {"ARCHIVED", 511},
                                                        {"NOBITS", 0}, {"ALLBITS", -1}, {"SIGN", -32768}};
        for (const auto& [program, mask] : programs)
            installation.Table("ACCESS_LEVEL").Text("ProgramNo", program).Integer("LevelRed", mask).Post();
    }

    static void Login(const char* user) {
        if (user)
            ASSERT_TRUE(win::WritePrivateProfileString("Log In", "User ID", user, "HORALIS.INI"));
        else
            ASSERT_TRUE(win::WritePrivateProfileString("Log In", "User ID", nullptr, "HORALIS.INI"));
    }
};

TEST_F(IsReadOnlyTest, LevelBitOfTheProgramMaskDecides) {
    struct Case {
        const char* user;
        const char* program;
        bool readOnly;
    };
    const Case cases[] = {
        {"L2", "VM8800", true},  // LevelRed 2: bit 1 is level 2
        {"L1", "VM8800", false},
        {"L3", "VM8800", false},
        {"L1", "VM4400", true},  // LevelRed 5: bits 0 and 2
        {"L2", "VM4400", false},
        {"L3", "VM4400", true},
        {"L1", "ARCHIVED", true},  // a restored archive: 511 for every program
        {"L9", "ARCHIVED", true},
        {"L9", "ALLBITS", true},
        // The 16-bit mask is sign-extended: its top bit stands for every level from 16 to 31.
        {"L15", "SIGN", false},
        {"L16", "SIGN", true},
        {"L31", "SIGN", true},
        {"L1", "NOBITS", false},
        // Levels outside 1..31 have no bit of their own: read-only, whatever the mask holds.
        {"L0", "NOBITS", true},
        {"L32", "NOBITS", true},
        {"L33", "NOBITS", true},
        {"LNEG", "NOBITS", true},
        {"L32", "ALLBITS", true},
        // Programs and users without a row.
        {"L1", "VM9999", true},
        {"L1", "NOBIT", true},
        {"NOBODY", "NOBITS", true},
        {"ABC", "NOBITS", true},  // the stored "AB" is shorter than the searched id
        {"A", "NOBITS", true},    // a shorter searched id is no match either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " in " + c.program);
        Login(c.user);
        EXPECT_EQ(IsReadOnly(c.program), c.readOnly);
    }
}

TEST_F(IsReadOnlyTest, EmptyUserIdMatchesOnlyABlankStoredId) {
    Login(nullptr);  // a missing key reads as empty text
    EXPECT_FALSE(IsReadOnly("NOBITS")) << "the blank row has level 1";
    EXPECT_TRUE(IsReadOnly("VM4400"));
    Login("");
    EXPECT_FALSE(IsReadOnly("NOBITS"));
}

TEST_F(IsReadOnlyTest, DataDirectoryFromOdbcIniInAnyLetterCaseElseTheDefault) {
    Login("L2");
    ASSERT_TRUE(win::WritePrivateProfileString("Time & Attendance", "DataDirectory", "c:\\apps\\horalis", "ODBC.INI"));
    EXPECT_TRUE(IsReadOnly("VM8800"));
    ASSERT_TRUE(win::WritePrivateProfileString("Time & Attendance", "DataDirectory", nullptr, "ODBC.INI"));
    EXPECT_TRUE(IsReadOnly("VM8800")) << "the default C:\\APPS\\HORALIS";
    EXPECT_FALSE(IsReadOnly("NOBITS"));

    // A data directory without the user table raises the data layer's error.
    ASSERT_TRUE(win::WritePrivateProfileString("Time & Attendance", "DataDirectory", "C:\\ELSEWHERE", "ODBC.INI"));
    std::filesystem::create_directories(win::MapPath("C:\\ELSEWHERE"));
    EXPECT_ANY_THROW(IsReadOnly("VM8800"));
}

}  // namespace
}  // namespace shared
