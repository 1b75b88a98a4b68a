/*
 * Tests the date arithmetic behind accrual periods: month lengths and leap years, named intervals
 * converted to days, the start and end of an interval counted from a base date with its day of
 * month taken from an anchor, anniversaries of a month and day, alignment to an anchor's day, and
 * a date's text form. Dates are compared as text so a failure reads as a calendar date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accruals/engine/AcrlCalendar.h"
#include "platform/rtl/Exception.h"

namespace accruals {
namespace {

// Builds a midnight date from year, month and day through rtl::EncodeDate, so the tables read as
// calendar dates.
TDateTime D(int year, int month, int day) { return rtl::EncodeDate(year, month, day); }

std::string Show(TDateTime date) { return DateToText(date); }

TEST(AcrlCalendarTest, MonthLengthsAndNeighbours) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(1999));

    EXPECT_EQ(DaysInMonth(1, 1999), 31);
    EXPECT_EQ(DaysInMonth(4, 1999), 30);
    EXPECT_EQ(DaysInMonth(2, 1999), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(12, 1999), 31);
    EXPECT_EQ(DaysInMonth(0, 1999), 30);  // any other value
    EXPECT_EQ(DaysInMonth(13, 1999), 30);

    EXPECT_EQ(NextMonth(12), 1);
    EXPECT_EQ(NextMonth(1), 2);

    // Only a day number comes back. In these rows the 1st and day 0 wrap to the given month's own
    // length (1 April gives 30, 0 March gives 31), 30 February gives February's last day, and
    // other days drop by one.
    EXPECT_EQ(DayBeforeInMonth(1999, 2, 30), 28);
    EXPECT_EQ(DayBeforeInMonth(2000, 2, 30), 29);
    EXPECT_EQ(DayBeforeInMonth(1999, 2, 31), 30);
    EXPECT_EQ(DayBeforeInMonth(1999, 4, 15), 14);
    EXPECT_EQ(DayBeforeInMonth(1999, 4, 1), 30);
    EXPECT_EQ(DayBeforeInMonth(1999, 3, 0), 31);
    EXPECT_EQ(DayBeforeInMonth(2000, 2, 1), 29);
}

TEST(AcrlCalendarTest, IntervalToDaysByNameAndCount) {
    struct Case {
        const char* interval;
        int yearAddend;
        double count;
        int expected;
    };
    // Each unit is a fixed day count times the count, truncated: a week 7, a biweek 14, a month
    // 30, a quarter 90, a half year 180, a year 360, so half a week is 3.5 and gives 3. The one
    // row with a year addend, 1 year with addend 5, gives 365.
    const std::vector<Case> cases = {
        {"Days", 0, 1, 1},         {"Days", 0, 30, 30},   {"Weeks", 0, 1, 7},     {"Weeks", 0, 0.5, 3},
        {"BiWeeks", 0, 2, 28},     {"Months", 0, 1, 30},  {"Months", 0, 1.5, 45}, {"Quarters", 0, 1, 90},
        {"SemiAnnual", 0, 2, 360}, {"Years", 0, 1, 360},  {"Years", 5, 1, 365},   {"Years", 0, 2, 720},
        {"Decades", 0, 1, 360},    {"months", 0, 1, 360},  // names are exact; anything else counts years
        {"Days", 0, -1.5, -1},                             // truncated toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntervalToDays(c.interval, c.yearAddend, c.count), c.expected)
            << c.interval << " " << c.yearAddend << " " << c.count;
}

struct IntervalCase {
    int days;
    TDateTime base;
    TDateTime anchor;
    TDateTime expected;
};

TEST(AcrlCalendarTest, IntervalStart) {
    // In these rows a length that is a multiple of 30 moves the base by that many months and takes
    // its day from the anchor, while other lengths add plain days: 300 days from 15 February 1999
    // anchored on 30 January is ten months on, 30 December; 45 days from 20 January is 11 to 31
    // January, 28 more to 28 February, then 6, giving 6 March.
    const std::vector<IntervalCase> cases = {
        // Lengths that are not whole months add days.
        {7, D(1999, 3, 5), D(1990, 1, 1), D(1999, 3, 12)},
        {45, D(1999, 1, 20), D(1999, 1, 20), D(1999, 3, 6)},
        // One month from the 1st of a 31-day month anchored on the 31st stays in the month.
        {30, D(1999, 1, 1), D(1998, 5, 31), D(1999, 1, 31)},
        {30, D(1999, 4, 1), D(1998, 5, 31), D(1999, 5, 31)},  // April has 30 days: no exception
        // Into February.
        {30, D(1999, 1, 15), D(1998, 3, 31), D(1999, 2, 28)},
        {30, D(2000, 1, 29), D(1998, 3, 31), D(2000, 2, 29)},
        {30, D(2000, 1, 31), D(1998, 3, 15), D(2000, 2, 29)},  // leap year, base day above 28
        {30, D(1999, 1, 31), D(1998, 3, 15), D(1999, 2, 15)},
        // Within the year, anchor 31 in a 30-day month.
        {30, D(1999, 3, 15), D(1998, 1, 31), D(1999, 4, 30)},
        {30, D(1999, 6, 15), D(1998, 1, 31), D(1999, 7, 31)},
        {300, D(1999, 2, 15), D(1998, 1, 30), D(1999, 12, 30)},
        // Into later years.
        {60, D(1999, 11, 15), D(1999, 11, 15), D(2000, 1, 15)},
        {360, D(1998, 12, 10), D(1990, 12, 10), D(1999, 12, 10)},
        {360, D(1999, 2, 28), D(1996, 2, 29), D(2000, 3, 1)},
        {90, D(1999, 11, 15), D(1999, 1, 30), D(2000, 3, 1)},
        {330, D(1999, 2, 15), D(1998, 1, 30), D(2000, 1, 29)},
        {330, D(2000, 2, 15), D(1998, 1, 30), D(2001, 1, 30)},  // after a leap year: the 30th
        {360, D(1999, 4, 15), D(1998, 1, 31), D(2000, 3, 31)},  // anchor 31 before a 30-day month
        {360, D(1999, 5, 15), D(1998, 1, 31), D(2000, 5, 31)},
        // February after the next year: a day February lacks rolls into March.
        {750, D(1999, 1, 15), D(1998, 1, 30), D(2001, 3, 1)},
        {750, D(1999, 1, 15), D(1998, 1, 29), D(2001, 3, 1)},
        {750, D(2002, 1, 15), D(1998, 1, 29), D(2004, 2, 29)},
        {750, D(2002, 1, 15), D(1998, 1, 30), D(2004, 3, 1)},
        {720, D(1999, 2, 15), D(1998, 1, 30), D(2001, 3, 1)},  // base February after a leap year: 30 Feb
        {720, D(2000, 2, 15), D(1998, 1, 30), D(2002, 3, 1)},  // 29 Feb of a common year
        {720, D(2002, 2, 15), D(1998, 1, 30), D(2004, 2, 29)},
    };
    for (const IntervalCase& c : cases)
        EXPECT_EQ(Show(IntervalStart(c.days, c.base, c.anchor)), Show(c.expected))
            << c.days << " days from " << Show(c.base) << " anchored " << Show(c.anchor);
}

TEST(AcrlCalendarTest, IntervalEnd) {
    // The end is the day before the matching start in the plain rows: 30 days from 15 January 1999
    // ends 14 February, 360 days from 15 January 1999 ends 14 January 2000, and 30 days from 1
    // January ends 31 January.
    const std::vector<IntervalCase> cases = {
        {7, D(1999, 3, 5), D(1990, 1, 1), D(1999, 3, 12)},
        {30, D(1999, 1, 15), D(1999, 1, 15), D(1999, 2, 14)},
        {30, D(1999, 1, 31), D(1998, 1, 31), D(1999, 2, 28)},
        {30, D(2000, 1, 31), D(1998, 1, 31), D(2000, 2, 29)},
        {30, D(1999, 1, 1), D(1998, 1, 1), D(1999, 1, 31)},
        // From a month's last day the interval runs a month further.
        {30, D(1999, 4, 30), D(1998, 4, 30), D(1999, 6, 29)},
        {30, D(1999, 2, 28), D(1998, 2, 28), D(1999, 3, 27)},
        {60, D(1999, 2, 28), D(1998, 2, 28), D(1999, 4, 27)},
        {30, D(1999, 3, 31), D(1998, 1, 31), D(1999, 5, 31)},
        {30, D(1999, 3, 1), D(1998, 1, 31), D(1999, 4, 30)},
        {30, D(1999, 11, 30), D(1998, 4, 30), D(2000, 1, 29)},  // the year turns
        // Later years.
        {360, D(1999, 1, 15), D(1998, 1, 15), D(2000, 1, 14)},
        {360, D(1998, 12, 10), D(1990, 12, 10), D(1999, 12, 9)},
        {360, D(1998, 12, 1), D(1990, 12, 1), D(1999, 12, 31)},
        {390, D(1999, 1, 15), D(1998, 1, 15), D(2000, 2, 14)},
        {390, D(1999, 1, 15), D(1998, 1, 31), D(2000, 3, 1)},
        // A zero-length interval from 31 January lands on a February day that may not exist.
        {0, D(1999, 1, 31), D(1998, 1, 30), D(1999, 2, 28)},
        {0, D(1999, 1, 31), D(1998, 1, 29), D(1999, 2, 28)},
        {0, D(2000, 1, 31), D(1998, 1, 30), D(2000, 2, 29)},
    };
    for (const IntervalCase& c : cases)
        EXPECT_EQ(Show(IntervalEnd(c.days, c.base, c.anchor)), Show(c.expected))
            << c.days << " days from " << Show(c.base) << " anchored " << Show(c.anchor);
}

TEST(AcrlCalendarTest, IntervalDateDispatchesByKind) {
    const TDateTime base = D(1999, 1, 15);
    // START and END give the same dates as IntervalStart and IntervalEnd: one month from 15
    // January starts on 15 February and ends on 14 February.
    EXPECT_EQ(Show(IntervalDate("START", 30, base, base, 0, 0)), "2/15/1999");
    EXPECT_EQ(Show(IntervalDate("END", 30, base, base, 0, 0)), "2/14/1999");
    // DATE ignores the length and anchor and uses the last two dates: the 3 July after 1 June in
    // the year of 1 January 1999, the same date NextAnniversary gives for them.
    EXPECT_EQ(Show(IntervalDate("DATE", 0, D(1999, 6, 1), 0, D(1999, 1, 1), D(1990, 7, 3))), "7/3/1999");
    // Kind names are case sensitive; an unknown or empty kind gives 0.
    EXPECT_EQ(IntervalDate("start", 30, base, base, 0, 0), 0);
    EXPECT_EQ(IntervalDate("", 30, base, base, 0, 0), 0);
}

TEST(AcrlCalendarTest, IntervalSpanDaysFollowsTheMonthRule) {
    const TDateTime base = D(1999, 1, 15);
    // The span is counted in real days to the interval's end: one month from 15 January 1999
    // reaches 15 February, 31 days.
    EXPECT_EQ(IntervalSpanDays("Months", base, 1), 31);
    EXPECT_EQ(IntervalSpanDays("Days", base, 30), 31);  // 30 days count as a month
    EXPECT_EQ(IntervalSpanDays("Days", base, 29), 29);
    EXPECT_EQ(IntervalSpanDays("Weeks", base, 2), 14);
    // Fifteen biweeks are 210 days, seven 30-day months, so the span runs month by month:
    // 31+28+31+30+31+30+31 = 212.
    EXPECT_EQ(IntervalSpanDays("BiWeeks", base, 15), 212);  // seven months: 15 August
    EXPECT_EQ(IntervalSpanDays("Years", base, 1), 365);
    // From 1 March 1999 the year takes in 29 February 2000, hence 366.
    EXPECT_EQ(IntervalSpanDays("Years", D(1999, 3, 1), 1), 366);
}

TEST(AcrlCalendarTest, Anniversaries) {
    const TDateTime leapDay = D(1996, 2, 29);
    // A 29 February month-day falls on 1 March in a common year and on itself in a leap year,
    // whatever the first date's own month and day.
    EXPECT_EQ(Show(AnniversaryInYear(D(1999, 7, 4), leapDay)), "3/1/1999");
    EXPECT_EQ(Show(AnniversaryInYear(D(2000, 12, 31), leapDay)), "2/29/2000");
    EXPECT_EQ(Show(MonthDayInYear(D(1999, 7, 4), leapDay)), "3/1/1999");
    EXPECT_EQ(Show(MonthDayInYear(D(2000, 1, 1), leapDay)), "2/29/2000");
    EXPECT_EQ(Show(AnniversaryInYear(D(1999, 1, 1), D(1980, 12, 31))), "12/31/1999");

    struct Case {
        TDateTime after, yearDate, monthDay, expected;
    };
    // NextAnniversary gives the first occurrence strictly after `after`, starting from the year of
    // yearDate: an equal date moves to the next year, and an `after` in an earlier year still
    // gives the yearDate year's occurrence.
    const std::vector<Case> cases = {
        {D(1999, 6, 15), D(1999, 1, 1), D(1990, 7, 3), D(1999, 7, 3)},
        {D(1999, 7, 3), D(1999, 1, 1), D(1990, 7, 3), D(2000, 7, 3)},  // not after: next year
        {D(1999, 8, 1), D(1999, 1, 1), D(1990, 7, 3), D(2000, 7, 3)},
        {D(1998, 1, 1), D(1999, 1, 1), D(1990, 7, 3), D(1999, 7, 3)},
        {D(1999, 2, 28), D(1999, 1, 1), leapDay, D(1999, 3, 1)},
        {D(1999, 3, 1), D(1999, 1, 1), leapDay, D(2000, 2, 29)},
        {D(2000, 3, 1), D(2000, 1, 1), leapDay, D(2001, 3, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(NextAnniversary(c.after, c.yearDate, c.monthDay)), Show(c.expected))
            << "after " << Show(c.after) << " in " << Show(c.yearDate) << " of " << Show(c.monthDay);

    // Only month and day count; the year and the time of day are ignored.
    EXPECT_TRUE(IsSameMonthDay(D(1996, 2, 29), D(2000, 2, 29)));
    EXPECT_TRUE(IsSameMonthDay(D(1996, 7, 3) + 0.5, D(2001, 7, 3)));
    EXPECT_FALSE(IsSameMonthDay(D(1999, 7, 3), D(1999, 3, 7)));
}

TEST(AcrlCalendarTest, AlignToAnAnchorDay) {
    struct Case {
        TDateTime anchor, date, dayAfter, toDayOfMonth;
    };
    // AlignToDayOfMonth puts the anchor's day in the date's month even when the anchor is later.
    // For anchor days 28 to 31 the two functions differ and either can land in the next month, as
    // the rows show.
    const std::vector<Case> cases = {
        // Anchor after the date: AlignDayAfter keeps the anchor.
        {D(2001, 5, 10), D(1999, 4, 20), D(2001, 5, 10), D(1999, 4, 10)},
        {D(1990, 1, 15), D(1999, 4, 20), D(1999, 4, 15), D(1999, 4, 15)},
        {D(1990, 1, 20), D(1999, 4, 20), D(1999, 4, 20), D(1999, 4, 20)},
        {D(1990, 1, 28), D(1999, 2, 10), D(1999, 3, 1), D(1999, 2, 28)},
        {D(1990, 1, 29), D(2000, 2, 10), D(2000, 3, 1), D(2000, 2, 29)},
        {D(1990, 1, 29), D(1999, 2, 10), D(1999, 3, 1), D(1999, 3, 1)},
        {D(1990, 1, 29), D(1999, 3, 10), D(1999, 3, 29), D(1999, 4, 1)},
        {D(1990, 1, 30), D(1999, 4, 10), D(1999, 5, 1), D(1999, 4, 30)},
        {D(1990, 1, 31), D(1999, 4, 10), D(1999, 5, 1), D(1999, 5, 1)},
        {D(1990, 1, 31), D(1999, 3, 10), D(1999, 4, 1), D(1999, 3, 31)},
        {D(1990, 1, 31), D(1999, 12, 10), D(2000, 1, 1), D(1999, 12, 31)},
        {D(1990, 1, 30), D(1999, 12, 10), D(1999, 12, 30), D(2000, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(AlignDayAfter(c.anchor, c.date)), Show(c.dayAfter))
            << "AlignDayAfter " << Show(c.anchor) << " " << Show(c.date);
        EXPECT_EQ(Show(AlignToDayOfMonth(c.anchor, c.date)), Show(c.toDayOfMonth))
            << "AlignToDayOfMonth " << Show(c.anchor) << " " << Show(c.date);
    }
}

TEST(AcrlCalendarTest, DateToTextWithoutLeadingZeros) {
    // Month and day carry no leading zero, the year is zero-padded to four digits (0999), and a
    // time of day, as in the 0.75 added below, is dropped.
    EXPECT_EQ(DateToText(D(1998, 7, 3)), "7/3/1998");
    EXPECT_EQ(DateToText(D(2001, 12, 25)), "12/25/2001");
    EXPECT_EQ(DateToText(D(2000, 1, 1) + 0.75), "1/1/2000");
    EXPECT_EQ(DateToText(D(999, 10, 9)), "10/9/0999");
}

}  // namespace
}  // namespace accruals
