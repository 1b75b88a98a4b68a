// The exception checks of a loaded shift: rounding, the in/out tests and their order, missing punches,
// lunch and break lengths, multiple and miscellaneous breaks, windows and pairs across midnight, absence,
// stand-by, call-back and prepaid days, and the day's corrections from the audit trail.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "reports/core/tests/DayFixture.h"

namespace reports {
namespace {

using testing::Windows;

TEST(RoundLengthTest, UnitsPointsAndNegativeLengths) {
    struct Case {
        int length, unit, point, rounded;
    };
    const Case cases[] = {{7, 15, 8, 0},   {8, 15, 8, 15},  {-10, 15, 8, 1425}, {22, 0, 5, 22},
                          {22, -1, 5, 22}, {30, 15, 8, 30}, {37, 15, 8, 30},    {38, 15, 8, 45}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundLength(c.length, c.unit, c.point), c.rounded) << c.length << " " << c.unit << " " << c.point;
}

class ExceptionTest : public testing::DayTest {
protected:
    // Each case on a day of its own: punches and the day's result.
    struct DayCase {
        std::vector<std::pair<int, const char*>> punches;  // time, exception code
        const char* found;
    };
    void RunDays(const std::vector<DayCase>& cases, const std::function<void(rtl::TDateTime)>& schedule) {
        for (size_t i = 0; i < cases.size(); ++i) {
            schedule(day + i);
            int serial = 0;
            for (auto [time, code] : cases[i].punches) Punch(++serial, time, code, 0, 0, "", day + i);
        }
        Load();
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE("case " + std::to_string(i));
            this->schedule->SetDate(day + i);
            this->schedule->Calculate(0);
            EXPECT_EQ(FoundNow(), cases[i].found);
        }
    }
};

TEST_F(ExceptionTest, LateInAndEarlyOutAgainstRoundingAndGrace) {
    struct Case {
        const char* emp;
        int grace;
        int minutes;  // late and early
        const char* found;
    };
    const Case cases[] = {
        {"P1", 15, 7, ""}, {"P2", 15, 8, "LI EO"}, {"P3", 16, 8, ""}, {"P4", 0, 7, ""}, {"P5", 0, 20, "LI EO"}};
    for (const Case& c : cases) {
        emp = c.emp;  // an employee and a pay class of that name
        Employee().Text("PayClass", c.emp).Post();
        Table("PAY_CLASS")
            .Text("PayClass", c.emp)
            .Integer("HrsRndUnit1", 15)
            .Integer("HrsRndPoint1", 8)
            .Integer("RevGrcUnit2", c.grace)
            .Integer("RevGrcUnit3", c.grace)
            .Post();
        Individual("REG", 480, 960, 0);
        Punch(1, 480 + c.minutes, "LI");
        Punch(2, 960 - c.minutes, "EO");
    }
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emp);
        schedule->SetEmployee(c.emp);
        schedule->SetDate(day);
        schedule->Calculate(0);
        EXPECT_EQ(FoundNow(), c.found);
    }
}

TEST_F(ExceptionTest, OrderOfTheInAndOutTests) {
    Employee().Post();
    PayClass().Post();
    RunDays({{{{500, "LIG"}, {950, "EOG"}}, "LIG EOG"},
             {{{470, "EI"}, {990, "LO"}}, "EI LO"},
             {{{475, "EIG"}, {965, "LOG"}}, "EIG LOG"},
             {{{500, "LI"}, {940, "EO"}}, "LI EO"},
             {{{500, "XX"}, {940, ""}}, ""}},
            [&](rtl::TDateTime date) { Individual("REG", 480, 960, 0, {}, 0, date); });
}

TEST_F(ExceptionTest, WithoutAScheduleStartOrEndLateAndEarlyAreNotJudged) {
    Employee().Post();
    PayClass().Post();
    Punch(1, 500, "LI");
    Punch(2, 900, "EO");
    EXPECT_EQ(Found(), "") << "the punch codes alone make no LI or EO";
}

TEST_F(ExceptionTest, ThreePunchesAreAMissingPunchWithoutPairTests) {
    BreakWindowSchedule();
    Punch(1, 480);
    Punch(2, 720, "ELO");
    Punch(3, 960);
    Hours(1, "REG", 480);
    EXPECT_EQ(Found(), "MP BNT") << "no inner pair: no ELO; the missing break is still found";
}

// Windows: first lunch 11:00-12:00 (slot 0), second lunch 18:00-18:30 (slot 1, 30 minutes), first break
// 10:00-10:15 (slot 2, 15 minutes), second break 14:00-14:10 (slot 3, no allowed length). Lunches round
// to 15 minutes from 8, breaks do not round.
class LengthTest : public ExceptionTest {
protected:
    void SetUp() override {
        ExceptionTest::SetUp();
        Rule(1, {{30, 0, 1}, {15, 0, 2}, {0, 0, 2}});
        Employee().Post();
        PayClass().Integer("HrsRndUnit2", 15).Integer("HrsRndPoint2", 8).Post();
    }
    static Windows Standard() {
        Windows w;
        w.lunch1[0] = 660, w.lunch1[1] = 720;
        w.lunch2[0] = 1080, w.lunch2[1] = 1110;
        w.break1[0] = 600, w.break1[1] = 615;
        w.break2[0] = 840, w.break2[1] = 850;
        return w;
    }
    static DayCase Pair(int out, int in, const char* found) {
        return {{{480, ""}, {out, ""}, {in, ""}, {1320, ""}}, found};
    }
};

TEST_F(LengthTest, LunchAndBreakLengthsMultiplesAndMiscellaneousBreaks) {
    RunDays({Pair(1080, 1120, "LL"),  // 40 minutes, rounded 45
             Pair(1080, 1100, "SL"),  // 20, rounded 15
             Pair(1080, 1110, ""),    // 30: the allowed length
             Pair(1080, 1115, ""),    // 35 rounds to 30: not both longer
             Pair(660, 720, ""),      // 60 in the first lunch window, which has no allowed length
             Pair(600, 620, "LB"),    // 20 in a 15-minute break
             Pair(600, 610, "SB"),
             Pair(840, 860, ""),    // a break window without allowed length
             Pair(900, 930, "PB"),  // between two windows
             {{{480, ""}, {1080, ""}, {1090, ""}, {1095, ""}, {1105, ""}, {1320, ""}}, "SL ML"},
             {{{480, ""}, {600, ""}, {603, ""}, {606, ""}, {612, ""}, {1320, ""}}, "SB MB"},
             {{{480, ""}, {900, "ELO"}, {930, "LLI"}, {1320, ""}}, "ELO LLI PB"},
             {{{480, ""}, {600, "EBO"}, {615, "LBI"}, {1320, ""}}, "EBO LBI"}},
            [&](rtl::TDateTime date) { Individual("REG", 480, 1320, 1, Standard(), 0, date); });
}

TEST_F(LengthTest, EveryInnerPairOfAShiftWithoutWindowsIsAMiscellaneousBreak) {
    RunDays({Pair(700, 730, "PB"), {{{480, ""}, {1320, ""}}, ""}},
            [&](rtl::TDateTime date) { Individual("REG", 480, 1320, 1, {}, 0, date); });
}

TEST_F(ExceptionTest, LunchOrBreakNotTakenNeedsAnAcceptThreshold) {
    Rule(1, {{0, 0, 0}, {15, 240, 2}, {0, 0, 2}, {30, 300, 1}});
    Rule(2, {{0, 0, 0}, {15, 0, 2}, {0, 0, 2}, {30, 0, 1}});
    Employee().Post();
    PayClass().Post();
    Windows w;
    w.break1[0] = 600, w.break1[1] = 615;
    w.break3[0] = 720, w.break3[1] = 750;
    Individual("REG", 480, 960, 1, w);
    Individual("REG", 480, 960, 2, w, 0, day + 1);  // thresholds 0
    Individual("REG", 480, 960, 1, w, 0, day + 2);  // too few hours for the lunch
    for (int offset : {0, 1, 2}) {
        Punch(1, 480, "", 0, 0, "", day + offset);
        Punch(2, 960, "", 0, 0, "", day + offset);
        Hours(1, "REG", offset == 2 ? 260 : 480, 0, 0, day + offset);
    }
    EXPECT_EQ(Found(), "LNT BNT");
    for (auto [offset, found] : {std::pair{1, ""}, std::pair{2, "BNT"}}) {
        schedule->SetDate(day + offset);
        schedule->Calculate(0);
        EXPECT_EQ(FoundNow(), found) << offset;
    }
}

TEST_F(ExceptionTest, WindowsAndPairsAcrossMidnight) {
    Rule(1, {{30, 0, 1}});              // second lunch window, 30 minutes
    Rule(2, {{0, 0, 0}, {15, 0, 2}});   // first break window, 15 minutes
    Rule(3, {{0, 0, 0}, {30, 60, 1}});  // a lunch in the first break window
    Employee().Post();
    PayClass().Post();
    Windows lunch2;
    lunch2.lunch2[0] = 1425, lunch2.lunch2[1] = 30;
    Windows lateBreak;
    lateBreak.break1[0] = 1410, lateBreak.break1[1] = 1439;
    Windows lunchInBreak;
    lunchInBreak.break1[0] = 1425, lunchInBreak.break1[1] = 30;
    struct Night {
        int breakNo;
        Windows windows;
        std::vector<int> punches;
    };
    const std::vector<Night> nights = {
        {1, lunch2, {1320, 1430, 20, 360}},      // 30 minutes across midnight in a 30-minute window
        {1, lunch2, {1320, 1430, 35, 360}},      // 45 minutes
        {2, lateBreak, {1320, 1430, 20, 360}},   // a pair across midnight meets a window before it
        {3, lunchInBreak, {1320, 10, 40, 360}},  // a punch at 00:10 lies in the window 23:45-00:30
        {3, lunchInBreak, {1320, 360}},          // nothing in it
    };
    const char* const found[] = {"", "LL", "LB", "", "LNT"};
    for (size_t i = 0; i < nights.size(); ++i) {
        Individual("REG", 1320, 360, nights[i].breakNo, nights[i].windows, 0, day + i, 2);
        int serial = 0;
        for (int time : nights[i].punches) Punch(++serial, time, "", 0, 0, "", day + i);
        Hours(1, "REG", 480, 0, 0, day + i);
    }
    Load();
    for (size_t i = 0; i < nights.size(); ++i) {
        SCOPED_TRACE(i);
        schedule->SetDate(day + i);
        schedule->Calculate(0);
        EXPECT_EQ(schedule->EndDate(), day + i + 1);
        EXPECT_EQ(FoundNow(), found[i]);
    }
}

TEST_F(ExceptionTest, AbsenceVariesWithEachOfItsConditions) {
    Template(5, 480, 960, 0);
    Employee().Integer("AutoUse3", 1).Integer("AutoTemplate3", 5).Post();
    PayClass().Day("Holiday7", static_cast<int>(day + 2)).Post();
    struct Case {
        const char* what;
        const char* schedulePayCode;  // nullptr: no individual schedule
        std::vector<const char*> hours;
        bool punch;
        const char* found;
    };
    // day + 7 and day + 14 are Wednesdays: the automatic template applies, with an empty pay code.
    const std::vector<std::pair<int, Case>> cases = {
        {0, {"scheduled, no hours", "REG", {}, false, "ABS"}},
        {1, {"no schedule", nullptr, {}, false, ""}},
        {2, {"holiday", "REG", {}, false, ""}},
        {3, {"paid schedule", "HOL", {}, false, ""}},
        {4, {"paid hours only", "REG", {"HOL"}, false, ""}},
        {5, {"paid and worked hours", "REG", {"HOL", "REG"}, false, "ABS"}},
        {6, {"a punch", "REG", {}, true, "MP"}},
        {7, {"empty scheduled pay code, paid hours", nullptr, {"HOL"}, false, ""}},
        {14, {"empty scheduled pay code, worked hours", nullptr, {"REG"}, false, "ABS"}},
    };
    for (const auto& [offset, c] : cases) {
        if (c.schedulePayCode) Individual(c.schedulePayCode, 480, 960, 0, {}, 0, day + offset);
        int serial = 0;
        for (const char* code : c.hours) Hours(++serial, code, 240, 0, 0, day + offset);
        if (c.punch) Punch(1, 480, "", 0, 0, "", day + offset);
    }
    emp = "4001";
    Employee().Integer("PayToSchedule", 1).Post();
    Individual("REG", 480, 960, 0);
    emp = testing::DayTest::kEmp;
    Load();
    for (const auto& [offset, c] : cases) {
        SCOPED_TRACE(c.what);
        schedule->SetDate(day + offset);
        schedule->Calculate(0);
        EXPECT_EQ(FoundNow(), c.found);
    }
    schedule->SetEmployee("4001");
    schedule->SetDate(day);
    schedule->Calculate(0);
    EXPECT_EQ(FoundNow(), "") << "paid to schedule";
}

TEST_F(ExceptionTest, StandByCallBackAndPrepaidDays) {
    Employee().Post();
    Table("EMP_MASTER").Text("EmpNo", "1000").Text("PayClass", "W").Post();
    PayClass().Post();
    fixture::TableWriter& standby = Table("SCH_STANDBY");
    for (auto [who, offset] : {std::pair{"1000", 1}, std::pair{"1001", -1}, std::pair{"1001", 0}, std::pair{"1001", 3}})
        standby.Text("EmpNo", who).Day("StdDate", static_cast<int>(day + offset)).Post();
    Hours(1, "cb", 60, 0, 0, day + 1);
    fixture::TableWriter& advance = Table("SCH_ADVANCE");
    advance.Text("EmpNo", emp).Day("AdvDate", static_cast<int>(day + 2)).Integer("PayMode", 0).Post();
    advance.Text("EmpNo", emp).Day("AdvDate", static_cast<int>(day + 2)).Integer("PayMode", 1).Post();
    advance.Text("EmpNo", emp).Day("AdvDate", static_cast<int>(day + 4)).Integer("PayMode", 0).Post();
    EXPECT_EQ(Found(), "STB");
    const char* const expected[] = {"", "CB", "PP", "STB", ""};
    for (int offset = 1; offset <= 4; ++offset) {
        SCOPED_TRACE(offset);
        schedule->SetDate(day + offset);
        schedule->Calculate(0);
        EXPECT_EQ(FoundNow(), expected[offset]);
    }
}

TEST_F(ExceptionTest, OnlyEnabledExceptionsAndEachShiftEvaluatedOnce) {
    Employee().Post();
    PayClass().Post();
    Punch(1, 480);
    TEmployeeDaySchedule& d = Load();
    d.EnableException(exMP, false);
    d.EnsureEvaluated();
    EXPECT_TRUE(d.Evaluated());
    EXPECT_FALSE(d.IsException(exMP));
    d.EnableException(exMP, true);
    d.EnsureEvaluated();
    EXPECT_FALSE(d.IsException(exMP)) << "already evaluated for this shift";
    d.Calculate(0);
    EXPECT_FALSE(d.Evaluated());
    EXPECT_FALSE(d.IsException(exMP)) << "not evaluated yet";
    d.EnsureEvaluated();
    EXPECT_TRUE(d.IsException(exMP));
}

TEST_F(ExceptionTest, CorrectionsOfTheDayFromTheAuditTrail) {
    rtl::ManualClock clock{day + 10 + rtl::EncodeTime(12, 0, 0, 0)};
    rtl::ClockOverride useClock{clock};
    Employee().Post();
    PayClass().Post();
    fixture::TableWriter& audit = Table("AUDIT_TRAIL");
    int serial = 0;
    const auto row = [&](double target, double when, int time, const char* code, const char* before, const char* after,
                         const char* user = "SUPER1") {
        audit.Day("OprDate", static_cast<int>(when))
            .Integer("OprTime", time)
            .Integer("SerialNo", ++serial)
            .Text("Program", "VM1000")
            .Text("UserId", user)
            .Day("TargetDate", static_cast<int>(target))
            .Text("EmpNo", emp)
            .Text("CorrectCode", code)
            .Text("SourData", before)
            .Text("DestData", after)
            .Post();
    };
    row(day, day, 600, "10", "08:00", "08:05", "SUPERVISOR");
    row(day, day, 601, "10", "ABC", "DEF");      // no time: not collected
    row(day, day, 602, "10", "08:00", "08:00");  // unchanged: not collected
    row(day, day + 1, 10, "21", "REG", "REG");   // collected whatever the values
    row(day, day + 1, 11, "20", "8.00", "7.12345678");
    row(day, day + 2, 5, "22", "1", "2");
    row(day, day + 2, 6, "xx", "1", "2");           // no number
    row(day, day + 2, 7, "30", "1", "2");           // no correction the report knows
    row(day, day - 1, 700, "21", "REG", "OT");      // made before the day
    row(day, day + 11, 700, "21", "REG", "OT");     // after today
    row(day + 1, day + 1, 700, "21", "REG", "OT");  // another day
    Load();
    TAuditList list;
    list.push_back({});  // appended to, not replaced
    schedule->LoadAuditTrail(list);
    ASSERT_EQ(list.size(), 5u);
    struct Expect {
        double editDate;
        int editTime, category, dataCode;
        const char *user, *before, *after;
    };
    const Expect expected[] = {{day, 600, 1, 1, "SUPERVISOR", "08:00", "08:05"},
                               {day + 1, 10, 2, 6, "SUPER1", "REG", "REG"},
                               {day + 1, 11, 2, 5, "SUPER1", "8.00", "7.12345678"},
                               {day + 2, 5, 2, 7, "SUPER1", "1", "2"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TAuditInfo& a = list[i + 1];
        EXPECT_EQ(a.editDate, expected[i].editDate);
        EXPECT_EQ(a.editTime, expected[i].editTime);
        EXPECT_EQ(a.targetDate, day);
        EXPECT_EQ(a.category, expected[i].category);
        EXPECT_EQ(a.dataCode, expected[i].dataCode);
        EXPECT_EQ(a.userId, expected[i].user);
        EXPECT_EQ(a.before, expected[i].before);
        EXPECT_EQ(a.after, expected[i].after);
    }
    TEmployeeDaySchedule::FreeAuditList(list);
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace reports
