// The rules of the report-properties dialog's date and employee pages without widgets: the fixed
// intervals, the steps by days, weeks and months, the titles, the activity boxes, the search's trailing
// characters and matches, and the Soundex codes.
#include <gtest/gtest.h>

#include "platform/rtl/FormatDateTime.h"
#include "reports/core/DateIntervalRules.h"
#include "reports/core/EmployeeSelection.h"

namespace reports {
namespace {

using rtl::EncodeDate;

std::string Day(rtl::TDateTime date) { return rtl::FormatDateTime("yyyy-mm-dd", date); }

TEST(DateIntervalRulesTest, FixedIntervalsFromToday) {
    const rtl::TDateTime today = EncodeDate(2026, 6, 3);  // a Wednesday
    struct Case {
        int type;
        const char* first;
        const char* last;
    };
    const std::vector<Case> cases = {{itToday, "2026-06-03", "2026-06-03"},
                                     {itYesterday, "2026-06-02", "2026-06-02"},
                                     {itCurrentWeek, "2026-06-01", "2026-06-03"},
                                     {itLastWeek, "2026-05-25", "2026-05-31"}};
    for (const Case& c : cases) {
        rtl::TDateTime first = 0, last = 0;
        ASSERT_TRUE(FixedIntervalDates(c.type, today, first, last)) << c.type;
        EXPECT_EQ(Day(first), c.first) << c.type;
        EXPECT_EQ(Day(last), c.last) << c.type;
    }
    for (int type : {0, 1, 6, 7}) {
        rtl::TDateTime first = 1, last = 2;
        EXPECT_FALSE(FixedIntervalDates(type, today, first, last));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 2);
    }
}

TEST(DateIntervalRulesTest, StepsByDaysWeeksAndMonths) {
    struct Case {
        rtl::TDateTime start;
        int unit, quantity;
        bool backward;
        const char* first;
        const char* last;
    };
    const std::vector<Case> cases = {
        {EncodeDate(2026, 3, 31), suMonths, 1, true, "2026-02-28", "2026-03-31"},
        {EncodeDate(2028, 3, 31), suMonths, 1, true, "2028-02-29", "2028-03-31"},
        {EncodeDate(2026, 1, 31), suMonths, 1, false, "2026-01-31", "2026-02-28"},
        {EncodeDate(2026, 1, 15), suMonths, 12, false, "2026-01-15", "2027-01-15"},
        {EncodeDate(2026, 6, 3), suWeeks, 2, false, "2026-06-03", "2026-06-17"},
        {EncodeDate(2026, 6, 3), suWeeks, 1, true, "2026-05-27", "2026-06-03"},
        {EncodeDate(2026, 6, 3), suDays, 10, true, "2026-05-24", "2026-06-03"},
        {EncodeDate(2026, 12, 30), suDays, 3, false, "2026-12-30", "2027-01-02"},
        {EncodeDate(2026, 6, 3), suDays, 0, false, "2026-06-03", "2026-06-03"},
    };
    for (const Case& c : cases) {
        rtl::TDateTime first = 0, last = 0;
        StepDates(c.start, c.unit, c.quantity, c.backward, first, last);
        EXPECT_EQ(Day(first), c.first) << Day(c.start) << " " << c.unit << " " << c.quantity;
        EXPECT_EQ(Day(last), c.last) << Day(c.start) << " " << c.unit << " " << c.quantity;
    }
    EXPECT_EQ(StepMaximum(suDays), 366);
    EXPECT_EQ(StepMaximum(suWeeks), 56);
    EXPECT_EQ(StepMaximum(suMonths), 12);
}

TEST(DateIntervalRulesTest, Titles) {
    EXPECT_EQ(IntervalTitle(EncodeDate(2026, 6, 3)), "Calculation Dates Interval: 6/3/2026");
    EXPECT_EQ(IntervalTitle(EncodeDate(2026, 6, 1), EncodeDate(2026, 6, 3)),
              "Calculation Dates Interval: 6/1/2026 - 6/3/2026");
    EXPECT_EQ(IntervalTitle(EncodeDate(2026, 6, 1), EncodeDate(2026, 6, 3), true),
              "Calculation Dates Interval:6/1/2026 - 6/3/2026");
}

TEST(EmployeeRulesTest, ActivityBoxes) {
    struct Case {
        int activity;
        bool activeBox, checked;
        int after;
    };
    const std::vector<Case> cases = {
        {0, false, true, 1},  {1, false, false, 0}, {2, false, false, 0}, {1, true, false, 2},
        {0, true, false, 2},  {2, true, true, 1},   {1, false, true, 1},  {2, false, true, 2},
        {0, false, false, 0}, {0, true, true, 0},   {1, true, true, 1},   {2, true, false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActivityAfterClick(c.activity, c.activeBox, c.checked), c.after)
            << c.activity << (c.activeBox ? " active " : " inactive ") << c.checked;
    // How an activity shows, and which employees it fits.
    EXPECT_TRUE(ShowsActive(0) && ShowsActive(1) && !ShowsActive(2));
    EXPECT_TRUE(!ShowsInactive(0) && ShowsInactive(1) && ShowsInactive(2));
    EXPECT_TRUE(ActivityFits(0, 0) && !ActivityFits(0, 1));
    EXPECT_TRUE(ActivityFits(1, 0) && ActivityFits(1, 1));
    EXPECT_TRUE(!ActivityFits(2, 0) && ActivityFits(2, 1));
}

TEST(EmployeeRulesTest, SoundexCodes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Smith", "S530"},  {"Smyth", "S530"},    {"smith", "S530"},   {"Robert", "R163"},
        {"Rupert", "R163"}, {"Tymczak", "T520"},  {"Pfister", "P123"}, {"Lee", "L000"},
        {"A", "A000"},      {"Ashcraft", "A261"}, {"O'Brien", "O165"}, {"", ""}};
    for (const auto& [text, code] : cases) EXPECT_EQ(Soundex(text), code) << text;
}

TEST(EmployeeRulesTest, SearchTrailersAndMatches) {
    for (char c : std::string(" ,.;:\"'+-=|\\/{}[]()@%^?!`~")) EXPECT_TRUE(IsSearchTrailer(c)) << c;
    for (char c : std::string("aZ09_#$&*<>")) EXPECT_FALSE(IsSearchTrailer(c)) << c;

    TEmployeeRow row;
    row.empNo = "1050";
    row.badge = "B-77";
    row.payrollId = "pr10";
    row.firstName = "Robert";
    row.lastName = "Smyth";
    row.shortName = "SMYTH R";
    struct Case {
        int searchIn;
        const char* text;
        bool matches;
    };
    const std::vector<Case> cases = {
        {siEmpNo, "10", true},          {siEmpNo, "1050", true},        {siEmpNo, "050", false},
        {siEmpNo, "10500", false},      {siBadge, "B-7", true},         {siBadge, "b-7", false},
        {siPayrollId, "pr", true},      {siPayrollId, "PR", false},     {siLastName, "smith", true},
        {siLastName, "Smite", true},    {siLastName, "Jones", false},   {siFirstName, "Rupert", true},
        {siShortName, "Smith R", true}, {siShortName, "Smythe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchMatches(row, c.searchIn, c.text), c.matches) << c.searchIn << c.text;
}

}  // namespace
}  // namespace reports
