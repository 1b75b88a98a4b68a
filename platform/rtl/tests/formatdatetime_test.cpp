/*
 * Checks FormatDateTime's pattern language and the DateToStr, TimeToStr and DateTimeToStr
 * shortcuts against one fixed moment, with names, separators and default formats taken from the
 * shared FormatSettings. The fixture's destructor restores default settings after every test, so
 * any test may change them without affecting the next. Cases cover m read as minutes after an
 * hour, the 12-hour markers, quoted literals, the one-level expansion of settings formats, and
 * days before 1899-12-30 and at the ends of the range.
 */
#include "platform/rtl/FormatDateTime.h"

#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

namespace {

class FormatDateTimeTest : public ::testing::Test {
protected:
    // Runs after each test body, even one whose expectations failed, so changed settings never
    // carry into the next test.
    ~FormatDateTimeTest() override { rtl::FormatSettings() = rtl::TFormatSettings{}; }
    // Thursday 2026-03-05 14:07:09.045
    const rtl::TDateTime value = rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(14, 7, 9, 45);
};

TEST_F(FormatDateTimeTest, FormatLanguage) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"d", "5"},
        {"dd", "05"},
        {"ddd", "Thu"},
        {"dddd", "Thursday"},
        {"ddddd", "3/5/2026"},
        {"dddddd", "Thursday, March 05, 2026"},
        {"m", "3"},
        {"mm", "03"},
        {"mmm", "Mar"},
        {"mmmm", "March"},
        {"y", "26"},
        {"yy", "26"},
        {"yyy", "2026"},
        {"yyyy", "2026"},
        {"h", "14"},
        {"hh", "14"},
        {"n", "7"},
        {"nn", "07"},
        {"s", "9"},
        {"ss", "09"},
        {"z", "45"},
        {"zzz", "045"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        // m and mm right after an hour are minutes
        {"hh:mm", "14:07"},
        {"h:m", "14:7"},
        {"hhmm", "1407"},
        {"hh:mm:ss", "14:07:09"},
        {"mm:ss", "03:09"},  // no hour before: the month
        {"yymmddhhnnss", "260305140709"},
        {"mm/dd/yyyy", "03/05/2026"},
        {"MM/DD/yyyy", "03/05/2026"},
        {"mmddyyyy", "03052026"},
        {"yyyy-mm-dd", "2026-03-05"},
        {"mmmm dd, yyyy", "March 05, 2026"},
        {"mmm dd, yy", "Mar 05, 26"},
        {"dd/mmm/yyyy hh:nn:ss ", "05/Mar/2026 14:07:09 "},
        // 12-hour clock
        {"hh:mm am/pm", "02:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h:nn Am/Pm", "2:07 Pm"},
        {"hh:mma/p", "02:07p"},
        {"h:nn A/P", "2:07 P"},
        {"h:nn ampm", "2:07 PM"},
        {"hh 'am/pm' hh", "14 am/pm 14"},  // quoted: no 12-hour clock
        {" dddd mmmm dd, yyyy hh:nn:ss am/pm ", " Thursday March 05, 2026 02:07:09 pm "},
        // the settings' formats
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"c", "3/5/2026 2:07:09 PM"},
        {"", "3/5/2026 2:07:09 PM"},
        // literals and other characters
        {"'d' d", "d 5"},
        {"\"hh\"hh", "hh14"},
        {"'unclosed d", "unclosed d"},
        {"aaa aaaa", "Thu Thursday"},
        {"a x", "a x"},
        {"[yyyy]", "[2026]"},
    };
    // Streaming c.format names the pattern in a failure message, since several patterns share the
    // same expected text.
    for (const auto& c : cases) EXPECT_EQ(rtl::FormatDateTime(c.format, value), c.expected) << c.format;
}

// The 12-hour clock shows hour 0 as 12 am and hour 12 as 12 pm; DateTimeToStr also drops a time
// part of only 500 ms, as it does midnight.
TEST_F(FormatDateTimeTest, MidnightAndNoonOnTheTwelveHourClock) {
    const rtl::TDateTime day = rtl::EncodeDate(2026, 3, 5);
    EXPECT_EQ(rtl::FormatDateTime("h:nn am/pm", day + rtl::EncodeTime(0, 30, 0, 0)), "12:30 am");
    EXPECT_EQ(rtl::FormatDateTime("h:nn am/pm", day + rtl::EncodeTime(12, 0, 0, 0)), "12:00 pm");
    EXPECT_EQ(rtl::FormatDateTime("h:nn am/pm", day + rtl::EncodeTime(11, 59, 0, 0)), "11:59 am");
    EXPECT_EQ(rtl::DateTimeToStr(day), "3/5/2026");  // c leaves out a midnight time
    EXPECT_EQ(rtl::DateTimeToStr(day + rtl::EncodeTime(0, 0, 0, 500)), "3/5/2026");
    EXPECT_EQ(rtl::TimeToStr(day), "12:00:00 AM");
}

TEST_F(FormatDateTimeTest, SeparatorsNamesAndFormatsComeFromTheSettings) {
    // The steps build on one another: the separators set first still apply when DateToStr and
    // TimeToStr use the new formats, so "dd/mm/yyyy" comes out with '-' and "hh:nn:ss" with '.'.
    rtl::TFormatSettings& settings = rtl::FormatSettings();
    settings.DateSeparator = '-';
    settings.TimeSeparator = '.';
    EXPECT_EQ(rtl::FormatDateTime("mm/dd/yyyy hh:nn", value), "03-05-2026 14.07");
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(rtl::DateToStr(value), "05-03-2026");
    EXPECT_EQ(rtl::TimeToStr(value), "14.07.09");
    // The name tables are indexed from zero: [2] is March, and ShortDayNames starts at Sunday, so
    // [4] is Thursday.
    settings.LongMonthNames[2] = "Mars";
    settings.ShortDayNames[4] = "jeu";
    EXPECT_EQ(rtl::FormatDateTime("ddd d mmmm", value), "jeu 5 Mars");
    settings.TimeAMString = "vorm.";
    settings.TimePMString = "nachm.";
    // ampm writes the settings' PM string whole, whatever its length.
    EXPECT_EQ(rtl::FormatDateTime("h ampm", value), "2 nachm.");
    // A settings format naming itself stops after one level instead of recursing.
    settings.ShortDateFormat = "ddddd";
    EXPECT_EQ(rtl::DateToStr(value), "");
}

TEST_F(FormatDateTimeTest, DatesBeforeTheEpochAndAtTheEnds) {
    // Days count from 1899-12-30, the whole part truncated toward zero and the fraction's size
    // giving the time: -1.25 is the 29th at 06:00, -0.75 the 30th at 18:00.
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn", -0.75), "1899-12-30 18:00");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", rtl::EncodeDate(1, 1, 1)), "0001-01-01");
    // 2958465 days after the epoch is 9999-12-31; the .5 adds noon.
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn", 2958465.5), "9999-12-31 12:00");
    EXPECT_EQ(rtl::DateToStr(0), "12/30/1899");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", 1e300), "0000-00-00");  // no such day
}

}  // namespace
