/*
 * Tests the serial date encoding, in which the integer part of a TDateTime counts days from
 * 1899-12-30 and the fraction holds the time of day. Dates are checked as round trips through
 * EncodeDate and DecodeDate. Invalid parts raise EConvertError with fixed messages, while
 * TryEncodeDate leaves its output untouched. Serials before the epoch are checked to read their
 * fraction forward from that day's midnight, and IncMonth and EncodeDateOrNextMonth are checked
 * where a day falls past a month's end.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exception.h"

namespace {

struct Ymd {
    int year, month, day;
};

// Gathers DecodeDate's three out-parameters into one value, so a test can compare or print them
// together.
Ymd Decode(rtl::TDateTime value) {
    rtl::Word y, m, d;
    rtl::DecodeDate(value, y, m, d);
    return {y, m, d};
}

// Writes the parts without zero padding, as 2026-3-5, which is the form the expected strings in
// these tests use.
std::string Text(const Ymd& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// 1900-01-01 is 2 because two days of 1899 follow the epoch, and 1900-03-01 is 61 because 1900 has
// no February 29; 0001-01-01 and 9999-12-31 are the two ends of the range.
TEST(DateTimeTest, EncodeDateCountsDaysFrom1899_12_30) {
    struct Case {
        Ymd date;
        double serial;
    } cases[] = {
        {{1899, 12, 30}, 0},  {{1899, 12, 31}, 1},       {{1900, 1, 1}, 2},      {{1899, 12, 29}, -1},
        {{1900, 3, 1}, 61},   {{2000, 1, 1}, 36526},     {{2000, 3, 1}, 36586},  {{2026, 12, 14}, 46370},
        {{1, 1, 1}, -693593}, {{9999, 12, 31}, 2958465}, {{1800, 1, 1}, -36522},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::EncodeDate(c.date.year, c.date.month, c.date.day), c.serial) << Text(c.date);
        EXPECT_EQ(Text(Decode(c.serial)), Text(c.date)) << c.serial;
    }
}

TEST(DateTimeTest, EveryDayRoundTrips) {
    // Walk four centuries across a 400-year boundary: decoding and encoding agree on every day.
    for (double serial = rtl::EncodeDate(1890, 1, 1); serial < rtl::EncodeDate(2290, 1, 1); ++serial) {
        const Ymd d = Decode(serial);
        // ASSERT stops at the first mismatching day instead of reporting every later one.
        ASSERT_EQ(rtl::EncodeDate(d.year, d.month, d.day), serial) << Text(d);
    }
}

TEST(DateTimeTest, InvalidDatesAndTimesRaise) {
    // 2100 is not a leap year because it is divisible by 100 but not by 400; years 0, -1 and 10000
    // lie outside 1 through 9999.
    const Ymd badDates[] = {{2026, 2, 29}, {2100, 2, 29}, {2026, 4, 31}, {2026, 13, 1}, {2026, 0, 1},
                            {2026, 1, 0},  {0, 1, 1},     {10000, 1, 1}, {-1, 1, 1}};
    for (const auto& d : badDates) {
        // The sentinel 123 shows that a failed TryEncodeDate does not write its output.
        rtl::TDateTime out = 123;
        EXPECT_FALSE(rtl::TryEncodeDate(d.year, d.month, d.day, out)) << Text(d);
        EXPECT_EQ(out, 123);
        try {
            rtl::EncodeDate(d.year, d.month, d.day);
            ADD_FAILURE() << Text(d);
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    EXPECT_NO_THROW(rtl::EncodeDate(2024, 2, 29));
    EXPECT_NO_THROW(rtl::EncodeDate(2000, 2, 29));
    // Each field is tested at its first value out of range (hour 24, minute 60, second 60,
    // millisecond 1000), plus a negative hour.
    const int badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& t : badTimes) {
        try {
            rtl::EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << t[0] << ":" << t[1] << ":" << t[2] << "." << t[3];
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{1600, true}, {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(rtl::DaysInAMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(rtl::DaysInAMonth(2026, m), lengths[m - 1]) << m;
    // DaysInMonth takes a full TDateTime and ignores its time of day.
    EXPECT_EQ(rtl::DaysInMonth(rtl::EncodeDate(2024, 2, 10) + 0.5), 29);
}

// The year of a date, also on either side of New Year, before 1899-12-30 and with a time of day; outside
// the valid range DecodeDate gives zeros and so does the year.
TEST(DateTimeTest, YearOfTheDate) {
    struct Case {
        rtl::TDateTime date;
        int year;
    } cases[] = {{rtl::EncodeDate(2025, 12, 31) + 0.999, 2025},
                 {rtl::EncodeDate(2026, 1, 1), 2026},
                 {rtl::EncodeDate(2024, 2, 29) + 0.5, 2024},
                 {-1.25, 1899},
                 {rtl::EncodeDate(1, 1, 1), 1},
                 {rtl::kMaxDateTime + 1, 0}};
    // -1.25 lies on 1899-12-29 although it is within two days of the epoch, and kMaxDateTime + 1
    // lies past 9999-12-31, where the year is 0.
    for (const auto& c : cases) EXPECT_EQ(rtl::YearOf(c.date), c.year) << c.date;
}

TEST(DateTimeTest, TimeOfDayIsTheFractionRoundedToTheMillisecond) {
    const rtl::TDateTime t = rtl::EncodeTime(14, 7, 9, 45);
    // The fraction is seconds over 86400: 14:07:09.045 is 50829.045 / 86400 of a day.
    EXPECT_DOUBLE_EQ(t, (14 * 3600 + 7 * 60 + 9.045) / 86400);
    rtl::Word h, n, s, ms;
    rtl::DecodeTime(rtl::EncodeDate(2026, 3, 5) + t, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{14, 7, 9, 45}));
    // Just below midnight rounds to the next day's midnight.
    EXPECT_EQ(Text(Decode(0.9999999999)), "1899-12-31");
    rtl::DecodeTime(0.9999999999, h, n, s, ms);
    // 0.9999999999 of a day is only 8.64e-6 ms short of midnight, so rounding to the millisecond
    // gives 24:00, which becomes 0:00:00.000 of the next day.
    EXPECT_EQ(h + n + s + ms, 0);
}

TEST(DateTimeTest, BeforeTheEpochTheFractionStillCountsFromMidnight) {
    rtl::Word h, n, s, ms;
    // -1.25: day -1 (1899-12-29) at 06:00, not 18:00 of the day before.
    EXPECT_EQ(Text(Decode(-1.25)), "1899-12-29");
    rtl::DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
    // -0.75 has day 0: 1899-12-30 at 18:00.
    EXPECT_EQ(Text(Decode(-0.75)), "1899-12-30");
    rtl::DecodeTime(-0.75, h, n, s, ms);
    EXPECT_EQ(h, 18);
    rtl::TDateTime value = rtl::EncodeDate(1850, 7, 4);
    rtl::ReplaceTime(value, rtl::EncodeTime(6, 0, 0, 0));
    // For 1850 the serial is negative, so 06:00 is stored by subtracting 0.25 from the date, not
    // by adding it.
    EXPECT_EQ(value, rtl::EncodeDate(1850, 7, 4) - 0.25);
    rtl::DecodeTime(value, h, n, s, ms);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(Text(Decode(value)), "1850-7-4");
}

TEST(DateTimeTest, DayOfWeekStartsOnSunday) {
    // Day 1 is Sunday, so the Saturday of the epoch is 7.
    EXPECT_EQ(rtl::DayOfWeek(0), 7);                              // 1899-12-30, Saturday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2026, 12, 13)), 1);  // Sunday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2026, 12, 14) + 0.9), 2);
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2000, 1, 1)), 7);
    EXPECT_EQ(rtl::DayOfWeek(-1.25), 6);                     // 1899-12-29, Friday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(1, 1, 1)), 2);  // Monday
}

TEST(DateTimeTest, IncMonthKeepsTheDayOrTakesTheMonthsLast) {
    struct Case {
        Ymd from;
        int months;
        Ymd to;
    } cases[] = {
        {{2026, 1, 31}, 1, {2026, 2, 28}},    {{2024, 1, 31}, 1, {2024, 2, 29}},  {{2026, 3, 31}, 1, {2026, 4, 30}},
        {{2026, 3, 31}, -1, {2026, 2, 28}},   {{2024, 3, 30}, -1, {2024, 2, 29}}, {{2026, 1, 15}, -1, {2025, 12, 15}},
        {{2026, 1, 15}, -13, {2024, 12, 15}}, {{2026, 12, 15}, 1, {2027, 1, 15}}, {{2026, 6, 15}, 12, {2027, 6, 15}},
        {{2024, 2, 29}, 12, {2025, 2, 28}},   {{2026, 5, 31}, 0, {2026, 5, 31}},  {{2026, 12, 31}, -12, {2025, 12, 31}},
        {{2026, 1, 1}, -1, {2025, 12, 1}},    {{1899, 12, 15}, 1, {1900, 1, 15}},
    };
    for (const auto& c : cases) {
        const rtl::TDateTime from = rtl::EncodeDate(c.from.year, c.from.month, c.from.day);
        // A day that the target month lacks is clamped to its last day, and month counts past
        // twelve move the year, as -13 from January 2026 reaches December 2024.
        EXPECT_EQ(Text(Decode(rtl::IncMonth(from, c.months))), Text(c.to)) << Text(c.from) << " + " << c.months;
    }
    // The time of day stays, also across the epoch where the fraction changes direction.
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2026, 1, 31) + 0.75), rtl::EncodeDate(2026, 2, 28) + 0.75);
    // 1899-12-29 06:00 is -1.25; one month on, 1900-01-29 06:00 has a positive serial, so its
    // fraction becomes +0.25, and stepping back again gives -1.25.
    EXPECT_EQ(rtl::IncMonth(-1.25, 1), rtl::EncodeDate(1900, 1, 29) + 0.25);
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(1900, 1, 29) + 0.25, -1), -1.25);
    // A result past December 9999 or before January of year 1 raises EConvertError.
    EXPECT_THROW(rtl::IncMonth(rtl::EncodeDate(9999, 12, 1), 1), rtl::EConvertError);
    EXPECT_THROW(rtl::IncMonth(rtl::EncodeDate(1, 1, 1), -1), rtl::EConvertError);
}

TEST(DateTimeTest, CalendarArithmeticRollsAMissingDayToTheFirstOfTheNextMonth) {
    struct Case {
        int year, month, day;
        int ey, em, ed;
    };
    const std::vector<Case> cases = {
        {1999, 2, 29, 1999, 3, 1},  {1999, 2, 30, 1999, 3, 1},  {1999, 2, 31, 1999, 3, 1},
        {2000, 2, 29, 2000, 2, 29}, {2000, 2, 30, 2000, 3, 1},  {1999, 4, 31, 1999, 5, 1},
        {1999, 12, 32, 2000, 1, 1}, {1999, 12, 31, 1999, 12, 31},
    };
    // Any day past the month's end becomes the 1st of the next month, however far past it is:
    // February 29, 30 and 31 of 1999 all give March 1, and December 32 carries into the next year.
    for (const Case& c : cases)
        EXPECT_EQ(rtl::EncodeDateOrNextMonth(c.year, c.month, c.day), rtl::EncodeDate(c.ey, c.em, c.ed))
            << c.year << "-" << c.month << "-" << c.day;

    // Encoding itself still refuses a missing day; impossible months and days still raise.
    EXPECT_THROW(rtl::EncodeDate(1999, 2, 29), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeDateOrNextMonth(1999, 13, 1), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeDateOrNextMonth(1999, 3, 0), rtl::EConvertError);
}

}  // namespace
