// Loading the grid's days and writing the changed ones back: which rows of SCH_INDIVIDUAL, SCH_ADVANCE and
// DLY_CALCPOINT a save leaves, for each kind of change, and that nothing is written when nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/TtbTable.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/Paths.h"
#include "schedule/Schedule.h"
#include "schedule/grid/DaySet.h"
#include "schedule/grid/ScheduleLoader.h"
#include "schedule/grid/ScheduleSaver.h"
#include "schedule/tests/ScheduleFixture.h"

namespace schedule {
namespace {

using Lines = std::vector<std::string>;

Lines Dump(const char* tableName, const std::vector<const char*>& fields) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName(tableName);
    table.Open();
    Lines lines;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string line;
        for (const char* field : fields) line += (line.empty() ? "" : " ") + table.FieldByName(field)->AsString();
        lines.push_back(line);
    }
    return lines;
}

Lines Shifts() {
    return Dump("SCH_INDIVIDUAL",
                {"EmpNo", "SchDate", "ShiftMode", "PayCode", "ZoneDifNo", "StdStartTime", "StdEndTime"});
}
Lines Advances() { return Dump("SCH_ADVANCE", {"EmpNo", "AdvDate", "PayCode", "PayHour"}); }
Lines Points() { return Dump("DLY_CALCPOINT", {"EmpNo", "CalcDate", "ShiftMode"}); }

class LoadSaveTest : public scheduletest::ScheduleTest {
protected:
    // Three consecutive days starting at d1; the range tests load d1..d3 and put rows just outside
    // it to check they are left out.
    const int d1 = Day(2026, 12, 7);
    const int d2 = d1 + 1;
    const int d3 = d1 + 2;

    // SchHour is stored as end minus start, so a 420..900 shift gets 480; both modes are fixed at
    // 1 and ZoneDifNo at 1.
    void StoreShift(const char* empNo, int date, int mode, int start, int end, const char* payCode = "REG") {
        Table("SCH_INDIVIDUAL")
            .Text("EmpNo", empNo)
            .Day("SchDate", date)
            .Integer("ShiftMode", mode)
            .Text("PayCode", payCode)
            .Integer("ZoneDifNo", 1)
            .Integer("StdStartMode", 1)
            .Integer("StdStartTime", start)
            .Integer("StdEndMode", 1)
            .Integer("StdEndTime", end)
            .Integer("SchHour", end - start)
            .Post();
    }
    void StoreAdvance(const char* empNo, int date, const char* payCode, int hours) {
        Table("SCH_ADVANCE")
            .Text("EmpNo", empNo)
            .Day("AdvDate", date)
            .Text("PayCode", payCode)
            .Integer("PayHour", hours)
            .Post();
    }
    // Expected lines are built with DateToStr, so the test relies on it matching what AsString
    // gives for the date fields in Dump.
    std::string Date(int day) const { return rtl::DateToStr(day); }
};

// Three employees over d1..d1+6 give 3 × 7 = 21 days, and each of the 21 days fires AfterDay. E2
// and E3 have no stored rows and still get a day for each date.
TEST_F(LoadSaveTest, LoadsEachEmployeeDayOnceAndCancelTakesEffectBeforeTheNextEmployee) {
    StoreShift("E1", d1, 0, 420, 900);
    OpenData();
    TDaySet days;
    std::vector<int> employeesDone;
    int daysDone = 0;
    TLoadObserver observer;
    observer.AfterDay = [&] { ++daysDone; };
    observer.AfterEmployee = [&](int index) { employeesDone.push_back(index); };
    EXPECT_TRUE(LoadScheduleDays({"E1", "E2", "E3"}, d1, d1 + 6, days, observer));
    EXPECT_EQ(21, days.Count());
    EXPECT_EQ(21, daysDone);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), employeesDone);
    TShiftRecord shift;
    // The lookup uses "e1" and still finds E1's day with its 420 start, so Find matches the
    // employee number whatever the letter case.
    days.Find("e1", d1)->GetShift(shift, 0);
    EXPECT_EQ(420, shift.StdStartTime);
    EXPECT_FALSE(days.AnyDayChanged());

    // An employee listed twice: its days once, and the load finishes.
    days.Clear();
    // E1 listed twice still counts once: 2 distinct employees × 7 days = 14.
    EXPECT_TRUE(LoadScheduleDays({"E1", "E2", "E1"}, d1, d1 + 6, days));
    EXPECT_EQ(14, days.Count());

    // Cancel pressed while the first employee loads: seen before the second one starts.
    days.Clear();
    bool cancel = false;
    // The first AfterDay sets the flag, but Cancelled is only seen between employees. E1's 7 days
    // load, then the load returns false with nothing of E2 or E3.
    observer.AfterDay = [&] { cancel = true; };
    observer.Cancelled = [&] { return cancel; };
    EXPECT_FALSE(LoadScheduleDays({"E1", "E2", "E3"}, d1, d1 + 6, days, observer));
    EXPECT_EQ(7, days.Count());
}

// Each of the 3 × 3 days from the range load must equal the day loaded alone by CreateLoaded: pay
// class, both shifts, each entry and an unmodified state. Rows dated outside d1..d3 and the
// lower-case employee row must not leak in.
TEST_F(LoadSaveTest, TheRangeLoadGivesEveryDayWhatLoadingItOnItsOwnGives) {
    Table("EMP_MASTER").Text("EmpNo", "E1").Text("PayClass", "WK").Post();
    Table("EMP_MASTER").Text("EmpNo", "E2").Text("PayClass", "MO").Post();
    StoreShift("E1", d1 - 1, 0, 100, 200);  // before the range
    StoreShift("E1", d1, 0, 420, 900);
    StoreShift("E1", d1, 1, 960, 1200);
    StoreShift("E1", d2, 1, 960, 1200);     // shift two only
    StoreShift("E1", d3 + 1, 0, 100, 200);  // after the range
    StoreShift("E2", d2, 0, 300, 600, "OT");
    StoreShift("e1", d2, 0, 1, 2);  // another letter case is another employee
    StoreAdvance("E1", d1, "VAC", 120);
    StoreAdvance("E1", d1, "SIC", 60);
    StoreAdvance("E1", d3, "PER", 30);
    StoreAdvance("E1", d3 + 1, "VAC", 480);
    StoreAdvance("E2", d1 - 1, "VAC", 480);
    OpenData();
    TDaySet days;
    ASSERT_TRUE(LoadScheduleDays({"E1", "E2", "E3"}, d1, d3, days));
    // 3 employees × 3 dates; E3 has no rows and still gets its days.
    ASSERT_EQ(9, days.Count());
    for (const char* empNo : {"E1", "E2", "E3"}) {
        for (int date = d1; date <= d3; ++date) {
            SCOPED_TRACE(std::string(empNo) + " " + std::to_string(date - d1));
            const TSchedule alone = TSchedule::CreateLoaded(empNo, date);
            const TSchedule& loaded = *days.Find(empNo, date);
            EXPECT_EQ(alone.PayClass(), loaded.PayClass());
            for (int s = 0; s <= 1; ++s) {
                TShiftRecord a, b;
                alone.GetShift(a, s);
                loaded.GetShift(b, s);
                EXPECT_EQ(a, b) << s;
            }
            ASSERT_EQ(alone.EntryCount(), loaded.EntryCount());
            for (int i = 0; i < alone.EntryCount(); ++i) {
                TPayCodeEntry a, b;
                alone.GetEntry(a, i);
                loaded.GetEntry(b, i);
                EXPECT_EQ(a, b) << i;
            }
            EXPECT_FALSE(loaded.Modified());
        }
    }
    TShiftRecord shift;
    days.Find("E1", d1)->GetShift(shift, 0);
    EXPECT_EQ(420, shift.StdStartTime);
    // Both d1 advances (VAC and SIC) are entries of that day, while the VAC one after the range is
    // not.
    EXPECT_EQ(2, days.Find("E1", d1)->EntryCount());
}

// Four kinds of change are saved, and E1 d2 is never touched. SCH_INDIVIDUAL, SCH_ADVANCE and
// DLY_CALCPOINT are then compared line by line against what the save must leave.
TEST_F(LoadSaveTest, SaveWritesExactlyTheChangedDaysAndTheirMissingCalculationPoints) {
    StoreShift("E1", d1, 0, 420, 900);
    StoreShift("E1", d1, 1, 960, 1200);
    StoreAdvance("E1", d1, "VAC", 120);
    StoreShift("E1", d2, 0, 420, 900);  // never touched
    StoreShift("E1", d3, 0, 420, 900);  // block cut
    StoreAdvance("E1", d3, "SIC", 60);
    StoreShift("E2", d1, 0, 420, 900);
    Table("DLY_CALCPOINT").Text("EmpNo", "E2").Day("CalcDate", d1).Integer("ShiftMode", 1).Post();
    OpenData();
    TDaySet days;
    ASSERT_TRUE(LoadScheduleDays({"E1", "E2"}, d1, d3, days));

    // E1 d1: shift two deleted as the Delete command clears it.
    TSchedule& e1d1 = *days.Find("E1", d1);
    TShiftRecord cleared;
    e1d1.GetShift(cleared, 1);
    // An empty pay code with zone and both times at -1 is the cleared form; saving it removes E1's
    // mode-1 row for d1.
    cleared.PayCode = "";
    cleared.ZoneDifNo = cleared.StdStartTime = cleared.StdEndTime = -1;
    e1d1.SetShift(cleared, 1);
    // E2 d1: shift one moved; the employee-day has a calculation point already (shift two only).
    TSchedule& e2d1 = *days.Find("E2", d1);
    TShiftRecord moved;
    e2d1.GetShift(moved, 0);
    moved.StdStartTime = 480;
    e2d1.SetShift(moved, 0);
    // E2 d2: a shift without pay code but with a zone is stored.
    TSchedule& e2d2 = *days.Find("E2", d2);
    // The pay code stays empty but a zone is set. The row is still written and dumps as "0  2 600
    // 700", with a double space where the empty pay code sits.
    TShiftRecord zoneOnly = TShiftRecord::Empty();
    zoneOnly.EmpNo = "E2";
    zoneOnly.SchDate = d2;
    zoneOnly.ZoneDifNo = 2;
    zoneOnly.StdStartTime = 600;
    zoneOnly.StdEndTime = 700;
    e2d2.SetShift(zoneOnly, 0);
    // E1 d3: cut as part of a block: entries gone, cut shifts, only the removed mark.
    TSchedule& e1d3 = *days.Find("E1", d3);
    e1d3.ClearEntries();
    for (int s = 0; s <= 1; ++s) {
        TShiftRecord cut;
        cut.EmpNo = "E1";
        cut.SchDate = d3;
        cut.StdStartTime = cut.StdEndTime = -1;
        e1d3.SetShift(cut, s);
    }
    // Clearing the modified flag first leaves the removed mark as the only reason to save. The
    // save then drops E1's d3 shift and its SIC advance.
    e1d3.ClearModified();
    e1d3.SetRemoved(true);
    ASSERT_TRUE(days.AnyDayChanged());

    // Four days are written: E1 d1, E2 d1, E2 d2 and E1 d3.
    EXPECT_EQ(4, WriteChangedDays(days));
    // The check after this asserts that no day still carries a mark once ResetDayMarks has run.
    ResetDayMarks(days);
    EXPECT_FALSE(days.AnyDayChanged());

    const std::string t1 = Date(d1), t2 = Date(d2), t3 = Date(d3);
    EXPECT_EQ((Lines{"E1 " + t1 + " 0 REG 1 420 900", "E1 " + t2 + " 0 REG 1 420 900", "E2 " + t1 + " 0 REG 1 480 900",
                     "E2 " + t2 + " 0  2 600 700"}),
              Shifts());
    EXPECT_EQ((Lines{"E1 " + t1 + " VAC 120"}), Advances());
    // A written day with no calculation point gets one for mode 0 and one for mode 1, as E1 d1, E1
    // d3 and E2 d2 show. E2 d1 already had its mode-1 point and gets no mode-0 one.
    EXPECT_EQ((Lines{"E1 " + t1 + " 0", "E1 " + t1 + " 1", "E1 " + t3 + " 0", "E1 " + t3 + " 1", "E2 " + t1 + " 1",
                     "E2 " + t2 + " 0", "E2 " + t2 + " 1"}),
              Points());

    // The marks are gone, so a second save writes nothing.
    const Lines before = Shifts();
    // With every mark reset, the saver finds no day to write and the SCH_INDIVIDUAL rows stay as
    // they were.
    EXPECT_EQ(0, WriteChangedDays(days));
    EXPECT_EQ(before, Shifts());
}

// Compares the raw bytes of the three files behind the tables, so even a rewrite of identical rows
// would fail the test.
TEST_F(LoadSaveTest, SaveWithNothingChangedLeavesEveryFileAsItWas) {
    StoreShift("E1", d1, 0, 420, 900);
    StoreAdvance("E1", d1, "VAC", 120);
    OpenData();
    TDaySet days;
    ASSERT_TRUE(LoadScheduleDays({"E1"}, d1, d3, days));
    const auto read = [](const char* file) {
        // MapPath turns the Windows-style installation path into the host path of the file.
        // Reading it in binary keeps every byte for the comparison.
        std::ifstream in(win::MapPath(std::string("C:\\APPS\\HORALIS\\") + file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const char* const files[] = {"f_schidv.btr", "f_schadv.btr", "f_dclpnt.btr"};
    std::vector<std::string> before;
    for (const char* file : files) before.push_back(read(file));
    EXPECT_EQ(0, WriteChangedDays(days));
    // Each file is compared with its own copy read before the save, named in the failure message.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], read(files[i])) << files[i];
}

}  // namespace
}  // namespace schedule
