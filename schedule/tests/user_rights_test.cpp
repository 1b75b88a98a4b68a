// The schedule editor's rights rule over SYS_ACCESS and ACCESS_LEVEL: the level's bit of the program's
// read-only mask decides; every missing or unusable piece answers read-only.
#include <gtest/gtest.h>

#include "schedule/UserRights.h"
#include "schedule/tests/ScheduleFixture.h"
#include "shared/UserIdScramble.h"

namespace scheduletest {
namespace {

class UserRightsTest : public ScheduleTest {
protected:
    void User(const std::string& plainId, int level) {
        Table("SYS_ACCESS").Text("UserId", shared::ToAngou(plainId)).Integer("AcsLevel", level).Post();
    }
    void Program(const char* programNo, int levelRed) {
        Table("ACCESS_LEVEL").Text("ProgramNo", programNo).Integer("LevelRed", levelRed).Post();
    }
};

TEST_F(UserRightsTest, LevelBitOfTheProgramsMaskDecides) {
    User("CLERK3", 3);
    User("CLERK2", 2);
    User("ZERO", 0);
    User("THIRTY2", 32);
    User("LEVEL17", 17);
    User("LEVEL16", 16);
    Program("VM3370", 4);       // level 3 reads only
    Program("VM3371", 0);       // nobody reads only
    Program("VM3372", -32768);  // bit 15: level 16, and through the sign every level above it
    OpenData();

    struct Case {
        const char* user;  // plain id; "" for no logged-in user
        const char* program;
        bool readOnly;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"CLERK3", "VM3370", true},
        {"CLERK2", "VM3370", false},
        {"CLERK3", "VM3371", false},
        {"", "VM3371", true},          // nobody logged in
        {"STRANGER", "VM3371", true},  // no SYS_ACCESS row
        {"CLERK2", "VM3399", true},    // no ACCESS_LEVEL row
        {"CLERK2", "VM337", true},     // a prefix of a program number is no row
        {"ZERO", "VM3371", true},
        {"THIRTY2", "VM3371", true},
        {"CLERK3", "vm3370", true},    // program file named in lower case: still its row
        {"CLERK2", "Vm3370", false},   // ... which gives level 2 full rights
        {"LEVEL16", "VM3372", true},
        {"LEVEL17", "VM3372", true},
        {"CLERK3", "VM3372", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string scrambled = *c.user ? shared::ToAngou(c.user) : std::string();
        EXPECT_EQ(c.readOnly, schedule::CheckUserRights(scrambled, c.program)) << c.user << " in " << c.program;
    }
}

TEST(ProgramNumberTest, FileNameWithoutFolderAndExtension) {
    EXPECT_EQ("VM3370", schedule::ProgramNumberOf("/opt/horalis/bin/VM3370"));
    EXPECT_EQ("vm3370", schedule::ProgramNumberOf("C:\\APPS\\HORALIS\\vm3370.exe"));
    EXPECT_EQ("VM3370", schedule::ProgramNumberOf("VM3370"));
}

}  // namespace
}  // namespace scheduletest
