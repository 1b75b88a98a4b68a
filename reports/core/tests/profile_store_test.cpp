// The profile rows: names per owner and letter case, renames, properties and lists, the split selection
// expression, deletes in one transaction, temporary profiles and the scheduler check.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/win/Paths.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/ReportsFixture.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

namespace fs = std::filesystem;

class ProfileStoreTest : public testing::ReportsTest {
protected:
    void SetUp() override {
        testing::ReportsTest::SetUp();
        // The schedule editor's own profile, application 2.
        Install()
            .Table("PROFILE_NAME")
            .Integer("AppId", 2)
            .Text("UserId", shared::ToAngou("ADMIN"))
            .Text("RepName", "\nSchedule")
            .Post();
        Install().Table("PROFILE_SETS").Integer("RepId", 1).Integer("Property", 1).Text("Value", "2").Post();
        Start();
        ASSERT_TRUE(errors.empty()) << errors.front();
    }

    int CountSets(int repId) {
        db::TtbTable& sets = dm->tbTablePROFILE_SETS;
        int count = 0;
        for (sets.First(); !sets.Eof(); sets.Next()) count += sets.FieldByName("RepId")->AsInteger() == repId;
        return count;
    }
};

TEST_F(ProfileStoreTest, NamesBelongToTheirOwnerAndDifferInLetterCase) {
    const int payroll = CreateProfile(*dm, "Payroll", "JSMITH");
    ASSERT_GT(payroll, 1);
    EXPECT_EQ(FindProfile(*dm, "  Payroll ", "JSMITH"), payroll);
    EXPECT_EQ(CreateProfile(*dm, " Payroll  ", "JSMITH"), -1) << "equal after trimming";
    EXPECT_EQ(FindProfile(*dm, "PAYROLL", "JSMITH"), -1);
    const int upper = CreateProfile(*dm, "PAYROLL", "JSMITH");
    ASSERT_GT(upper, payroll);
    EXPECT_EQ(GetProfileName(*dm, upper), "PAYROLL");

    const int admins = CreateProfile(*dm, "Payroll", "ADMIN");
    ASSERT_GT(admins, upper);
    EXPECT_EQ(FindProfile(*dm, "Payroll", "ADMIN"), admins);
    EXPECT_EQ(FindProfile(*dm, "Payroll", "JSMITH"), payroll);
    EXPECT_EQ(FindProfile(*dm, "Payroll", "VIEWER"), -1);
    EXPECT_EQ(FindProfile(*dm, "\nSchedule", "ADMIN"), -1) << "application 2 is not searched";

    EXPECT_EQ(GetProfileOwner(*dm, payroll), "JSMITH");
    EXPECT_EQ(GetProfileOwner(*dm, admins), "ADMIN");
    EXPECT_EQ(GetProfileOwner(*dm, 999), "");
    EXPECT_EQ(GetProfileName(*dm, 999), "");
    dm->tbTablePROFILE_NAME.SetIndexName(" 0 - RepId");
    ASSERT_TRUE(dm->tbTablePROFILE_NAME.FindKey({payroll}));
    EXPECT_EQ(dm->tbTablePROFILE_NAME.FieldByName("UserId")->AsString(), shared::ToAngou("JSMITH"));
    EXPECT_EQ(dm->tbTablePROFILE_NAME.FieldByName("AppId")->AsInteger(), 1);

    // A rename to a name the owner uses already is stored as asked.
    const int weekly = CreateProfile(*dm, "Weekly", "JSMITH");
    EXPECT_TRUE(RenameProfile(*dm, weekly, "Payroll"));
    EXPECT_EQ(GetProfileName(*dm, weekly), "Payroll");
    EXPECT_EQ(GetProfileName(*dm, payroll), "Payroll");
    const int found = FindProfile(*dm, "Payroll", "JSMITH");
    EXPECT_TRUE(found == payroll || found == weekly);
    EXPECT_FALSE(RenameProfile(*dm, 999, "Nothing"));
}

TEST_F(ProfileStoreTest, ANameLongerThanTheStoredFieldIsRefusedNotCut) {
    const std::string forty(40, 'N');
    const int kept = CreateProfile(*dm, forty, "JSMITH");
    ASSERT_GT(kept, 0);
    EXPECT_EQ(GetProfileName(*dm, kept), forty);
    const int before = dm->tbTablePROFILE_NAME.RecordCount();
    // Forty characters and one more; forty letters of two bytes each.
    std::string accented;
    for (int i = 0; i < 40; ++i) accented += "\u00e9";
    for (const std::string& name : {forty + "X", accented}) {
        try {
            CreateProfile(*dm, name, "JSMITH");
            ADD_FAILURE() << name << " was created";
        } catch (const rtl::Exception& error) {
            EXPECT_STREQ(error.what(), "Profile name is too long - Use at most 40 characters");
        }
        EXPECT_EQ(dm->tbTablePROFILE_NAME.RecordCount(), before);
        EXPECT_THROW(RenameProfile(*dm, kept, name), rtl::Exception);
        EXPECT_EQ(GetProfileName(*dm, kept), forty);
    }
    EXPECT_EQ(ProfileNameTooLong(*dm, forty), "");
}

TEST_F(ProfileStoreTest, PropertiesListsAndDeletes) {
    const int a = CreateProfile(*dm, "A", "JSMITH");
    const int b = CreateProfile(*dm, "B", "JSMITH");
    WriteProperty(*dm, a, prop::kTitle, "  Weekly hours  ");
    WriteProperty(*dm, a, prop::kTitle, "second");
    WritePropertyList(*dm, a, prop::kCostCenters, {"C1", "C2", "C3"});
    WriteProperty(*dm, b, prop::kTitle, "other");

    std::string value = "stale";
    EXPECT_TRUE(ReadProperty(*dm, a, prop::kTitle, value));
    EXPECT_EQ(value, "Weekly hours") << "the first row, trimmed";
    EXPECT_FALSE(ReadProperty(*dm, a, prop::kSortCount, value));
    EXPECT_EQ(value, "");
    std::vector<std::string> list{"old"};
    EXPECT_EQ(ReadPropertyList(*dm, a, prop::kCostCenters, list), 3);
    EXPECT_EQ(list, (std::vector<std::string>{"C3", "C2", "C1"}));
    EXPECT_EQ(ReadPropertyList(*dm, a, prop::kDepartments, list), 0);
    EXPECT_TRUE(list.empty());

    EXPECT_EQ(prop::SortFieldOption(2, 3), 1023);
    EXPECT_EQ(prop::LabourField(6), 196);
    EXPECT_EQ(prop::ExpressionChunk(10), 910);

    // Property rows without a name row go too; the answer tells that no name row was there.
    WriteProperty(*dm, 77, prop::kTitle, "orphan");
    EXPECT_FALSE(DeleteProfile(*dm, 77));
    EXPECT_EQ(CountSets(77), 0);
    EXPECT_TRUE(DeleteProfile(*dm, a));
    EXPECT_EQ(CountSets(a), 0);
    EXPECT_EQ(GetProfileName(*dm, a), "");
    EXPECT_EQ(CountSets(b), 1);
    EXPECT_EQ(CountSets(1), 1) << "the schedule editor's profile is untouched";
    EXPECT_FALSE(dm->tbDatabaseHXCardReport.InTransaction());
}

TEST_F(ProfileStoreTest, ADeleteThatFailsLeavesTheProfileWhole) {
    const int a = CreateProfile(*dm, "A", "JSMITH");
    WritePropertyList(*dm, a, prop::kCostCenters, {"C1", "C2"});

    // Another program holds the property file in a write transaction.
    db::TtbDatabase other;
    other.SetDatabaseName("OtherProgram");
    other.SetAliasName("Time & Attendance");
    db::TtbTable otherSets;
    otherSets.SetDatabaseName("OtherProgram");
    otherSets.SetTableName("PROFILE_SETS");
    otherSets.Open();
    other.StartTransaction();
    otherSets.Append();
    otherSets.FieldByName("RepId")->SetAsInteger(500);
    otherSets.Post();

    try {
        DeleteProfile(*dm, a);
        ADD_FAILURE() << "the delete went through";
    } catch (const db::EBtrieveError& error) {
        EXPECT_NE(error.Message().find("Btrieve Status 85"), std::string::npos) << error.Message();
    }
    EXPECT_FALSE(dm->tbDatabaseHXCardReport.InTransaction());
    other.Rollback();
    otherSets.Close();
    EXPECT_EQ(GetProfileName(*dm, a), "A");
    EXPECT_EQ(CountSets(a), 2);
}

TEST_F(ProfileStoreTest, SelectionExpressionInChunksOfEightyCharacters) {
    struct Case {
        size_t length;
        int chunks;
        int lastCode;
    };
    const Case cases[] = {{80, 1, 90}, {81, 2, 91}, {800, 10, 99}, {801, 11, 910}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const int id = CreateProfile(*dm, "E" + std::to_string(c.length), "JSMITH");
        // Blanks at the chunks' edges and a varied text, so that a lost or moved character shows.
        std::string expression;
        for (size_t i = 0; i < c.length; ++i) expression += (i % 80 == 79 || i % 80 == 0) ? ' ' : char('A' + i % 23);
        expression.back() = 'Z';
        WriteExpression(*dm, id, expression);
        std::string count;
        ASSERT_TRUE(ReadProperty(*dm, id, prop::kExpressionChunks, count));
        EXPECT_EQ(count, std::to_string(c.chunks));
        std::string last;
        EXPECT_TRUE(ReadProperty(*dm, id, c.lastCode, last));
        EXPECT_FALSE(ReadProperty(*dm, id, prop::ExpressionChunk(c.chunks), last));
        EXPECT_EQ(ReadExpression(*dm, id), expression);
    }
    const int empty = CreateProfile(*dm, "None", "JSMITH");
    WriteExpression(*dm, empty, "");
    EXPECT_EQ(CountSets(empty), 0);
    EXPECT_EQ(ReadExpression(*dm, empty), "");
}

TEST_F(ProfileStoreTest, TemporaryProfilesOfEveryOwnerGoAndOtherApplicationsStay) {
    const int temp1 = CreateProfile(*dm, "\n12/14/2026 9:30:00 AM", "JSMITH");
    const int temp2 = CreateProfile(*dm, "\n12/14/2026 9:31:00 AM", "ADMIN");
    const int kept = CreateProfile(*dm, "Payroll", "ADMIN");
    for (int id : {temp1, temp2, kept}) WriteProperty(*dm, id, prop::kTitle, "t");
    DeleteTemporaryProfiles(*dm);
    EXPECT_EQ(GetProfileName(*dm, temp1), "");
    EXPECT_EQ(GetProfileName(*dm, temp2), "");
    EXPECT_EQ(CountSets(temp1) + CountSets(temp2), 0);
    EXPECT_EQ(GetProfileName(*dm, kept), "Payroll");
    EXPECT_EQ(CountSets(kept), 1);
    EXPECT_EQ(GetProfileOwner(*dm, 1), "ADMIN") << "application 2's profile stays";
    EXPECT_EQ(CountSets(1), 1);
}

TEST_F(ProfileStoreTest, ScheduledOnlyWithTheSchedulerFileInTheWorkFolder) {
    const int id = CreateProfile(*dm, "Nightly", "ADMIN");
    const int capital = CreateProfile(*dm, "Capital", "ADMIN");
    {
        db::TtbTable& requests = dm->tbTablesch_rptsel;
        requests.Open();
        for (auto [program, format] : {std::pair{"vm6600", id}, std::pair{"VM6600", capital}}) {
            requests.Append();
            requests.FieldByName("StartWeek")->SetAsInteger(2);
            requests.FieldByName("StartTime")->SetAsInteger(600);
            requests.FieldByName("Program")->SetAsString(program);
            requests.FieldByName("ReportFormat")->SetAsInteger(format);
            requests.Post();
        }
        requests.Close();
    }
    EXPECT_FALSE(IsProfileScheduled(*dm, id)) << "no f_schasl.btr in the work folder";
    fs::copy_file(win::MapPath("C:\\APPS\\HORALIS\\f_schasl.btr"), win::MapPath("C:\\HORALIS\\f_schasl.btr"));
    EXPECT_TRUE(IsProfileScheduled(*dm, id));
    EXPECT_FALSE(IsProfileScheduled(*dm, capital)) << "\"VM6600\" in capitals does not match";
    EXPECT_FALSE(IsProfileScheduled(*dm, 999));
    EXPECT_FALSE(dm->tbTablesch_rptsel.Active());
}

}  // namespace
}  // namespace reports
