/*
 * Tests DayNumber, which numbers days from 1600-01-01 as 0 through 3999-12-31 and returns -1 for a
 * day outside that span or one that does not exist. It also tests the inverse DayNumberToDate and
 * the conversions to and from TDateTime. Every day of chosen leap and common years, including the
 * century years 1600, 1700, 1900 and 2000, is walked to show that both directions agree and that
 * consecutive years join without a gap.
 */
#include "platform/rtl/DayNumbers.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"

namespace {

TEST(DayNumbersTest, KnownDaysAndTheEndsOfTheSpan) {
    struct Case {
        int year, month, day;
        int32_t number;
    } cases[] = {
        {1600, 1, 1, 0},
        {1600, 1, 2, 1},
        {1600, 12, 31, 365},  // 1600 is a leap year
        {1601, 1, 1, 366},
        {2000, 1, 1, 146097},
        {1998, 1, 5, 145371},
        {1899, 12, 30, 109571},
        {3999, 12, 31, 876581},
        // Outside the span, or days that do not exist.
        {1599, 12, 31, -1},
        {4000, 1, 1, -1},
        {1900, 2, 29, -1},
        {2000, 2, 30, -1},
        {2001, 13, 1, -1},
        {2001, 0, 1, -1},
        {2001, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(rtl::DayNumber(c.year, c.month, c.day), c.number);
    }
    // LastDayNumber is the number of 3999-12-31, the end of the span.
    EXPECT_EQ(rtl::LastDayNumber(), 876581);
    int y, m, d;
    EXPECT_FALSE(rtl::DayNumberToDate(-1, y, m, d));
    EXPECT_FALSE(rtl::DayNumberToDate(876582, y, m, d));
    // A failed DayNumberToDate leaves the year at 0.
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(rtl::DayNumberToDate(876581, y, m, d));
    // Packs year, month and day into one integer, so a mismatch shows the whole date at once.
    EXPECT_EQ(y * 10000 + m * 100 + d, 39991231);
}

TEST(DayNumbersTest, EveryDayOfLeapAndCommonYearsRoundTrips) {
    for (int year : {1600, 1700, 1900, 1999, 2000, 2023, 2024, 3999}) {
        int32_t expected = rtl::DayNumber(year, 1, 1);
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= rtl::DaysInAMonth(year, month); ++day, ++expected) {
                ASSERT_EQ(rtl::DayNumber(year, month, day), expected) << year << "-" << month << "-" << day;
                int y, m, d;
                ASSERT_TRUE(rtl::DayNumberToDate(expected, y, m, d));
                ASSERT_EQ(y * 10000 + m * 100 + d, year * 10000 + month * 100 + day);
            }
        }
        // Consecutive days through the year: the next year starts right after.
        if (year < 3999) {
            // After the walk, expected holds the number one past December 31, which must be
            // January 1 of the next year.
            EXPECT_EQ(rtl::DayNumber(year + 1, 1, 1), expected);
        }
        EXPECT_EQ(expected - rtl::DayNumber(year, 1, 1), rtl::IsLeapYear(year) ? 366 : 365);
    }
}

TEST(DayNumbersTest, ConvertsToAndFromDateTime) {
    const rtl::TDateTime date = rtl::EncodeDate(2000, 1, 1);
    // The time of day is dropped: 2000-01-01 18:00 still has number 146097, the day count of the
    // 400 years since 1600-01-01.
    EXPECT_EQ(rtl::DateTimeToDayNumber(date + 0.75), 146097);
    EXPECT_EQ(rtl::DayNumberToDateTime(146097), date);
    EXPECT_EQ(rtl::DateTimeToDayNumber(rtl::EncodeDate(1600, 1, 1)), 0);
    EXPECT_EQ(rtl::DateTimeToDayNumber(rtl::EncodeDate(1599, 12, 31)), -1);
    EXPECT_EQ(rtl::DateTimeToDayNumber(rtl::EncodeDate(4000, 1, 1)), -1);
    // A day number outside the span raises EConvertError instead of giving a TDateTime.
    EXPECT_THROW(rtl::DayNumberToDateTime(-1), rtl::EConvertError);
}

}  // namespace
