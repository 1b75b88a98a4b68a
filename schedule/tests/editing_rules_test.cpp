// The editing rules without widgets: the time texts of both families, the balance in minutes and its
// lookup in ACCRUAL_DETAIL, the Modify rule of pay-code entries, template names, and the cleared, cut and
// template shifts of the grid's commands.
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "schedule/dialogs/AccrualBalance.h"
#include "schedule/dialogs/DayCommands.h"
#include "schedule/dialogs/PayCodeEntries.h"
#include "schedule/dialogs/TemplateRows.h"
#include "schedule/dialogs/TimeText.h"
#include "schedule/tests/EditingFixture.h"

namespace {

using namespace schedule;
using scheduletest::EditingTest;

// Checks the editing rules that the schedule dialogs and grid commands use, without opening any
// window: parsing and formatting time texts, turning balances into minutes and looking them up,
// replacing a pay-code entry, finding template rows, and the shift records that clearing, cutting,
// deleting and applying a template produce. Most cases work on plain values. The two EditingTest
// cases write rows through the fixture and call OpenData before reading them back.
TEST(TimeTextTest, MaskToMinutesReadsDisplayedTimes) {
    struct Case {
        const char* text;
        int minutes;
    };
    // Leading blanks are allowed in each half.
    const Case cases[] = {{"", -1},       {"  :  ", -1},  {"08:30", 510},  {"00:00", 0},   {"10:75", 675},
                          {" 8:05", 485}, {"08: 3", 483}, {"23:59", 1439}, {"99:99", 6039}};
    // Hours and minutes are read separately and minutes above 59 are kept as given, so "10:75"
    // gives 10*60+75 = 675 and "99:99" gives 6039. An empty or all-blank field gives -1 instead of
    // an error.
    for (const Case& c : cases) EXPECT_EQ(MaskToMinutes(c.text), c.minutes) << c.text;
}

TEST(TimeTextTest, AHalfFilledTimeIsAConversionError) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {{"1 :30", "'1 ' is not a valid integer value"},
                          {"  :30", "'  ' is not a valid integer value"},
                          {"08:  ", "'  ' is not a valid integer value"},
                          {"08:3 ", "'3 ' is not a valid integer value"}};
    // A blank half, or a digit followed by a blank, throws EConvertError. The message quotes that
    // half as it was read, trailing blank included. Reaching ADD_FAILURE means nothing was thrown.
    for (const Case& c : cases) {
        try {
            MaskToMinutes(c.text);
            ADD_FAILURE() << c.text << " converted";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
    // The hours field of the pay-code dialog leaves blanks to its caller: both blank halves fail there too.
    EXPECT_THROW(MaskToHours("  :  "), rtl::EConvertError);
    // Unlike MaskToMinutes, MaskToHours throws on "  :  ". A full time converts the same way:
    // 8*60+30 = 510.
    EXPECT_EQ(MaskToHours("08:30"), 510);
}

TEST(TimeTextTest, MinutesToTheFieldsAndLists) {
    // The mask form has no colon and pads to four digits, so 5 minutes gives "0005". For -1, the
    // value meaning no time, both the mask and the list form are empty.
    EXPECT_EQ(MinutesToMask(510), "0830");
    EXPECT_EQ(MinutesToMask(5), "0005");
    EXPECT_EQ(MinutesToMask(-1), "");
    EXPECT_EQ(MinutesToText(1439), "23:59");
    EXPECT_EQ(MinutesToText(-1), "");
    EXPECT_EQ(HoursToMask(2400), "4000");
    EXPECT_EQ(FormatTemplateTime(0), "00:00");
    // HoursToMask keeps hours above 23 (2400 minutes are 40 hours, "4000"). FormatTemplateTime
    // shows -1 as midnight instead of blank, and 425 as 7*60+5.
    EXPECT_EQ(FormatTemplateTime(-1), "00:00");
    EXPECT_EQ(FormatTemplateTime(425), "07:05");
    EXPECT_EQ(PadTwoDigits("7"), "07");
    EXPECT_EQ(ZeroPad2("123"), "123");
}

TEST(BalanceTest, HoursBecomeWholeMinutesTowardsZero) {
    // 8.499 hours are 509.94 minutes and drop to 509, not 510.
    EXPECT_EQ(BalanceMinutes(8.5), 510);
    EXPECT_EQ(BalanceMinutes(8.499), 509);
    EXPECT_EQ(BalanceMinutes(1.15), 69);  // 1.15 * 60 is 68.99999999999999 in binary
    EXPECT_EQ(BalanceMinutes(-2.25), -135);
    EXPECT_EQ(BalanceMinutes(0), 0);
}

TEST_F(EditingTest, TheBalanceRowOfTheEmployeeAndPayCodeCounts) {
    // Balances are written as hour texts per employee and pay code. 2.5 hours for 1001/VAC read
    // back as 150 minutes and 3 hours for 1001/SIC as 180, so the lookup matches on both keys.
    WriteCodes();
    WriteBalance("1000", "VAC", "40");
    WriteBalance("1001", "SIC", "3");
    WriteBalance("1001", "VAC", "2.5");
    WriteBalance("1002", "VAC", "1");
    OpenData();
    int minutes = 0;
    ASSERT_TRUE(FindAccrualBalance("1001", "VAC", minutes));
    EXPECT_EQ(minutes, 150);
    ASSERT_TRUE(FindAccrualBalance("1001", "SIC", minutes));
    EXPECT_EQ(minutes, 180);
    EXPECT_FALSE(FindAccrualBalance("1001", "OT", minutes));
    // An employee number that is only a prefix of 1000 finds nothing, and so does a pay code the
    // employee lacks.
    EXPECT_FALSE(FindAccrualBalance("100", "VAC", minutes));
}

TEST(PayCodeEntriesTest, ModifyReplacesTheEntryOfThePayCodeAtTheEnd) {
    TSchedule day("1001", 45000);
    day.AddEntry({"VAC", 1, 240, 0, 45000});
    day.AddEntry({"SIC", 1, 60, 0, 45000});
    day.ClearModified();
    // The pay-code check trims blanks but keeps case, so " VAC " matches and "vac" does not.
    EXPECT_TRUE(DayHasPayCode(day, " VAC "));
    EXPECT_FALSE(DayHasPayCode(day, "vac"));

    EXPECT_FALSE(ReplacePayCodeEntry(day, {"OT", 1, 60, 0, 45000}));
    EXPECT_FALSE(day.Modified());
    // The VAC entry leaves its place and the new one is appended after SIC. Every field comes from
    // the argument, including the trailing blank in its pay code.
    EXPECT_TRUE(ReplacePayCodeEntry(day, {"VAC ", 3, 480, 1, 45010}));
    ASSERT_EQ(day.EntryCount(), 2);
    TPayCodeEntry entry;
    day.GetEntry(entry, 0);
    EXPECT_EQ(entry.PayCode.Str(), "SIC");
    day.GetEntry(entry, 1);
    EXPECT_EQ(entry, (TPayCodeEntry{"VAC ", 3, 480, 1, 45010}));
    EXPECT_TRUE(day.Modified());
}

TEST_F(EditingTest, ATemplateNameFindsTheRowItWouldBeStoredAs) {
    Table("SCH_TEMPLATE").Integer("TempNo", 1).Text("Abbrev", "DAYSHIFT-L").Text("PayCode", "REG").Post();
    Table("SCH_TEMPLATE").Integer("TempNo", 4).Text("Abbrev", "NIGHT").Text("PayCode", "REG").Post();
    OpenData();
    db::TtbTable table;
    BindTemplateTable(table);
    table.Open();
    // The long name finds row 1 because its first ten characters equal that row's abbreviation.
    // Otherwise the match is exact and case-sensitive, so "night" and the shorter "DAYSHIFT" fail.
    EXPECT_TRUE(LocateTemplateByName(table, "DAYSHIFT-LONG"));
    EXPECT_EQ(table.FieldByName("TempNo")->AsInteger(), 1);
    EXPECT_TRUE(LocateTemplateByName(table, "NIGHT"));
    EXPECT_FALSE(LocateTemplateByName(table, "night"));
    EXPECT_FALSE(LocateTemplateByName(table, "DAYSHIFT"));
    EXPECT_TRUE(LocateTemplate(table, 4));
    EXPECT_FALSE(LocateTemplate(table, 2));  // positioned at 4, which is not 2
    EXPECT_FALSE(LocateTemplate(table, 5));
    table.Close();
}

TEST(DayCommandsTest, ClearedAndCutShiftsKeepWhatTheSaveNeeds) {
    TShiftRecord shift = TShiftRecord::Empty();
    shift.EmpNo = "1001";
    shift.SchDate = 45000;
    shift.ShiftMode = 1;
    shift.PeriodNo = 2;
    shift.CostCenter = "100";
    shift.Department = "ASSY";
    shift.JobClass = "WELD";
    shift.LockInSchedule = "DAY SHIFT";
    shift.PayCode = "REG";
    shift.ZoneDifNo = 1;
    shift.StdStartTime = 420;
    shift.StdEndTime = 930;
    shift.BreakNo = 1;
    shift.BreakStart4 = 5;
    shift.SchHour = 510;

    // A cleared shift keeps its key, period, cost center, department, job class and lock-in
    // schedule. It drops the pay code, sets zone, modes, times, break number and hours to -1, and
    // zeroes the fourth break.
    const TShiftRecord cleared = ClearedShift(shift);
    TShiftRecord expected = shift;
    expected.PayCode = "";
    expected.ZoneDifNo = expected.StdStartMode = expected.StdStartTime = expected.StdEndMode = -1;
    expected.StdEndTime = expected.BreakNo = expected.SchHour = -1;
    expected.BreakStart4 = expected.BreakEnd4 = 0;
    EXPECT_EQ(cleared, expected);

    // A cut shift keeps only employee and date, with both standard times at -1. Every other field
    // is as in a default-built record.
    TShiftRecord cut;
    cut.EmpNo = "1001";
    cut.SchDate = 45000;
    cut.StdStartTime = cut.StdEndTime = -1;
    EXPECT_EQ(CutShift(shift), cut);

    TSchedule day("1001", 45000);
    day.SetShift(shift, 0);
    day.AddEntry({"VAC", 1, 240, 0, 45000});
    day.ClearModified();
    // Deleting shift two also drops every pay-code entry and sets the modified flag. Shift one
    // stays identical to the record set before.
    DeleteShifts(day, TShiftsToDelete::Two);
    EXPECT_EQ(day.EntryCount(), 0);
    EXPECT_TRUE(day.Modified());
    TShiftRecord kept;
    day.GetShift(kept, 0);
    EXPECT_EQ(kept, shift);

    // A selected day's shifts get the day's key before they are cleared.
    TSchedule unsaved("1002", 45001);
    ClearDay(unsaved);
    unsaved.GetShift(kept, 1);
    EXPECT_EQ(kept.EmpNo.Str(), "1002");
    EXPECT_EQ(kept.SchDate, 45001);
    EXPECT_TRUE(kept.PayCode.Empty());
}

TEST(DayCommandsTest, ATemplateDayHasTheTemplateShiftAndAClearedSecondShift) {
    TShiftRecord shift;
    shift.PayCode = "REG";
    shift.ZoneDifNo = 1;
    shift.CostCenter = "200";
    shift.StdStartTime = 480;
    shift.StdEndTime = 960;
    shift.LockInSchedule = "DAY SHIFT";
    // TemplateDay puts the template in shift one without its lock-in schedule and without an
    // employee number. Shift two is a cleared copy that still carries the template's cost center.
    const TSchedule day = TemplateDay("1001", 45000, shift);
    TShiftRecord one, two;
    day.GetShift(one, 0);
    day.GetShift(two, 1);
    EXPECT_EQ(one.PayCode.Str(), "REG");
    EXPECT_TRUE(one.LockInSchedule.Empty());
    EXPECT_TRUE(one.EmpNo.Empty());
    EXPECT_TRUE(two.PayCode.Empty());
    EXPECT_EQ(two.CostCenter.Str(), "200");
    EXPECT_EQ(two.StdStartTime, -1);
    EXPECT_EQ(day.EntryCount(), 0);
    EXPECT_TRUE(day.PayClass().empty());
}

}  // namespace
