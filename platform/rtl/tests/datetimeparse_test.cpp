/*
 * Tests StrToDate, StrToTime and StrToDateTime against the shared FormatSettings. A ManualClock
 * fixes today, so a missing year and a two-digit year resolve the same way on every run. Each
 * rejected text must raise EConvertError with a message that quotes the input. The fixture
 * restores the default settings after tests that change the date format or separator, and the last
 * test reads back text written by DateToStr, TimeToStr and DateTimeToStr.
 */
#include "platform/rtl/DateTimeParse.h"

#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// Today is 2026-12-14 for these tests: it decides the year of "3/5" and the two-digit-year window.
class DateTimeParseTest : public ::testing::Test {
protected:
    ~DateTimeParseTest() override { rtl::FormatSettings() = rtl::TFormatSettings{}; }
    // Adding 0.5 sets the clock to noon; only the date part matters to these parsers.
    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 14) + 0.5};
    rtl::ClockOverride useClock{clock};
};

// Returns the EConvertError message, or "<no error>" so that a missing throw fails the comparison.
std::string Message(rtl::TDateTime (*parse)(const std::string&), const std::string& s) {
    try {
        parse(s);
    } catch (const rtl::EConvertError& e) {
        return e.Message();
    }
    return "<no error>";
}

TEST_F(DateTimeParseTest, StrToDateReadsTheShortDateOrder) {
    struct Case {
        const char* text;
        int year, month, day;
    } cases[] = {
        {"3/5/2026", 2026, 3, 5},   {"03/05/2026", 2026, 3, 5},   {" 3 / 5 / 2026 ", 2026, 3, 5},
        {"3/5/2026/", 2026, 3, 5},  {"3/5", 2026, 3, 5},          {"2/29/2024", 2024, 2, 29},
        {"12/31/99", 1999, 12, 31}, {"1/1/76", 1976, 1, 1},       {"1/1/75", 2075, 1, 1},
        {"1/1/26", 2026, 1, 1},     {"1/1/0", 2000, 1, 1},        {"1/1/0026", 26, 1, 1},
        {"1/1/026", 26, 1, 1},      {"12/30/1899", 1899, 12, 30}, {"7/4/1776", 1776, 7, 4},
    };
    // Two-digit years fall in a window around the clock's year 2026, so 76 gives 1976 but 75 gives
    // 2075; a year written with three or more digits, such as 0026 or 026, is taken as is.
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::StrToDate(c.text), rtl::EncodeDate(c.year, c.month, c.day)) << c.text;
    }
    // A trailing separator is accepted, as in "3/5/2026/", but trailing letters, a time, a
    // five-digit year, a missing field or a different separator are rejected.
    const char* bad[] = {"",          "abc",      "2/29/2026", "13/1/2026",      "0/1/2026",
                         "1/32/2026", "3-5-2026", "3/5/2026x", "3/5/2026 10:00", "3",
                         "3/",        "/5/2026",  "3/5/12345"};
    for (const char* text : bad) {
        EXPECT_EQ(Message(rtl::StrToDate, text), std::string("'") + text + "' is not a valid date");
    }
}

TEST_F(DateTimeParseTest, OtherDateOrdersAndSeparators) {
    rtl::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    // Under dd/mm/yyyy the first number is the day, also when the year is left out.
    EXPECT_EQ(rtl::StrToDate("3/5/2026"), rtl::EncodeDate(2026, 5, 3));
    EXPECT_EQ(rtl::StrToDate("3/5"), rtl::EncodeDate(2026, 5, 3));
    rtl::FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    rtl::FormatSettings().DateSeparator = '-';
    EXPECT_EQ(rtl::StrToDate("2026-03-05"), rtl::EncodeDate(2026, 3, 5));
    // A two-digit first field in year-month-day order still goes through the two-digit-year
    // window.
    EXPECT_EQ(rtl::StrToDate("26-03-05"), rtl::EncodeDate(2026, 3, 5));
    // Only the configured DateSeparator splits the fields.
    EXPECT_THROW(rtl::StrToDate("2026/03/05"), rtl::EConvertError);
}

TEST_F(DateTimeParseTest, StrToTimeWithAndWithoutAmPm) {
    struct Case {
        const char* text;
        int hour, min, sec, msec;
    } cases[] = {
        {"14:07", 14, 7, 0, 0},   {"14:07:09", 14, 7, 9, 0},  {"14:07:09.045", 14, 7, 9, 45},
        {"9", 9, 0, 0, 0},        {"2:07 PM", 14, 7, 0, 0},   {"2:07:09 pm", 14, 7, 9, 0},
        {"12:00 AM", 0, 0, 0, 0}, {"12:30 PM", 12, 30, 0, 0}, {"11:59PM", 23, 59, 0, 0},
        {"AM 9:15", 9, 15, 0, 0}, {" 9 : 15 ", 9, 15, 0, 0},  {"0:00", 0, 0, 0, 0},
    };
    // 12 AM is midnight and 12 PM is noon; the AM/PM marker may come before or after the time,
    // with or without a space, in either case.
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::StrToTime(c.text), rtl::EncodeTime(c.hour, c.min, c.sec, c.msec)) << c.text;
    }
    // With AM or PM, hours above 12 and hour 0 are rejected; without them hour 24, minute 60 and
    // second 60 are out of range, and a decimal point is not a time separator.
    const char* bad[] = {"", "x", "13:00 PM", "0:30 AM", "24:00", "12:60", "12:00:60", "12:", "12:00 XM", "1.5"};
    for (const char* text : bad) {
        EXPECT_EQ(Message(rtl::StrToTime, text), std::string("'") + text + "' is not a valid time");
    }
}

TEST_F(DateTimeParseTest, StrToDateTimeJoinsDateAndTime) {
    EXPECT_EQ(rtl::StrToDateTime("3/5/2026 2:07:09 PM"), rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(14, 7, 9, 0));
    EXPECT_EQ(rtl::StrToDateTime("3/5/2026"), rtl::EncodeDate(2026, 3, 5));
    EXPECT_EQ(rtl::StrToDateTime("14:07"), rtl::EncodeTime(14, 7, 0, 0));
    EXPECT_EQ(rtl::StrToDateTime("12/29/1899 6:00"), -1.25);  // the time counts forward from that day's midnight
    // Text after a valid date and time is rejected, as is a time with an invalid hour.
    const char* bad[] = {"3/5/2026 25:00", "3/5/2026 2:07 PM junk", "junk", ""};
    for (const char* text : bad) {
        EXPECT_EQ(Message(rtl::StrToDateTime, text), std::string("'") + text + "' is not a valid date and time");
    }
}

TEST_F(DateTimeParseTest, TextWrittenByDateToStrReadsBack) {
    for (rtl::TDateTime day = rtl::EncodeDate(2024, 1, 1); day < rtl::EncodeDate(2025, 1, 1); day += 7) {
        // The hour varies with the serial modulo 24, so the round trips cover many times of day as
        // well as dates through the leap year 2024.
        const rtl::TDateTime time = rtl::EncodeTime(static_cast<int>(day) % 24, 30, 15, 0);
        const rtl::TDateTime value = day + time;
        EXPECT_EQ(rtl::StrToDate(rtl::DateToStr(value)), day);
        EXPECT_EQ(rtl::StrToTime(rtl::TimeToStr(value)), time);
        EXPECT_EQ(rtl::StrToDateTime(rtl::DateTimeToStr(value)), value);
    }
}

}  // namespace
