// Pay periods of weekly, bi-weekly, semi-monthly and monthly pay classes around month and year ends,
// weeks from Sunday to Saturday, and the dates of each stored range kind.
#include <gtest/gtest.h>

#include "platform/rtl/FormatDateTime.h"
#include "shared/selection/PayPeriods.h"

namespace selection {
namespace {

// Encodes a calendar date with no time part, so every expected range is made of whole days.
rtl::TDateTime D(int y, int m, int d) { return rtl::EncodeDate(y, m, d); }

// Shows a range as "start..end" in ISO date form, or "none" when it equals kNoRange, so each case
// compares one readable string and a failure prints dates instead of raw TDateTime numbers.
std::string Text(const TDateRange& range) {
    if (range == kNoRange) return "none";
    return rtl::FormatDateTime("yyyy-mm-dd", range.Start) + ".." + rtl::FormatDateTime("yyyy-mm-dd", range.End);
}

// One row of the table: what is streamed with a failing expectation to name the case, payStart is
// a date on which some period of the class begins, and offset counts whole periods from the one
// holding today (0 current, -1 previous, 2 two after it).
struct PeriodCase {
    const char* what;
    int payPeriod;
    rtl::TDateTime payStart;
    rtl::TDateTime today;
    int offset;
    const char* expected;
};

TEST(PayPeriodDates, TableOfCases) {
    // For a start after today the day difference is negative: bi-weekly from 6 March, 11 January
    // is 54 days earlier, floor(-54 / 14) = -4, and 6 March minus 56 days is 9 January, the start
    // of the expected 9..22 January period.
    const PeriodCase cases[] = {
        // Weekly from Monday 2 January, on Wednesday 11 January.
        {"weekly current", ppWeekly, D(2023, 1, 2), D(2023, 1, 11), 0, "2023-01-09..2023-01-15"},
        {"weekly previous", ppWeekly, D(2023, 1, 2), D(2023, 1, 11), -1, "2023-01-02..2023-01-08"},
        {"weekly two ahead", ppWeekly, D(2023, 1, 2), D(2023, 1, 11), 2, "2023-01-23..2023-01-29"},
        {"weekly on the last day of a period", ppWeekly, D(2023, 1, 2), D(2023, 1, 15), 0, "2023-01-09..2023-01-15"},
        {"weekly across the year end", ppWeekly, D(2023, 1, 2), D(2022, 12, 31), 0, "2022-12-26..2023-01-01"},
        // A start after today: floor division keeps today inside the period found.
        {"weekly start after today", ppWeekly, D(2023, 1, 16), D(2023, 1, 11), 0, "2023-01-09..2023-01-15"},
        {"bi-weekly start after today", ppBiWeekly, D(2023, 3, 6), D(2023, 1, 11), 0, "2023-01-09..2023-01-22"},
        {"bi-weekly across the year end", ppBiWeekly, D(2023, 12, 18), D(2024, 1, 2), 0, "2024-01-01..2024-01-14"},
        {"bi-weekly previous across the year end", ppBiWeekly, D(2023, 12, 18), D(2024, 1, 2), -1,
         "2023-12-18..2023-12-31"},
        // Semi-monthly from the 1st: 1..15 and 16..month end.
        {"semi-monthly on the 20th", ppSemiMonthly, D(2022, 1, 1), D(2023, 1, 20), 0, "2023-01-16..2023-01-31"},
        {"semi-monthly on the 3rd", ppSemiMonthly, D(2022, 1, 1), D(2023, 1, 3), 0, "2023-01-01..2023-01-15"},
        {"semi-monthly February end", ppSemiMonthly, D(2022, 1, 1), D(2023, 2, 20), 0, "2023-02-16..2023-02-28"},
        {"semi-monthly leap February end", ppSemiMonthly, D(2022, 1, 1), D(2024, 2, 29), 0, "2024-02-16..2024-02-29"},
        {"semi-monthly previous across the year end", ppSemiMonthly, D(2022, 1, 1), D(2023, 1, 3), -1,
         "2022-12-16..2022-12-31"},
        {"semi-monthly three ahead", ppSemiMonthly, D(2022, 1, 1), D(2023, 1, 3), 3, "2023-02-16..2023-02-28"},
        // Semi-monthly from the 20th: boundaries 5 and 20; a period runs over the year end.
        {"semi-monthly over the year end", ppSemiMonthly, D(2022, 6, 20), D(2024, 1, 2), 0, "2023-12-20..2024-01-04"},
        {"semi-monthly after the year end", ppSemiMonthly, D(2022, 6, 20), D(2024, 1, 2), 1, "2024-01-05..2024-01-19"},
        // Semi-monthly from the 15th: the second boundary, 30, falls on 1 March in February.
        {"semi-monthly boundary 30 in February", ppSemiMonthly, D(2022, 6, 15), D(2023, 2, 20), 0,
         "2023-02-15..2023-02-28"},
        {"semi-monthly 1 March", ppSemiMonthly, D(2022, 6, 15), D(2023, 3, 1), 0, "2023-03-01..2023-03-14"},
        {"semi-monthly after 1 March", ppSemiMonthly, D(2022, 6, 15), D(2023, 3, 1), 1, "2023-03-15..2023-03-29"},
        {"semi-monthly boundary 30 in a leap February", ppSemiMonthly, D(2022, 6, 15), D(2024, 2, 29), 0,
         "2024-02-15..2024-02-29"},
        // Monthly from the 10th.
        {"monthly before the day", ppMonthly, D(2022, 12, 10), D(2024, 1, 5), 0, "2023-12-10..2024-01-09"},
        {"monthly previous", ppMonthly, D(2022, 12, 10), D(2024, 1, 5), -1, "2023-11-10..2023-12-09"},
        {"monthly on the day", ppMonthly, D(2022, 12, 10), D(2024, 1, 10), 0, "2024-01-10..2024-02-09"},
        {"monthly next across the year end", ppMonthly, D(2022, 12, 10), D(2023, 12, 5), 1, "2023-12-10..2024-01-09"},
        // Monthly from the 31st: a start on a day the month lacks falls on the first of the next month.
        {"monthly 31st in April", ppMonthly, D(2023, 1, 31), D(2023, 4, 15), 0, "2023-03-31..2023-04-30"},
        {"monthly 31st, the April period", ppMonthly, D(2023, 1, 31), D(2023, 4, 15), 1, "2023-05-01..2023-05-30"},
        {"monthly 31st on 1 May", ppMonthly, D(2023, 1, 31), D(2023, 5, 1), 0, "2023-05-01..2023-05-30"},
        {"monthly 31st over the year end", ppMonthly, D(2023, 1, 31), D(2023, 12, 31), 0, "2023-12-31..2024-01-30"},
        {"monthly 31st into a leap February", ppMonthly, D(2023, 1, 31), D(2023, 12, 31), 1, "2024-01-31..2024-02-29"},
    };
    // Each case runs independently, so one wrong row reports its own label without stopping the
    // rest of the table.
    for (const PeriodCase& c : cases)
        EXPECT_EQ(Text(PayPeriodDates(c.offset, c.payPeriod, c.payStart, c.today)), c.expected) << c.what;
    // A pay period value of 4 is expected to be rejected with an exception rather than yield a
    // range.
    EXPECT_ANY_THROW(PayPeriodDates(0, 4, D(2023, 1, 2), D(2023, 1, 11)));
}

// 11 January 2023 is a Wednesday in the week 8..14, so offset -1 gives 1..7; 31 December 2022, a
// Saturday, closes its week, and 1 January 2023, a Sunday, opens the next one.
TEST(WeekDates, RunFromSundayToSaturday) {
    EXPECT_EQ(Text(WeekDates(0, D(2023, 1, 8))), "2023-01-08..2023-01-14");   // a Sunday starts its week
    EXPECT_EQ(Text(WeekDates(0, D(2023, 1, 14))), "2023-01-08..2023-01-14");  // a Saturday ends it
    EXPECT_EQ(Text(WeekDates(-1, D(2023, 1, 11))), "2023-01-01..2023-01-07");
    EXPECT_EQ(Text(WeekDates(0, D(2022, 12, 31))), "2022-12-25..2022-12-31");
    EXPECT_EQ(Text(WeekDates(0, D(2023, 1, 1))), "2023-01-01..2023-01-07");
}

// Each range kind is resolved against one fixed today. The pay period kinds depend on the lookup,
// which turns a pay class code into its period and start date. Next pay periods with count 2 spans
// the two weekly periods after the current 9..15 January, giving 16..29 January. Next weeks with
// count 2 likewise starts after the current Sunday-to-Saturday week.
TEST(ComputeDateRange, EachKindAsOfToday) {
    // Only "WK" and "ODD" resolve; any other code, the empty one included, yields std::nullopt,
    // which the unknown-class cases expect to come back as no range.
    const auto lookup = [](const std::string& code) -> std::optional<TPayClassPeriod> {
        if (code == "WK") return TPayClassPeriod{ppWeekly, D(2023, 1, 2)};
        // Period 7 is not a pay class that PayPeriodDates handles, yet ComputeDateRange is
        // expected to return kNoRange here rather than let an exception escape as in the direct
        // call above.
        if (code == "ODD") return TPayClassPeriod{7, D(2023, 1, 2)};
        return std::nullopt;
    };
    const rtl::TDateTime today = D(2023, 1, 11) + 0.75;  // a time of day is ignored
    struct Case {
        int kind;
        const char* payClass;
        int count;
        const char* expected;
    } cases[] = {
        {rkCurrentPayPeriod, "WK", 0, "2023-01-09..2023-01-15"},
        {rkPreviousPayPeriod, "WK", 0, "2023-01-02..2023-01-08"},
        {rkNextPayPeriods, "WK", 2, "2023-01-16..2023-01-29"},
        {rkCurrentPayPeriod, "XX", 0, "none"},
        {rkNextPayPeriods, "", 2, "none"},
        {rkCurrentPayPeriod, "ODD", 0, "none"},
        {rkToday, "", 0, "2023-01-11..2023-01-11"},
        {rkYesterday, "", 0, "2023-01-10..2023-01-10"},
        {rkCurrentWeek, "", 0, "2023-01-08..2023-01-14"},
        {rkLastWeek, "", 0, "2023-01-01..2023-01-07"},
        {rkNextWeeks, "", 2, "2023-01-15..2023-01-28"},
        {rkDateRange, "", 5, "2022-06-01..2022-06-30"},
    };
    for (const Case& c : cases) {
        // Every case carries the same stored June 2022 dates and a count, but only rkDateRange is
        // expected to return those dates, and it ignores its count of 5.
        TRangeSelection selection;
        selection.RangeKind = c.kind;
        selection.RangePayClass = c.payClass;
        selection.Count = c.count;
        selection.StartDate = D(2022, 6, 1);
        selection.EndDate = D(2022, 6, 30);
        EXPECT_EQ(Text(ComputeDateRange(selection, today, lookup)), c.expected)
            << "kind " << c.kind << " " << c.payClass;
    }
}

}  // namespace
}  // namespace selection
