// Loading a report profile: every missing or wrong property with its text, the clean-up of codes the tables
// or the owner's rights no longer hold, the sorting fields, the totals format of an owner without dollars,
// the seven intervals on a fixed clock, and the profile of a scheduler row.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"

namespace reports {
namespace {

using testing::Properties;

class ReportLoadTest : public testing::RunTest {
protected:
    // 2026-06-03 is a Wednesday.
    rtl::ManualClock clock{rtl::EncodeDate(2026, 6, 3) + rtl::EncodeTime(9, 30, 0, 0)};
    rtl::ClockOverride useClock{clock};

    void SetUp() override {
        RunTest::SetUp();
        Member("1001");
        Member("1002", "D2");
    }

    // Loads a profile; the error's text, or "" when it loaded.
    std::string LoadError(const Properties& properties, const std::string& owner = "BOSS") {
        const int repId = Profile(properties, owner);
        report = std::make_unique<TReport>(Running());
        try {
            EXPECT_TRUE(report->Load(repId));
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    std::unique_ptr<TReport> report;
};

int Day(int y, int m, int d) { return rtl::DayNumber(y, m, d); }

TEST_F(ReportLoadTest, MissingAndWrongPropertiesStopTheLoadWithTheirText) {
    struct Case {
        const char* what;
        std::function<void(Properties&)> change;
        const char* error;
    };
    const auto sortField = [](Properties& p, int count) {
        p[prop::kSortCount] = {std::to_string(count)};
        for (int n = 1; n <= count; ++n) {
            p[prop::SortField(n)] = {"0"};
            for (int part = 1; part <= 4; ++part) p[prop::SortFieldOption(n, part)] = {"0"};
        }
    };
    const Case cases[] = {
        {"no interval", [](Properties& p) { p.erase(prop::kDateInterval); }, "No interval type in proerties!"},
        {"interval 7", [](Properties& p) { p[prop::kDateInterval] = {"7"}; }, "Wrong interval type in properties!"},
        {"interval text", [](Properties& p) { p[prop::kDateInterval] = {"x"}; }, "Wrong interval type in properties!"},
        {"pay period without class",
         [](Properties& p) {
             p[prop::kDateInterval] = {"0"};
             p.erase(prop::kIntervalFirst);
         },
         "Wrong pay class in properties!"},
        {"pay period with empty class",
         [](Properties& p) {
             p[prop::kDateInterval] = {"1"};
             p[prop::kIntervalFirst] = {""};
         },
         "Wrong pay class in properties!"},
        {"pay class gone",
         [](Properties& p) {
             p[prop::kDateInterval] = {"0"};
             p[prop::kIntervalFirst] = {"ZZ"};
         },
         "Undefind Pay Class: ZZ"},
        {"no first date", [](Properties& p) { p.erase(prop::kIntervalFirst); }, "No first date in properties!"},
        {"empty last date", [](Properties& p) { p[prop::kIntervalLast] = {""}; }, "No last date in properties!"},
        {"no sort count", [](Properties& p) { p.erase(prop::kSortCount); },
         "Wrong sorting fields number in properties!"},
        {"sort 1 order",
         [&](Properties& p) {
             sortField(p, 1);
             p.erase(prop::SortFieldOption(1, 1));
         },
         "Wrong ordering info for sorting field 1 !"},
        {"sort 2 page break",
         [&](Properties& p) {
             sortField(p, 2);
             p.erase(prop::SortFieldOption(2, 2));
         },
         "Wrong page break info for sorting field 2 !"},
        {"sort 2 totals",
         [&](Properties& p) {
             sortField(p, 2);
             p[prop::SortFieldOption(2, 3)] = {""};
         },
         "Wrong totalling info for sorting field 2 !"},
        {"sort 2 header",
         [&](Properties& p) {
             sortField(p, 2);
             p.erase(prop::SortFieldOption(2, 4));
         },
         "Wrong header info for sorting field 2 !"},
        {"total format 3", [](Properties& p) { p[prop::kTotalFormat] = {"3"}; }, "Wrong total format in properties!"},
        {"section 6",
         [](Properties& p) {
             p[prop::kSections] = {"4", "6"};
         },
         "Wrong section code in properties!"},
        {"output 4", [](Properties& p) { p[prop::kDestination] = {"4"}; }, "Wrong output type in properties!"},
        {"activity 3", [](Properties& p) { p[prop::kActivity] = {"3"}; }, "Wrong activity flag in properties!"},
        {"no exceptions flag", [](Properties& p) { p.erase(prop::kOnlyWithExceptions); },
         "Wrong print with exceptions flag in properties!"},
        {"empty exceptions flag", [](Properties& p) { p[prop::kOnlyWithExceptions] = {""}; },
         "Wrong print with exceptions flag in properties!"},
    };
    for (const Case& c : cases) {
        Properties p = BaseProfile();
        c.change(p);
        EXPECT_EQ(LoadError(p), c.error) << c.what;
        EXPECT_FALSE(report->Loaded()) << c.what;
    }
    EXPECT_EQ(LoadError(BaseProfile(), "GHOST"), "User name is not found!");
    EXPECT_EQ(LoadError(BaseProfile()), "");
    EXPECT_TRUE(report->Loaded());
}

TEST_F(ReportLoadTest, AMissingProfileAnswersFalseBetweenBothLoadCallbacks) {
    TReport r(Running());
    std::string calls;
    r.SetOnBeforeLoad([&](TReport&) { calls += "before "; });
    r.SetOnAfterLoad([&](TReport&) { calls += "after"; });
    EXPECT_FALSE(r.Load(77));
    EXPECT_EQ(calls, "before after");
    EXPECT_FALSE(r.Loaded());
}

TEST_F(ReportLoadTest, CodesTheTablesOrTheOwnerNoLongerHoldAreDropped) {
    Properties p = BaseProfile();
    p[prop::kCostCenters] = {"C1", "ZZ", "C2"};
    p[prop::kDepartments] = {"D1", "D2", "D9"};
    p[prop::kJobClasses] = {"J9", "J1"};
    p[prop::kPayClasses] = {"W", "Q"};
    p[prop::kEmployeesAdded] = {"1001", "1002", "9999"};
    p[prop::kEmployeesRemoved] = {"1002", "9999"};
    p[prop::kTotalFormat] = {"0"};
    ASSERT_EQ(LoadError(p, "CLERK"), "");
    using L = std::vector<std::string>;
    EXPECT_EQ(report->CostCenters(), (L{"C1", "C2"}));
    EXPECT_EQ(report->Departments(), L{"D1"});  // D2 not allowed to CLERK, D9 no department
    EXPECT_EQ(report->JobClasses(), L{"J1"});
    EXPECT_EQ(report->PayClasses(), L{"W"});
    EXPECT_EQ(report->AddedEmployees(), L{"1001"});  // 1002 is in D2
    EXPECT_EQ(report->RemovedEmployees(), L{"1002"});
    // An owner who may not see dollars gets hours whatever the profile says.
    EXPECT_EQ(report->TotalFormat(), tfHours);

    ASSERT_EQ(LoadError(p, "BOSS"), "");
    EXPECT_EQ(report->Departments(), (L{"D1", "D2"}));
    EXPECT_EQ(report->AddedEmployees(), (L{"1001", "1002"}));
    EXPECT_EQ(report->TotalFormat(), tfDollars);
}

TEST_F(ReportLoadTest, PropertiesBecomeTheReportsSettings) {
    Properties p = BaseProfile();
    p[prop::kInformationFields] = {"1", "3", "99"};
    p[prop::kSortCount] = {"3"};
    const std::vector<std::vector<std::string>> sorts = {{"3", "1", "0", "1", "0"},   // kept: a report field
                                                         {"2", "0", "1", "0", "1"},   // dropped: not reported
                                                         {"0", "0", "0", "0", "1"}};  // Full Name: always kept
    for (int n = 1; n <= 3; ++n) {
        p[prop::SortField(n)] = {sorts[n - 1][0]};
        for (int part = 1; part <= 4; ++part) p[prop::SortFieldOption(n, part)] = {sorts[n - 1][part]};
    }
    p[prop::kTitle] = {"Weekly hours"};
    // Chunks of 80 characters, blanks at their edges kept.
    const std::string expression = "FIELD1 = 'A'" + std::string(70, ' ') + "OR FIELD2 = 'B'";
    p[prop::kExpressionChunks] = {"2"};
    p[prop::ExpressionChunk(0)] = {expression.substr(0, 80)};
    p[prop::ExpressionChunk(1)] = {expression.substr(80)};
    p[prop::kSections] = {"0", "5", "4"};
    p[prop::kLabourCount] = {"3"};
    p[prop::LabourField(1)] = {"25"};
    p[prop::LabourField(2)] = {""};
    p[prop::LabourField(3)] = {"24"};
    p[prop::kDestination] = {"2"};
    p[prop::kFileFormat] = {"2"};  // a file's format is required
    p[prop::kActivity] = {"0"};
    p[prop::kExceptions] = {"18", "1", "31"};
    p[prop::kOnlyWithExceptions] = {"1"};
    ASSERT_EQ(LoadError(p), "");
    const TReport& r = *report;
    EXPECT_EQ(r.ReportFields(), (std::vector<std::string>{FieldDisplayName(1), FieldDisplayName(3)}));
    ASSERT_EQ(r.SortFields().size(), 2u);
    EXPECT_EQ(r.SortFields()[0].name, FieldDisplayName(3));
    EXPECT_TRUE(r.SortFields()[0].descending);
    EXPECT_FALSE(r.SortFields()[0].pageBreak);
    EXPECT_TRUE(r.SortFields()[0].totals);
    EXPECT_EQ(r.SortFields()[1].name, "Full Name");
    EXPECT_TRUE(r.SortFields()[1].header);
    EXPECT_EQ(r.Title(), "Weekly hours");
    EXPECT_EQ(r.Expression(), expression);
    EXPECT_TRUE(r.HasSection(rsLabourDistr) && r.HasSection(rsReasons) && r.HasSection(rsPunches));
    EXPECT_FALSE(r.HasSection(rsAudit));
    EXPECT_EQ(r.LabourFields(), (CodedList{{LabourFieldName(25), 25}, {LabourFieldName(24), 24}}));
    ASSERT_NE(r.Output(), nullptr);
    EXPECT_EQ(r.Output()->Kind(), okApplication);
    EXPECT_EQ(r.Activity(), acActiveOnly);
    ASSERT_EQ(r.Exceptions().size(), 2u);
    EXPECT_EQ(r.Exceptions()[0].code, "LL");
    EXPECT_EQ(r.Exceptions()[1].index, 1);
    EXPECT_TRUE(r.OnlyWithExceptions());
    EXPECT_EQ(r.TotalFormat(), tfBoth);

    // Labour fields only count with their section; without a target the profile still loads.
    p[prop::kSections] = {"4"};
    p.erase(prop::kDestination);
    ASSERT_EQ(LoadError(p), "");
    EXPECT_TRUE(report->LabourFields().empty());
    EXPECT_EQ(report->Output(), nullptr);
    for (int kind : {0, 1, 3}) {
        p[prop::kDestination] = {std::to_string(kind)};
        ASSERT_EQ(LoadError(p), "");
        EXPECT_EQ(report->Output()->Kind(), kind);
    }
}

TEST_F(ReportLoadTest, TheSevenIntervalsOnAFixedClock) {
    struct Case {
        const char* type;
        const char* payClass;
        int first, last;
    } const cases[] = {
        {"0", "W", Day(2026, 6, 1), Day(2026, 6, 7)},  // weekly from a Monday
        {"1", "W", Day(2026, 5, 25), Day(2026, 5, 31)},     {"2", nullptr, Day(2026, 6, 3), Day(2026, 6, 3)},
        {"3", nullptr, Day(2026, 6, 2), Day(2026, 6, 2)},   {"4", nullptr, Day(2026, 6, 1), Day(2026, 6, 7)},
        {"5", nullptr, Day(2026, 5, 25), Day(2026, 5, 31)}, {"6", nullptr, Day(2026, 6, 3), Day(2026, 6, 3)},
    };
    for (const Case& c : cases) {
        Properties p = BaseProfile();
        p[prop::kDateInterval] = {c.type};
        if (c.payClass) p[prop::kIntervalFirst] = {c.payClass};
        ASSERT_EQ(LoadError(p), "") << c.type;
        EXPECT_EQ(report->IntervalType(), std::stoi(c.type));
        EXPECT_EQ(report->FirstDay(), c.first) << c.type;
        EXPECT_EQ(report->LastDay(), c.last) << c.type;
    }
}

TEST_F(ReportLoadTest, AScheduledRunLoadsTheFirstReportRowOfItsKey) {
    fixture::Installation& in = Install();
    const auto request = [&](int week, int time, const char* program, int repId) {
        in.Table("sch_rptsel")
            .Integer("StartWeek", week)
            .Number("StartTime", time)
            .Text("Program", program)
            .Integer("ReportFormat", repId)
            .Post();
    };
    request(2, 480, "VM5560", 99);
    request(2, 480, "vm6600", 1);    // 1 is the first profile written below
    request(2, 480, " VM6600 ", 2);  // written later, but first in index order: the blank sorts first
    request(3, 600, "other", 2);
    const int first = Profile(BaseProfile());
    const int second = Profile(BaseProfile());
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    TReport r(Running());
    EXPECT_TRUE(r.LoadForSchedule(2, 480));
    EXPECT_EQ(r.RepId(), 2);
    EXPECT_TRUE(r.Loaded());
    TReport none(Running());
    EXPECT_FALSE(none.LoadForSchedule(3, 600));
    EXPECT_FALSE(none.LoadForSchedule(2, 481));
    EXPECT_FALSE(none.Loaded());
}

}  // namespace
}  // namespace reports
