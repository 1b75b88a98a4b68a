// What a date cell shows: the painter a day takes, its text lines and colour; the caption after a load;
// the column and colour settings of VM3370.INI.
#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/win/IniFile.h"
#include "schedule/Schedule.h"
#include "schedule/grid/DayCellText.h"
#include "schedule/grid/GridSettings.h"
#include "schedule/tests/ScheduleFixture.h"

namespace schedule {
namespace {

using scheduletest::ScheduleTest;

// Starts from TShiftRecord::Empty(), so every field not set here keeps the empty record's value.
// The defaults give a regular shift of 480 scheduled minutes in zone 1.
TShiftRecord Shift(int start, int end, const char* payCode = "REG", int schHour = 480, int zone = 1) {
    TShiftRecord shift = TShiftRecord::Empty();
    shift.StdStartTime = start;
    shift.StdEndTime = end;
    shift.PayCode = payCode;
    shift.SchHour = schHour;
    shift.ZoneDifNo = zone;
    return shift;
}

// Negative minutes show as 00:00. Hours neither wrap at 24 nor stop at two digits: 930 is 15 h 30
// min, "15:30", and 6000 is 100 h, "100:00".
TEST(FormatMinutesTest, HoursAndMinutesOfTwoDigitsAtLeast) {
    const std::pair<int, const char*> cases[] = {{-1, "00:00"},  {-600, "00:00"}, {0, "00:00"},    {5, "00:05"},
                                                 {420, "07:00"}, {930, "15:30"},  {1439, "23:59"}, {6000, "100:00"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(text, FormatMinutes(minutes)) << minutes;
}

TEST(ShiftLinesTest, TimesOverCodeAndScheduledHours) {
    const TShiftRecord shift = Shift(420, 930, "REG", 480);
    EXPECT_EQ("07:00 - 15:30", ShiftTimesLine(shift));
    // The code line pads the pay code so that the hours begin in the same column: "REG" plus five
    // blanks and "V" plus seven blanks both make 13 characters. SchHour 480 shows as 08:00.
    EXPECT_EQ("REG     08:00", ShiftCodeLine(shift));
    EXPECT_EQ("V       04:00", ShiftCodeLine(Shift(0, 240, "V", 240)));
    TPayCodeEntry entry;
    entry.PayCode = "VAC";
    entry.PayHour = 240;
    // Time-off and holiday lines use a narrower field than the shift code line: 11 characters in
    // all, the code padded to six.
    EXPECT_EQ("VAC   04:00", TimeOffLine(entry));
    THolidayRecord holiday;
    holiday.PayCode = "H";
    holiday.PayHours = 480;
    EXPECT_EQ("H     08:00", HolidayLine(holiday));
}

// A profile name wins over the dates, and dates equal at both ends leave the program name alone.
// Read-only appends " READ ONLY" to either form. The caption spells out the months, while the
// heading below follows the short date format set here.
TEST(GridCaptionTest, ProfileNameElseTheDatesElseTheProgramName) {
    rtl::FormatSettings().ShortDateFormat = "mm/dd/yyyy";
    const rtl::TDateTime start = rtl::EncodeDate(2026, 12, 6);
    const rtl::TDateTime end = rtl::EncodeDate(2027, 1, 5);
    EXPECT_EQ("HorSchedule - Production", GridCaption("Production", start, end, false));
    EXPECT_EQ("HorSchedule - December 06, 2026 to January 05, 2027", GridCaption("", start, end, false));
    EXPECT_EQ("HorSchedule", GridCaption("", start, start, false));
    EXPECT_EQ("HorSchedule READ ONLY", GridCaption("", start, start, true));
    EXPECT_EQ("HorSchedule - Production READ ONLY", GridCaption("Production", start, end, true));
    EXPECT_EQ("Sun  12/06/2026", DateHeading(start));
}

// Each test gets pay class WK with holiday 1 on kHoliday (HOL, 480) and employee E1 in that class,
// so E1's day on kHoliday finds a holiday through the pay class.
class DayCellTest : public ScheduleTest {
protected:
    const int kHoliday = ScheduleTest::Day(2026, 12, 25);
    // The day before the holiday, with no holiday of its own.
    const int kDay = ScheduleTest::Day(2026, 12, 24);

    void SetUp() override {
        Table("PAY_CLASS").Text("PayClass", "WK").Text("PayAbrvate", "WK");
        Table("PAY_CLASS").Day("Holiday1", kHoliday).Text("HolPayCode1", "HOL").Integer("HolPayHour1", 480).Post();
        Table("EMP_MASTER").Text("EmpNo", "E1").Text("PayClass", "WK").Post();
        OpenData();
    }

    // Loads E1's day through the data module, so SetUp must have run OpenData first. Shifts go to
    // slots 0 and 1 in the order given, and entries are appended.
    static TSchedule MakeDay(int date, std::vector<TShiftRecord> shifts, std::vector<TPayCodeEntry> entries = {}) {
        TSchedule day = TSchedule::CreateLoaded("E1", date);
        for (size_t s = 0; s < shifts.size(); ++s) day.SetShift(shifts[s], static_cast<int>(s));
        for (const TPayCodeEntry& entry : entries) day.AddEntry(entry);
        return day;
    }
};

TEST_F(DayCellTest, PainterAndColourOfEachKindOfDay) {
    TPayCodeEntry vac;
    vac.PayCode = "VAC";
    vac.PayHour = 480;
    const TShiftRecord none = TShiftRecord::Empty();
    TShiftRecord startOnly = none;
    startOnly.StdStartTime = 420;
    // The colours are in the order Regular, Holiday, Time Off, Multiple, the same order the INI
    // test below reads back.
    const TScheduleColors colors{0x0000FF, 0x00FF00, 0xFF0000, 0x800080};
    struct Case {
        const char* name;
        TSchedule day;
        TDayCellKind kind;
        int color;  // neither active nor selected
    };
    // A holiday decides the kind before an entry, and an entry before shifts. A second kind of
    // schedule on the day changes only the colour, to Multiple. Shift two alone still paints as
    // two shifts. A shift of -1 to -1 is an open schedule only with a nonzero zone, and a start
    // without an end paints as empty.
    const Case cases[] = {
        {"holiday", MakeDay(kHoliday, {}), TDayCellKind::Holiday, colors.HolidayColor},
        {"holiday and shift", MakeDay(kHoliday, {Shift(420, 930)}), TDayCellKind::Holiday, colors.MultipleColor},
        {"entry", MakeDay(kDay, {}, {vac}), TDayCellKind::TimeOff, colors.TimeOffColor},
        {"entry and shift", MakeDay(kDay, {Shift(420, 930)}, {vac}), TDayCellKind::TimeOff, colors.MultipleColor},
        {"two shifts", MakeDay(kDay, {Shift(360, 600), Shift(900, 1140)}), TDayCellKind::TwoShifts,
         colors.RegularColor},
        {"shift two only", MakeDay(kDay, {none, Shift(900, 1140)}), TDayCellKind::TwoShifts, colors.RegularColor},
        {"one shift", MakeDay(kDay, {Shift(420, 930)}), TDayCellKind::OneShift, colors.RegularColor},
        {"open schedule", MakeDay(kDay, {Shift(-1, -1, "OFF", 0, 2)}), TDayCellKind::OpenSchedule, colors.RegularColor},
        {"open without zone", MakeDay(kDay, {Shift(-1, -1, "OFF", 0, 0)}), TDayCellKind::Empty, colors.RegularColor},
        {"start without end", MakeDay(kDay, {startOnly}), TDayCellKind::Empty, colors.RegularColor},
        {"nothing", MakeDay(kDay, {}), TDayCellKind::Empty, colors.RegularColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, DayCellKind(c.day));
        EXPECT_EQ(c.color, DayTextColor(c.day, c.kind, false, false, colors));
        // The active cell is always white; a selected one too unless the day holds several schedules.
        EXPECT_EQ(0xFFFFFF, DayTextColor(c.day, c.kind, true, true, colors));
        // Selected but not active: a multiple day keeps its Multiple colour, and every other day
        // turns white.
        EXPECT_EQ(c.day.IsMultiple() ? colors.MultipleColor : 0xFFFFFF,
                  DayTextColor(c.day, c.kind, false, true, colors));
    }
}

// RootTest gives each test its own root, so VM3370.INI exists only when a test writes it.
class GridSettingsTest : public testsupport::RootTest {};

TEST_F(GridSettingsTest, WithoutTheFileEveryColumnIsHiddenButTheFirstAndEveryColourIsBlack) {
    const auto hidden = ReadHiddenColumns();
    EXPECT_FALSE(hidden[0]);
    for (int col = 1; col < kDescriptiveColumns; ++col) EXPECT_TRUE(hidden[col]) << col;
    // Without the file every colour is 0, the value of a default-constructed TScheduleColors.
    EXPECT_EQ(TScheduleColors{}, ReadColors());
    EXPECT_EQ("D:\\apps\\horalis\\VM5560.EXE", ReadRecalculationProgram());
}

TEST_F(GridSettingsTest, ColumnsAndColoursReadBackAsWrittenUnderTheExistingKeys) {
    // Under ColumnsToDisplay the value is the hidden flag: ShortName=0 shows column 1, and writing
    // hidden[1] = true later stores "1". The colour keys are decimal RGB values.
    root.WriteFile("drive_c/WINDOWS/VM3370.INI",
                   "[ColumnsToDisplay]\nShortName=0\nCostCetner=0\nUDF10=0\nPayClass=1\n"
                   "[Colors]\nRegular=255\nHoliday=65280\nScheduled Time Off=16711680\nMultiple Schedules=8388736\n");
    auto hidden = ReadHiddenColumns();
    EXPECT_FALSE(hidden[1]);
    EXPECT_TRUE(hidden[2]);
    EXPECT_FALSE(hidden[3]);
    EXPECT_TRUE(hidden[4]);
    EXPECT_FALSE(hidden[15]);
    EXPECT_EQ((TScheduleColors{255, 65280, 16711680, 8388736}), ReadColors());

    hidden[4] = false;
    hidden[1] = true;
    // Writes every column, not only the changed ones. Department and UDF1 were absent from the
    // file and are written as well. UDF1 keeps the default hidden value.
    WriteHiddenColumns(hidden);
    // Reads the same file that WriteHiddenColumns wrote, so the values are checked as stored text
    // and not through ReadHiddenColumns.
    const win::TIniFile ini("VM3370.INI");
    EXPECT_EQ("0", ini.ReadString("ColumnsToDisplay", "Department", ""));
    EXPECT_EQ("1", ini.ReadString("ColumnsToDisplay", "ShortName", ""));
    EXPECT_EQ("1", ini.ReadString("ColumnsToDisplay", "UDF1", ""));
    EXPECT_EQ(hidden, ReadHiddenColumns());
}

}  // namespace
}  // namespace schedule
