// The user-id scramble: its transform, the inverse, the setting that holds its constants, and the two
// ways of reading the logged-in user.
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/testing/TempRoot.h"
#include "shared/LoginUserId.h"
#include "shared/UserIdScramble.h"

namespace shared {
namespace {

const ScrambleConstants kDefaults{};

TEST(UserIdScramble, MovesEachCharacterByItsPositionsOffset) {
    // Offsets of positions 0..4 under the defaults (2, 3, 2, 1): -1, -1, 0, 2, 3.
    EXPECT_EQ(ToAngou("ADMIN", kDefaults), "@CMKQ");
    // Another setting gives another text: 5 * (i div 2) + (i div 4) - 7 -> -7, -7, -2, -2.
    EXPECT_EQ(ToAngou("ADMI", {5, 2, 4, 7}), ":=KG");
}

TEST(UserIdScramble, DependsOnThePosition) {
    const std::string scrambled = ToAngou("XXXXXXXXXX", kDefaults);
    ASSERT_EQ(scrambled.size(), 10u);
    EXPECT_NE(scrambled.front(), scrambled.back());
    // A tail scrambled on its own differs from the same tail scrambled in place.
    EXPECT_NE(ToAngou("ADMIN", kDefaults).substr(2), ToAngou("MIN", kDefaults));
}

TEST(UserIdScramble, RoundTripsEveryByteAtEveryPosition) {
    for (const ScrambleConstants& c : {kDefaults, ScrambleConstants{7, 1, 5, 200}, ScrambleConstants{0, 4, 1, -3}}) {
        for (int code = 1; code < 256; ++code) {
            const std::string plain(16, static_cast<char>(code));
            const std::string scrambled = ToAngou(plain, c);
            // The transform works modulo 256, so a scrambled character may be 0 and still come back.
            EXPECT_EQ(UnscrambleUserId(scrambled, c), plain) << "code " << code;
        }
    }
    EXPECT_EQ(ToAngou("\xFF", {0, 1, 1, -1}), std::string(1, '\0')) << "wraps modulo 256";
}

TEST(UserIdScramble, EmptyAndZeroTerminatedIds) {
    EXPECT_EQ(ToAngou("", kDefaults), "");
    EXPECT_EQ(UnscrambleUserId("", kDefaults), "");
    EXPECT_EQ(ToAngou(std::string_view("AB\0CD", 5), kDefaults), ToAngou("AB", kDefaults));
}

TEST(UserIdScramble, SettingParsesFourNumbersAndRefusesOthers) {
    EXPECT_EQ(ParseScrambleConstants(" 4, 3 ,2,-5"), (ScrambleConstants{4, 3, 2, -5}));
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,0,3,4", "1,2,0,4", "a,2,3,4", "1,,3,4", "1.5,2,3,4"})
        EXPECT_THROW(ParseScrambleConstants(bad), rtl::Exception) << bad;
}

class ScrambleSettingTest : public testsupport::RootTest {};

TEST_F(ScrambleSettingTest, ReadsTheWindowsDirectorysHoralisIni) {
    EXPECT_EQ(ReadScrambleConstants(), kDefaults) << "defaults without the file";
    root.WriteFile("drive_c/WINDOWS/horalis.ini",
                   "[Log In]\nUser ID=ADMIN\n; comment\n[user id scramble]\nconstants = 5,2,4,7\n"
                   "Constants=1,1,1,1\n[User Id Scramble]\nConstants=9,9,9,9\n");
    EXPECT_EQ(ReadScrambleConstants(), (ScrambleConstants{5, 2, 4, 7})) << "first occurrence, any case";
    root.WriteFile("drive_c/WINDOWS/HORALIS.INI", "[User Id Scramble]\nConstants=5,0,4,7\n");
    EXPECT_THROW(ReadScrambleConstants(), rtl::Exception);
}

class LoginUserIdTest : public testsupport::RootTest {};

TEST_F(LoginUserIdTest, TenCharacterBufferKeepsNineCharactersOrX) {
    EXPECT_EQ(ReadLoginUserId(LoginIdRead::Buffer10), "X");
    EXPECT_EQ(ReadLoginUserId(LoginIdRead::Whole), "");
    root.WriteFile("drive_c/WINDOWS/HORALIS.INI", "[Log In]\nUser ID=SUPERVISOR12\n");
    EXPECT_EQ(ReadLoginUserId(LoginIdRead::Buffer10), "SUPERVISO");
    EXPECT_EQ(ReadLoginUserId(LoginIdRead::Whole), "SUPERVISOR12");
    EXPECT_EQ(ScrambledLoginUserId(LoginIdRead::Buffer10), ToAngou("SUPERVISO"));
    EXPECT_EQ(ScrambledLoginUserId(LoginIdRead::Whole), ToAngou("SUPERVISOR12"));
    EXPECT_EQ(ScrambledLoginUserId(LoginIdRead::Whole).substr(0, 9), ScrambledLoginUserId(LoginIdRead::Buffer10));
}

}  // namespace
}  // namespace shared
