// The report program's code tables and time utilities: exception codes, weeks, minutes and time texts,
// pay periods of every type around their boundaries, and profile labels.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "reports/core/ExceptionCodes.h"
#include "reports/core/TCUtils.h"

namespace reports {
namespace {

using rtl::EncodeDate;

std::string Day(rtl::TDateTime date) { return rtl::FormatDateTime("yyyy-mm-dd", date); }

TEST(ExceptionCodesTest, ThirtyCodesWithTheirDescriptionsAndNothingOutside) {
    EXPECT_EQ(ExceptionCode(1), "ABS");
    EXPECT_EQ(ExceptionDescription(4), "Prepaid at Previous Pay Period");
    EXPECT_EQ(ExceptionCode(18), "LL");
    EXPECT_EQ(ExceptionCode(30), "PB");
    EXPECT_EQ(ExceptionDescription(30), "Miscellaneous Brek");
    for (int index : {0, 31, -1}) {
        EXPECT_EQ(ExceptionCode(index), "");
        EXPECT_EQ(ExceptionDescription(index), "");
    }
    for (int index = 1; index <= kExceptionCount; ++index) EXPECT_EQ(ExceptionIndex(ExceptionCode(index)), index);
    EXPECT_EQ(ExceptionIndex("ll"), 0);
    EXPECT_EQ(AuditCategoryText(acHours), "Hours Adjustment");
    EXPECT_EQ(AuditDataCodeText(adPunch), "Punch");
    EXPECT_EQ(AuditDataCodeText(adZoneCode), "Zone code");
}

TEST(WeekTest, StartAndEndForEachStartDay) {
    struct Case {
        int startDay;
        rtl::TDateTime date;
        const char* start;
    };
    const rtl::TDateTime sunday = EncodeDate(2026, 6, 7), wednesday = EncodeDate(2026, 6, 3);
    const Case cases[] = {
        {0, sunday, "2026-06-07"},                                   // the Sunday itself
        {1, sunday, "2026-06-01"},                                   // the Monday six days before
        {1, wednesday, "2026-06-01"}, {3, wednesday, "2026-06-03"},  // the start day itself
        {4, wednesday, "2026-05-28"}, {6, sunday, "2026-06-06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startDay) + " " + Day(c.date));
        EXPECT_EQ(Day(WeekStart(c.startDay, c.date)), c.start);
        EXPECT_EQ(WeekEnd(c.startDay, c.date), WeekStart(c.startDay, c.date) + 6);
    }
}

TEST(TimeTextTest, MinutesToTimeAndTimeToTextUnderBothTimeFormats) {
    struct Case {
        int minutes;
        const char* ampm;
        const char* plain;
    };
    const Case cases[] = {
        {0, "12:00a", "00:00"},  // no time: -1, shown as midnight
        {-5, "12:00a", "00:00"},   {59, "12:59a", "00:59"},   {750, "12:30p", "12:30"},
        {1305, "09:45p", "21:45"}, {1440, "12:00a", "00:00"}, {1500, "01:00a", "01:00"},
    };
    EXPECT_EQ(MinutesToTime(0), -1);
    EXPECT_EQ(MinutesToTime(-5), -1);
    EXPECT_EQ(MinutesToTime(1440), 0);
    const rtl::TFormatSettings saved = rtl::FormatSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        rtl::FormatSettings().ShortTimeFormat = "h:nn AMPM";
        EXPECT_EQ(TimeToText(MinutesToTime(c.minutes)), c.ampm);
        rtl::FormatSettings().ShortTimeFormat = "HH:nn";
        EXPECT_EQ(TimeToText(MinutesToTime(c.minutes)), c.plain);
    }
    rtl::FormatSettings() = saved;
}

TEST(StripOwnerSuffixTest, LabelsAndOtherTexts) {
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"Payroll [JSMITH]", "Payroll"},
        {"  Weekly  hours  ", "  Weekly  hours  "},  // no brackets: unchanged, blanks kept
        {"A ] B [ C ", "A ] B [ C"},                 // "]" before "[": only the outer blanks go
        {"Only [open", "Only [open"},
        {"Daily [ADMIN] copy", "Daily  copy"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripOwnerSuffix(c.text), c.name) << c.text;
}

TEST(PayPeriodRangeTest, EveryTypeAndOffsetAroundItsBoundaries) {
    struct Case {
        rtl::TDateTime today;
        int type;
        int offset;
        rtl::TDateTime anchor;
        const char* first;
        const char* last;
    };
    const rtl::TDateTime jun3 = EncodeDate(2026, 6, 3);
    const rtl::TDateTime sundayAnchor = EncodeDate(2026, 1, 4);
    const rtl::TDateTime anchor5 = EncodeDate(2026, 1, 5), anchor20 = EncodeDate(2025, 11, 20);
    const rtl::TDateTime anchor10 = EncodeDate(2026, 2, 10), anchor31 = EncodeDate(2026, 1, 31);
    const Case cases[] = {
        {jun3, ppWeekly, 0, sundayAnchor, "2026-05-31", "2026-06-06"},
        {jun3, ppWeekly, -1, sundayAnchor, "2026-05-24", "2026-05-30"},
        {jun3, ppWeekly, -2, sundayAnchor, "2026-05-17", "2026-05-23"},
        {jun3, ppWeekly, 1, sundayAnchor, "2026-06-07", "2026-06-13"},
        // An anchor after today still gives the period that holds today.
        {jun3, ppWeekly, 0, EncodeDate(2026, 6, 7), "2026-05-31", "2026-06-06"},
        {jun3, ppBiWeekly, 0, sundayAnchor, "2026-05-24", "2026-06-06"},
        {jun3, ppBiWeekly, -1, sundayAnchor, "2026-05-10", "2026-05-23"},
        {jun3, ppBiWeekly, 0, EncodeDate(2026, 12, 27), "2026-05-31", "2026-06-13"},
        // Semi-monthly, boundaries 5 and 20 (from an anchor on either): before, between and after them.
        {jun3, ppSemiMonthly, 0, anchor5, "2026-05-20", "2026-06-03"},
        {jun3, ppSemiMonthly, -1, anchor5, "2026-05-05", "2026-05-19"},
        {jun3, ppSemiMonthly, 0, anchor20, "2026-05-20", "2026-06-03"},
        {EncodeDate(2026, 6, 10), ppSemiMonthly, 0, anchor5, "2026-06-05", "2026-06-10"},
        {EncodeDate(2026, 6, 10), ppSemiMonthly, -1, anchor5, "2026-05-20", "2026-06-04"},
        {EncodeDate(2026, 6, 25), ppSemiMonthly, 0, anchor5, "2026-06-20", "2026-06-25"},
        {EncodeDate(2026, 6, 25), ppSemiMonthly, -1, anchor5, "2026-06-05", "2026-06-19"},
        {EncodeDate(2027, 1, 3), ppSemiMonthly, 0, anchor5, "2026-12-20", "2027-01-03"},
        {EncodeDate(2027, 1, 3), ppSemiMonthly, -1, anchor5, "2026-12-05", "2026-12-19"},
        // Monthly.
        {jun3, ppMonthly, 0, anchor10, "2026-05-10", "2026-06-03"},
        {jun3, ppMonthly, -1, anchor10, "2026-04-10", "2026-05-09"},
        {EncodeDate(2026, 6, 15), ppMonthly, 0, anchor10, "2026-06-10", "2026-06-15"},
        {EncodeDate(2026, 6, 15), ppMonthly, -1, anchor10, "2026-05-10", "2026-06-09"},
        // Anchor day 31 limited to each month's length.
        {EncodeDate(2027, 3, 15), ppMonthly, -1, anchor31, "2027-01-31", "2027-02-27"},
        {EncodeDate(2027, 3, 15), ppMonthly, 0, anchor31, "2027-02-28", "2027-03-15"},
        {EncodeDate(2027, 1, 15), ppMonthly, -1, anchor31, "2026-11-30", "2026-12-30"},
        // Offsets the halves and months do not know, and unknown types: today to today.
        {jun3, ppSemiMonthly, -2, anchor5, "2026-06-03", "2026-06-03"},
        {jun3, ppMonthly, 1, anchor10, "2026-06-03", "2026-06-03"},
        {jun3, 4, 0, anchor10, "2026-06-03", "2026-06-03"},
        {jun3, -1, -1, anchor10, "2026-06-03", "2026-06-03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("today " + Day(c.today) + " type " + std::to_string(c.type) + " offset " +
                     std::to_string(c.offset) + " anchor " + Day(c.anchor));
        rtl::ManualClock clock{c.today + rtl::EncodeTime(15, 30, 0, 0)};
        rtl::ClockOverride useClock{clock};
        rtl::TDateTime first = 0, last = 0;
        PayPeriodRange(c.type, c.offset, first, last, c.anchor);
        EXPECT_EQ(Day(first), c.first);
        EXPECT_EQ(Day(last), c.last);
        EXPECT_EQ(first, static_cast<int>(first)) << "dates without a time";
    }
}

}  // namespace
}  // namespace reports
