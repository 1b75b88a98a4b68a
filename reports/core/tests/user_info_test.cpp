// A user's rights: the restrictions of each category from ACCESS_FIELDS, dollars, unknown users, the
// employee check with user-defined fields, and the profile lists of a user and of an administrator.
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/win/PrivateProfile.h"
#include "reports/core/IProperties.h"
#include "reports/core/UserInfo.h"
#include "reports/core/tests/ReportsFixture.h"
#include "shared/UserIdScramble.h"

namespace reports {
namespace {

constexpr const char* kMarker = "\n";

class UserInfoTest : public testing::ReportsTest {
protected:
    void SetUp() override {
        testing::ReportsTest::SetUp();
        fixture::Installation& in = Install();
        const auto user = [&](const char* id, int level, int payRate) {
            in.Table("SYS_ACCESS")
                .Text("UserId", shared::ToAngou(id))
                .Integer("AcsLevel", level)
                .Integer("PayRate", payRate)
                .Post();
        };
        user("ADMIN", 9, 0);
        user("JSMITH", 3, 1);
        user("OPEN", 2, 0);
        const auto access = [&](const char* id, int field, const char* value) {
            in.Table("ACCESS_FIELDS")
                .Text("UserID", shared::ToAngou(id))
                .Integer("Field", field)
                .Text("FieldValue", value)
                .Post();
        };
        // JSMITH: every cost center, departments D1 and D2, no job class row, pay classes W and M, user field 1
        // North only, user field 2 every value.
        access("JSMITH", 0, "C9");
        access("JSMITH", 0, kMarker);
        access("JSMITH", 1, "D1");
        access("JSMITH", 1, "D2");
        access("JSMITH", 3, "W");
        access("JSMITH", 3, "M");
        access("JSMITH", 4, "North");
        access("JSMITH", 5, kMarker);
        // OPEN: department rows and the marker (which the index puts first), every category opened.
        access("OPEN", 1, "D1");
        access("OPEN", 1, kMarker);
        for (int field : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) access("OPEN", field, kMarker);

        const auto employee = [&](const char* no, const char* cc, const char* dept, const char* job, const char* pay) {
            in.Table("EMP_MASTER")
                .Text("EmpNo", no)
                .Text("CstCenter", cc)
                .Text("DptNo", dept)
                .Text("JobClass", job)
                .Text("PayClass", pay)
                .Post();
        };
        employee("1001", "C1", "D1", "", "W");    // allowed
        employee("1002", "C1", "D3", "", "W");    // department not allowed
        employee("1003", "C1", "D2", "J1", "W");  // job class not allowed
        employee("1004", "C1", "D2", "", "B");    // pay class not allowed
        employee("1005", "C1", "D2", "", "M");    // user field 1 South
        employee("1006", "C1", "D2", "", "M");    // user field 1 North
        employee("1007", "C1", "D2", "", "M");    // no user-defined row
        const auto fields = [&](const char* no, const char* f1, const char* f2) {
            in.Table("USER_DEFINED_FIELDS").Text("Employee Number", no).Text("Field1", f1).Text("Field2", f2).Post();
        };
        fields("1005", "South", "Any");
        fields("1006", "North", "Other");
        Start();
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

TEST_F(UserInfoTest, RestrictionsOfEachCategory) {
    const auto smith = TUserInfo::CreateForUser(*dm, "JSMITH");
    EXPECT_EQ(smith->GetUserId(), "JSMITH");
    EXPECT_EQ(smith->AccessLevel(), 0) << "not read for a given user";
    EXPECT_FALSE(smith->ShowDollars());
    struct Case {
        const char* what;
        bool allowed;
        bool actual;
    };
    const Case cases[] = {
        {"cost center marker", true, smith->IsCostCenterAllowed("C7")},
        {"department listed", true, smith->IsDepartmentAllowed(" D2 ")},
        {"department not listed", false, smith->IsDepartmentAllowed("D3")},
        {"department letter case", false, smith->IsDepartmentAllowed("d1")},
        {"no job class row", false, smith->IsJobClassAllowed("J1")},
        {"no job class row, empty value", true, smith->IsJobClassAllowed("")},
        {"pay class listed", true, smith->IsPayClassAllowed("M")},
        {"pay class not listed", false, smith->IsPayClassAllowed("B")},
        {"user field listed", true, smith->IsUserFieldAllowed(1, "North")},
        {"user field not listed", false, smith->IsUserFieldAllowed(1, "South")},
        {"user field marker", true, smith->IsUserFieldAllowed(2, "Any")},
        {"user field without rows", false, smith->IsUserFieldAllowed(3, "x")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.allowed) << c.what;

    const auto open = TUserInfo::CreateForUser(*dm, "OPEN");
    EXPECT_TRUE(open->ShowDollars());
    EXPECT_TRUE(open->IsDepartmentAllowed("D9")) << "the marker sorts before D1: no department read";
    EXPECT_TRUE(open->IsJobClassAllowed("J1"));
    EXPECT_TRUE(open->IsUserFieldAllowed(10, "x"));

    const auto admin = TUserInfo::CreateForUser(*dm, "ADMIN");
    EXPECT_TRUE(admin->IsDepartmentAllowed("D9")) << "no department row: every department";
    EXPECT_FALSE(admin->IsCostCenterAllowed("C1")) << "no cost center row: none";
}

TEST_F(UserInfoTest, EmployeesByTheirCategoriesAndUserDefinedFields) {
    const auto smith = TUserInfo::CreateForUser(*dm, "JSMITH");
    struct Case {
        const char* empNo;
        bool allowed;
    };
    const Case cases[] = {{"1001", true},  {" 1001 ", true}, {"1002", false}, {"1003", false}, {"1004", false},
                          {"1005", false}, {"1006", true},   {"1007", true},  {"9999", false}, {"100", false}};
    for (const Case& c : cases) EXPECT_EQ(smith->IsEmployeeAllowed(c.empNo), c.allowed) << c.empNo;
}

TEST_F(UserInfoTest, LoggedInUserAndUnknownUsers) {
    ASSERT_TRUE(win::WritePrivateProfileString("Log In", "User ID", "  ADMIN ", "HORALIS.INI"));
    const auto admin = TUserInfo::Create(*dm);
    EXPECT_EQ(admin->GetUserId(), "ADMIN");
    EXPECT_EQ(admin->AccessLevel(), 9);
    EXPECT_TRUE(admin->ShowDollars());

    ASSERT_TRUE(win::WritePrivateProfileString("Log In", "User ID", "NOBODY", "HORALIS.INI"));
    try {
        TUserInfo::Create(*dm);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "SYS_ACCESS: User name is not found!");
    }
    try {
        TUserInfo::CreateForUser(*dm, "NOBODY");
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "User name is not found!");
    }
}

TEST_F(UserInfoTest, ProfileListsOfAUserAndOfAnAdministrator) {
    const int adminPayroll = CreateProfile(*dm, "Payroll", "ADMIN");
    const int adminWeekly = CreateProfile(*dm, "Weekly", "ADMIN");
    CreateProfile(*dm, "Payroll", "JSMITH");
    const int smithDaily = CreateProfile(*dm, "Daily", "JSMITH");

    ASSERT_TRUE(win::WritePrivateProfileString("Log In", "User ID", "ADMIN", "HORALIS.INI"));
    const auto admin = TUserInfo::Create(*dm);
    CodedList list;
    EXPECT_EQ(admin->GetProfiles(list), 2);
    EXPECT_EQ(list, (CodedList{{"Payroll", adminPayroll}, {"Weekly", adminWeekly}}));
    EXPECT_EQ(admin->GetAllProfiles(list), 2);
    EXPECT_EQ(
        list,
        (CodedList{{"Payroll [ADMIN]", adminPayroll}, {"Weekly [ADMIN]", adminWeekly}, {"Daily [JSMITH]", smithDaily}}))
        << "JSMITH's Payroll has one of the administrator's names";

    const auto smith = TUserInfo::CreateForUser(*dm, "JSMITH");
    EXPECT_EQ(smith->GetAllProfiles(list), 2);
    EXPECT_EQ(list.size(), 2u) << "only an administrator sees other owners' profiles";
    EXPECT_EQ(list[1].name, "Daily");

    // Reload picks up a profile created since.
    const int later = CreateProfile(*dm, "Later", "JSMITH");
    smith->Reload();
    EXPECT_EQ(smith->GetProfiles(list), 3);
    EXPECT_EQ(list.back(), (CodedName{"Later", later}));
}

}  // namespace
}  // namespace reports
