// The run log's line: program name without its folder, parameters joined by blanks, the time, the note;
// a line break in a parameter never splits a run's line. Appends from one installation land in its home.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/PrivateProfile.h"
#include "tools/standins/RunLog.h"

namespace standins {
namespace {

TEST(RunLineTest, FieldsAreProgramParametersTimeAndNote) {
    rtl::ManualClock clock(rtl::EncodeDate(2025, 3, 7) + rtl::EncodeTime(14, 5, 9, 0));
    rtl::ClockOverride fixed(clock);
    struct Case {
        std::vector<std::string> arguments;
        std::string note;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"/root/drive_d/apps/horalis/VM5560"},
         "2 calculation points removed",
         "VM5560\t\t2025-03-07 14:05:09\t2 calculation points removed\n"},
        {{"VM1000", "P", "two words"}, "", "VM1000\tP two words\t2025-03-07 14:05:09\n"},
        {{"AutoProcess", "A", "line\r\nbreak"},
         "multi\nline",
         "AutoProcess\tA line  break\t2025-03-07 14:05:09\tmulti line\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, RunLine(c.arguments, c.note));
}

class RunLogTest : public testsupport::RootTest {};

TEST_F(RunLogTest, AppendsToTheProgramsHomeAndNeedsOne) {
    EXPECT_THROW(AppendRunLine({"VM5560"}), rtl::Exception);
    ASSERT_TRUE(win::WritePrivateProfileString("Time & Attendance", "DataDirectory2", "C:\\APPS\\HORALIS\\PROGRAMS",
                                               "ODBC.INI"));
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/standins.log", "earlier\n");
    AppendRunLine({"VM5560"}, "one");
    AppendRunLine({"VM1000"});
    const std::string log = root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/standins.log");
    EXPECT_EQ(0u, log.find("earlier\nVM5560\t\t")) << log;
    EXPECT_NE(std::string::npos, log.find("\tone\nVM1000\t\t")) << log;
}

}  // namespace
}  // namespace standins
