// The day model over a small installation: stored shifts and pay-code entries loaded per employee and
// day, the empty and key-only records, the marks, the holidays of the employee's pay class, the multiple-
// schedules test, copying days, and a range of days reloaded unchanged.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/rtl/DateTime.h"
#include "schedule/Holidays.h"
#include "schedule/Schedule.h"
#include "schedule/tests/ScheduleFixture.h"

namespace scheduletest {
namespace {

using schedule::EScheduleException;
using schedule::TPayCodeEntry;
using schedule::TSchedule;
using schedule::TShiftRecord;

// Day gives the integer date serial of rtl::EncodeDate, so the days around it are plain offsets
// such as kMonday + 1.
const int kMonday = ScheduleTest::Day(2026, 3, 2);

// Fails the test when the action returns normally. Only EScheduleException is caught and compared
// by message; any other exception leaves the helper.
void ExpectRaises(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const EScheduleException& e) {
        EXPECT_EQ(message, e.Message());
    }
}

class DayModelTest : public ScheduleTest {
protected:
    // The short name is set to the employee number, and the employee's pay class decides which
    // holidays a day finds.
    void Employee(const char* empNo, const char* payClass) {
        Table("EMP_MASTER").Text("EmpNo", empNo).Text("ShtName", empNo).Text("PayClass", payClass).Post();
    }
    // A shift row with every field distinct, so that a field read from the wrong column shows.
    void Shift(const char* empNo, int day, int shiftMode, int start, int end, int startMode = 1, int endMode = 1) {
        auto& t = Table("SCH_INDIVIDUAL");
        t.Text("EmpNo", empNo).Day("SchDate", day).Integer("ShiftMode", shiftMode).Integer("PeriodNo", 7);
        t.Text("CostCenter", "CC1").Text("Department", "DEPT1").Text("JobClass", "JOB1").Text("PayCode", "REG");
        t.Integer("ZoneDifNo", 2).Integer("StdStartMode", startMode).Integer("StdStartTime", start);
        t.Integer("StdEndMode", endMode).Integer("StdEndTime", end).Integer("BreakNo", 3);
        const char* times[] = {"LunchStart1", "LunchEnd1", "LunchStart2", "LunchEnd2", "BreakStart1", "BreakEnd1",
                               "BreakStart2", "BreakEnd2", "BreakStart3", "BreakEnd3", "BreakStart4", "BreakEnd4"};
        // The twelve lunch and break columns get 700 to 711 in the listed order, so LunchStart1 is
        // 700, BreakEnd1 705, BreakStart4 710 and BreakEnd4 711.
        for (int i = 0; i < 12; ++i) t.Integer(times[i], 700 + i);
        // SchHour is end minus start with no wrap over midnight: the night shift from 1320 to 360
        // stores -960, and the loader returns it as stored.
        t.Integer("SchHour", end - start).Text("LockInSchedule", "DAY LOCK").Post();
    }
    void Entry(const char* empNo, int day, const char* payCode, int hours) {
        // Each entry is in zone 1 with pay mode 2 and a pay date 14 days after the entry's date,
        // so every field differs from the defaults.
        Table("SCH_ADVANCE")
            .Text("EmpNo", empNo)
            .Day("AdvDate", day)
            .Text("PayCode", payCode)
            .Integer("ZoneCode", 1)
            .Integer("PayHour", hours)
            .Integer("PayMode", 2)
            .Day("PayDate", day + 14)
            .Post();
    }
    // A pay class whose holidays 1..n are given as (date, pay code, hours).
    void PayClass(const char* payClass, const std::vector<std::tuple<int, const char*, int>>& holidays) {
        auto& t = Table("PAY_CLASS");
        t.Text("PayClass", payClass).Text("PayAbrvate", payClass);
        for (size_t i = 0; i < holidays.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const auto& [date, payCode, hours] = holidays[i];
            // Holiday fields are numbered from 1, and every holiday is in zone 4, which the loaded
            // holiday record shows.
            t.Day("Holiday" + n, date).Text("HolPayCode" + n, payCode).Integer("ZoneCode" + n, 4);
            t.Integer("HolPayHour" + n, hours).Text("HolDesc" + n, "Holiday " + n);
        }
        t.Post();
    }
};

TEST_F(DayModelTest, KeyOnlyDayIsZeroAndRejectsBadKeys) {
    // The fraction of the day is dropped: SchDate comes back as kMonday.
    const TSchedule day("E1", kMonday + 0.5);
    EXPECT_EQ("E1", day.EmpNo());
    EXPECT_EQ(kMonday, day.SchDate());
    EXPECT_EQ("", day.PayClass());
    EXPECT_EQ(0, day.EntryCount());
    EXPECT_FALSE(day.Modified());
    EXPECT_FALSE(day.Removed());
    for (int i : {0, 1}) {
        TShiftRecord shift = TShiftRecord::Empty();
        day.GetShift(shift, i);
        // A key-only day holds zeroed shifts equal to TShiftRecord{}, not the -1 times of
        // TShiftRecord::Empty().
        EXPECT_EQ(TShiftRecord{}, shift);
    }
    // An empty employee number and a zero or negative date are all refused.
    ExpectRaises([] { TSchedule("", kMonday); }, "Invalid parameters!");
    ExpectRaises([] { TSchedule("E1", 0); }, "Invalid parameters!");
    ExpectRaises([] { TSchedule("E1", -3); }, "Invalid parameters!");
    // Without a data module nothing can be loaded.
    ExpectRaises([] { TSchedule::CreateLoaded("E1", kMonday); }, "Data module no assigned!");
    // The empty key gives "Invalid parameters!" and not the data-module message, so the parameters
    // are checked before the data module.
    ExpectRaises([] { TSchedule::CreateLoaded("", kMonday); }, "Invalid parameters!");
}

TEST_F(DayModelTest, LoadsBothShiftsWithDayModesAndEmptyRecordForMissingShift) {
    Employee("E1", "WK");
    Employee("E2", "WK");
    // E1: a night shift starting on the previous day and ending on the next; a second shift.
    Shift("E1", kMonday, 0, 1320, 360, 0, 2);
    Shift("E1", kMonday, 1, 480, 960);
    // E2: only shift two is stored.
    Shift("E2", kMonday, 1, 600, 900);
    // Neighbours that a loose lookup would take.
    Shift("E1", kMonday + 1, 0, 1, 2);
    // "E10" begins with "E1", so a prefix lookup would take this row for E1.
    Shift("E10", kMonday, 0, 3, 4);
    OpenData();

    const TSchedule day = TSchedule::CreateLoaded("E1", kMonday + 0.75);  // the whole day is loaded
    EXPECT_EQ(kMonday, day.SchDate());
    EXPECT_EQ("WK", day.PayClass());
    EXPECT_FALSE(day.Modified());
    TShiftRecord shift;
    day.GetShift(shift, 0);
    EXPECT_EQ("E1", shift.EmpNo.Str());
    EXPECT_EQ(kMonday, shift.SchDate);
    EXPECT_EQ(0, shift.ShiftMode);
    EXPECT_EQ(7, shift.PeriodNo);
    EXPECT_EQ("CC1", shift.CostCenter.Str());
    EXPECT_EQ("DEPT1", shift.Department.Str());
    EXPECT_EQ("JOB1", shift.JobClass.Str());
    EXPECT_EQ("REG", shift.PayCode.Str());
    EXPECT_EQ(2, shift.ZoneDifNo);
    EXPECT_EQ(0, shift.StdStartMode);  // previous day ("P")
    EXPECT_EQ(1320, shift.StdStartTime);
    EXPECT_EQ(2, shift.StdEndMode);  // next day ("N")
    EXPECT_EQ(360, shift.StdEndTime);
    EXPECT_EQ(3, shift.BreakNo);
    EXPECT_EQ(700, shift.LunchStart1);
    EXPECT_EQ(705, shift.BreakEnd1);
    EXPECT_EQ(710, shift.BreakStart4);
    EXPECT_EQ(711, shift.BreakEnd4);
    EXPECT_EQ(-960, shift.SchHour);
    EXPECT_EQ("DAY LOCK", shift.LockInSchedule.Str());
    day.GetShift(shift, 1);
    EXPECT_EQ(1, shift.ShiftMode);
    EXPECT_EQ(1, shift.StdStartMode);  // current day ("C")
    EXPECT_EQ(480, shift.StdStartTime);

    const TSchedule onlySecond = TSchedule::CreateLoaded("E2", kMonday);
    onlySecond.GetShift(shift, 0);
    // A missing shift one comes back as TShiftRecord::Empty(): -1 times, -1 SchHour and no
    // employee number, not a record filled with the day's key.
    EXPECT_EQ(TShiftRecord::Empty(), shift);
    EXPECT_EQ(-1, shift.StdStartTime);
    EXPECT_EQ(-1, shift.SchHour);
    EXPECT_EQ("", shift.EmpNo.Str());
    onlySecond.GetShift(shift, 1);
    EXPECT_EQ(600, shift.StdStartTime);

    // An employee missing from EMP_MASTER loads with no pay class; a day without rows is empty.
    const TSchedule stranger = TSchedule::CreateLoaded("E9", kMonday);
    EXPECT_EQ("", stranger.PayClass());
    stranger.GetShift(shift, 1);
    EXPECT_EQ(TShiftRecord::Empty(), shift);
}

TEST_F(DayModelTest, EntriesLoadInTableOrderAndChangeTheMarks) {
    Employee("E1", "WK");
    Entry("E1", kMonday, "VAC", 480);
    Entry("E1", kMonday, "SCK", 120);
    Entry("E1", kMonday + 1, "XXX", 60);
    // "E0" sorts just before "E1", and the next row is on E1's following day; neither may join
    // E1's day.
    Entry("E0", kMonday, "YYY", 60);
    OpenData();

    TSchedule day = TSchedule::CreateLoaded("E1", kMonday);
    ASSERT_EQ(2, day.EntryCount());
    TPayCodeEntry entry;
    day.GetEntry(entry, 0);
    // The fields are in the order pay code, zone, hours, pay mode, pay date, matching the Entry
    // helper's zone 1, 480, mode 2 and date + 14.
    EXPECT_EQ((TPayCodeEntry{"VAC", 1, 480, 2, static_cast<double>(kMonday + 14)}), entry);
    day.GetEntry(entry, 1);
    EXPECT_EQ("SCK", entry.PayCode.Str());

    // A bad index zeroes the entry and raises.
    entry = {"ABC", 1, 2, 3, 4};
    ExpectRaises([&] { day.GetEntry(entry, 2); }, "ERROR: Invalid index into PayCodes TStList");
    EXPECT_EQ(TPayCodeEntry{}, entry);
    // A negative index is refused the same way as an index past the end.
    ExpectRaises([&] { day.GetEntry(entry, -1); }, "ERROR: Invalid index into PayCodes TStList");

    // Removing goes by exact letter case; a miss leaves the mark alone.
    day.RemoveEntry("vac");
    EXPECT_EQ(2, day.EntryCount());
    EXPECT_FALSE(day.Modified());
    day.RemoveEntry("VAC");
    EXPECT_EQ(1, day.EntryCount());
    EXPECT_TRUE(day.Modified());
    // Clears the mark so that the additions below are seen to set it.
    day.ClearModified();

    // Added entries go to the end whatever their codes; a long code is cut to 25 characters.
    day.AddEntry({"AAA", 0, 60, 0, 0});
    // 30 characters go in and 25 are kept, checked at index 2 below.
    day.AddEntry({std::string(30, 'Z'), 0, 60, 0, 0});
    EXPECT_TRUE(day.Modified());
    day.GetEntry(entry, 1);
    EXPECT_EQ("AAA", entry.PayCode.Str());
    day.GetEntry(entry, 2);
    EXPECT_EQ(std::string(25, 'Z'), entry.PayCode.Str());

    day.ClearModified();
    day.ClearEntries();
    EXPECT_EQ(0, day.EntryCount());
    // ClearModified runs first, and clearing the entries does not set the mark again.
    EXPECT_FALSE(day.Modified());

    TShiftRecord shift = TShiftRecord::Empty();
    shift.Department = "A DEPARTMENT NAME";  // cut to 10
    // The cut happens on assignment to the field, before the record reaches the day.
    EXPECT_EQ("A DEPARTME", shift.Department.Str());
    day.SetShift(shift, 1);
    EXPECT_TRUE(day.Modified());
    day.SetRemoved(true);
    EXPECT_TRUE(day.Removed());
    day.ClearModified();
    // ClearModified resets only the modified mark; the removed mark stays.
    EXPECT_TRUE(day.Removed());
}

TEST_F(DayModelTest, HolidaysComeFromTheEmployeesPayClass) {
    const int newYear = Day(2026, 1, 1);
    const int july4 = Day(2026, 7, 4);
    // The July 4 holiday has a pay code of blanks and is dropped. The one with date 0 is kept
    // under date 0.
    PayClass("WKL", {{newYear, "HOL", 480}, {july4, "   ", 480}, {0, "HOL", 240}, {Day(2026, 12, 25), "XM", 300}});
    // The same date twice: the first entry holds, the day still loads.
    PayClass("DUP", {{newYear, "HO1", 100}, {newYear, "HO2", 200}});
    PayClass("NON", {});
    Employee("E1", "WKL");
    Employee("E2", "DUP");
    Employee("E3", "NON");
    // E4's pay class is the lower-case "wkl"; it still finds WKL's holidays, because the lookup
    // ignores letter case.
    Employee("E4", "wkl");
    OpenData();

    const TSchedule day = TSchedule::CreateLoaded("E1", newYear);
    // Loading the first day builds the holiday set from PAY_CLASS.
    ASSERT_NE(nullptr, schedule::HolidaySet());
    schedule::THolidayRecord holiday;
    ASSERT_TRUE(day.FindHoliday(holiday));
    // The record holds pay class, date, pay code, the zone 4 written by PayClass, and hours.
    EXPECT_EQ((schedule::THolidayRecord{"WKL", static_cast<double>(newYear), "HOL", 4, 480}), holiday);

    const schedule::THolidays& set = *schedule::HolidaySet();
    EXPECT_EQ(4, set.Count());  // WKL: New Year, day 0, Christmas; DUP: one
    EXPECT_FALSE(set.Find("WKL", july4, holiday)) << "a pay code of blanks is no holiday";
    EXPECT_TRUE(set.Find("WKL", 0, holiday)) << "a holiday without date is kept under date 0";
    EXPECT_TRUE(set.Find("wkl", newYear, holiday));
    EXPECT_TRUE(set.Find("WKLY", newYear, holiday)) << "searched by the first three characters";
    // Fewer than three characters do not match a three-character pay class.
    EXPECT_FALSE(set.Find("WK", newYear, holiday));
    EXPECT_FALSE(set.Find("NON", newYear, holiday));
    ASSERT_TRUE(set.Find("DUP", newYear, holiday));
    EXPECT_EQ("HO1", holiday.PayCode.Str());
    // Of the two DUP holidays on the same date, the first, HO1 with 100 hours, is the one found.
    EXPECT_EQ(100, holiday.PayHours);

    EXPECT_TRUE(TSchedule::CreateLoaded("E2", newYear).FindHoliday(holiday));
    EXPECT_FALSE(TSchedule::CreateLoaded("E3", newYear).FindHoliday(holiday));
    EXPECT_TRUE(TSchedule::CreateLoaded("E4", newYear).FindHoliday(holiday));
    EXPECT_FALSE(TSchedule::CreateLoaded("E9", newYear).FindHoliday(holiday)) << "no pay class, no holiday";
    // The holiday is found only on its own date, not on the day after.
    EXPECT_FALSE(TSchedule::CreateLoaded("E1", newYear + 1).FindHoliday(holiday));
    // The set is built once and outlives the days.
    EXPECT_EQ(&set, schedule::HolidaySet());
}

TEST_F(DayModelTest, MultipleNeedsTwoOfHolidayEntryAndShift) {
    const int newYear = Day(2026, 1, 1);
    PayClass("WK", {{newYear, "HOL", 480}});
    Employee("E1", "WK");
    OpenData();
    const TSchedule holidayDay = TSchedule::CreateLoaded("E1", newYear);
    const TSchedule workDay = TSchedule::CreateLoaded("E1", newYear + 1);

    TShiftRecord shift = TShiftRecord::Empty();
    shift.StdStartTime = 480;
    shift.StdEndTime = 960;
    TShiftRecord openEnded = TShiftRecord::Empty();
    openEnded.StdStartTime = 480;
    const TPayCodeEntry entry{"VAC", 1, 480, 0, 0};

    struct Case {
        const char* name;
        const TSchedule* base;
        std::vector<std::pair<TShiftRecord, int>> shifts;
        int entries;
        bool multiple;
    };
    // A day is multiple when at least two of holiday, entry and shift are present: two shifts or
    // two entries alone do not count. For this test a start without an end is a shift, although
    // DayCellKind paints such a day as empty; -1 to -1 is no shift.
    const std::vector<Case> cases = {
        {"holiday and entry, no shift", &holidayDay, {}, 1, true},
        {"holiday and shift", &holidayDay, {{shift, 1}}, 0, true},
        {"holiday alone", &holidayDay, {}, 0, false},
        {"two shifts and nothing else", &workDay, {{shift, 0}, {shift, 1}}, 0, false},
        {"shift without end and an entry", &workDay, {{openEnded, 0}}, 1, true},
        {"two entries, no shift", &workDay, {}, 2, false},
        {"empty shifts (-1, -1) and an entry", &workDay, {{TShiftRecord::Empty(), 0}}, 1, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a copy of the loaded day, so the shifts and entries of one case do
        // not carry into the next.
        TSchedule day = *c.base;
        for (const auto& [s, index] : c.shifts) day.SetShift(s, index);
        for (int i = 0; i < c.entries; ++i) day.AddEntry(entry);
        EXPECT_EQ(c.multiple, day.IsMultiple()) << c.name;
    }
    // A key-only day's zero shifts (0, 0) count as no shift.
    TSchedule keyOnly("E1", newYear + 1);
    keyOnly.AddEntry(entry);
    EXPECT_FALSE(keyOnly.IsMultiple());
}

TEST_F(DayModelTest, CopyingADayTakesEverythingButTheKey) {
    Employee("E1", "WK");
    Shift("E1", kMonday, 0, 480, 960);
    Shift("E1", kMonday, 1, 1020, 1200);
    Entry("E1", kMonday, "VAC", 60);
    Entry("E1", kMonday, "SCK", 30);
    OpenData();
    const TSchedule source = TSchedule::CreateLoaded("E1", kMonday);

    TSchedule target("E7", kMonday + 3);
    target.AddEntry({"OLD", 0, 1, 0, 0});
    target.SetRemoved(true);
    // CopyFrom replaces the old entry, clears the removed mark and sets the modified mark. It
    // copies the pay class but keeps the target's employee and date.
    target.CopyFrom(source);
    EXPECT_EQ("E7", target.EmpNo());
    EXPECT_EQ(kMonday + 3, target.SchDate());
    EXPECT_EQ("WK", target.PayClass());
    EXPECT_TRUE(target.Modified());
    EXPECT_FALSE(target.Removed());
    ASSERT_EQ(2, target.EntryCount());
    TPayCodeEntry entry;
    target.GetEntry(entry, 0);
    EXPECT_EQ("VAC", entry.PayCode.Str());
    target.GetEntry(entry, 1);
    EXPECT_EQ("SCK", entry.PayCode.Str());
    for (int i : {0, 1}) {
        TShiftRecord copied, original;
        target.GetShift(copied, i);
        source.GetShift(original, i);
        EXPECT_EQ("E7", copied.EmpNo.Str());
        EXPECT_EQ(kMonday + 3, copied.SchDate);
        // Puts the source's key back into the copy, so the comparison checks every other field of
        // the shift.
        copied.EmpNo = original.EmpNo;
        copied.SchDate = original.SchDate;
        EXPECT_EQ(original, copied) << "shift " << i;
    }
    // The source is untouched.
    EXPECT_FALSE(source.Modified());
}

// Everything a day holds, for comparing loads.
bool SameDay(const TSchedule& a, const TSchedule& b) {
    // Key, pay class, counts and both marks are compared first, so the entry loop below runs only
    // when the counts are equal.
    if (a.EmpNo() != b.EmpNo() || a.SchDate() != b.SchDate() || a.PayClass() != b.PayClass() ||
        a.EntryCount() != b.EntryCount() || a.Modified() != b.Modified() || a.Removed() != b.Removed())
        return false;
    for (int i : {0, 1}) {
        TShiftRecord x, y;
        a.GetShift(x, i);
        b.GetShift(y, i);
        if (!(x == y)) return false;
    }
    for (int i = 0; i < a.EntryCount(); ++i) {
        TPayCodeEntry x, y;
        a.GetEntry(x, i);
        b.GetEntry(y, i);
        if (!(x == y)) return false;
    }
    return true;
}

TEST_F(DayModelTest, RangeOfDaysForSeveralEmployeesReloadsUnchanged) {
    const std::vector<std::string> employees = {"1001", "1002", "20"};
    Employee("1001", "WK");
    Employee("1002", "BW");
    Employee("20", "WK");
    PayClass("WK", {{kMonday + 2, "HOL", 480}});
    // Over 14 days: 1001 has shift one on every day (14). 1002 has a night shift two on days 0, 3,
    // 6, 9 and 12 (5). Employee 20 has two entries on days 1, 5, 9 and 13 (8).
    for (int d = 0; d < 14; d += 1) {
        Shift("1001", kMonday + d, 0, 480 + d, 960);
        // 1002 is in pay class BW, which has no PAY_CLASS row, so none of its days finds a
        // holiday.
        if (d % 3 == 0) Shift("1002", kMonday + d, 1, 1320, 360, 1, 2);
        if (d % 4 == 1) Entry("20", kMonday + d, "VAC", 480);
        if (d % 4 == 1) Entry("20", kMonday + d, "SCK", 60);
    }
    OpenData();

    // Loads one day before and one day after the written rows: 16 days for each of three
    // employees, 48 days in all.
    const auto load = [&] {
        std::map<std::pair<std::string, int>, TSchedule> days;
        for (const std::string& empNo : employees)
            for (int d = -1; d < 15; ++d)
                days.emplace(std::pair(empNo, kMonday + d), TSchedule::CreateLoaded(empNo, kMonday + d));
        return days;
    };
    const auto first = load();
    int shifts = 0, entries = 0, holidays = 0;
    for (const auto& [key, day] : first) {
        TShiftRecord shift;
        for (int i : {0, 1}) {
            day.GetShift(shift, i);
            if (shift.HasShift()) ++shifts;
        }
        entries += day.EntryCount();
        schedule::THolidayRecord holiday;
        if (day.FindHoliday(holiday)) ++holidays;
    }
    EXPECT_EQ(14 + 5, shifts);
    EXPECT_EQ(8, entries);
    // The WK holiday is on kMonday + 2, and only 1001 and 20 are in WK.
    EXPECT_EQ(2, holidays);  // 1001 and 20 on Wednesday

    CloseData();
    // CloseData also frees the holiday set, so the second load builds it again from the tables,
    // and the days it yields must still be equal.
    OpenData();
    const auto second = load();
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [key, day] : first) EXPECT_TRUE(SameDay(day, second.at(key))) << key.first << " " << key.second;
}

}  // namespace
}  // namespace scheduletest
