// The employee day: the schedule chain and its sources, the zone choice of the automatic schedule,
// templates, slots and default slots, reasons, hours in each hours format, and the errors of missing rows.
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "reports/core/tests/DayFixture.h"

namespace reports {
namespace {

using testing::Windows;

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rtl::Exception& error) {
        return error.Message();
    }
    return "";
}

class EmployeeDayTest : public testing::DayTest {
protected:
    // Templates 5, 6 and 7 of distinct times; template 6 carries a lunch window.
    void Templates() {
        Rule(1, {{30, 0, 1}, {15, 0, 2}, {15, 0, 2}, {0, 0, 0}});
        Template(5, 300, 780, 0);
        Windows lunch;
        lunch.lunch1[0] = 720;
        lunch.lunch1[1] = 750;
        Template(6, 420, 900, 1, lunch);
        Template(7, 840, 1350, 0);
    }
};

TEST_F(EmployeeDayTest, IndividualScheduleWithoutPayCodeIsNoneAndTheChainGoesOn) {
    Templates();
    Employee().Integer("AutoUse3", 1).Integer("AutoTemplate3", 5).Post();
    PayClass().Post();
    Individual("", 600, 1000, 0);
    TEmployeeDaySchedule& d = Load();
    EXPECT_TRUE(d.ScheduleFound());
    EXPECT_EQ(d.StartTime(), 300) << "the automatic template";
    EXPECT_EQ(d.ScheduledPayCode(), "");
}

TEST_F(EmployeeDayTest, SourceThreeFromAutoTemplateOfTheWeekday) {
    struct Case {
        const char* emp;
        int autoUse;
        int autoTemplate;
        bool found;
        int start;  // -1: the chain went on (no default template either)
    };
    const Case cases[] = {
        {"2001", 1, 5, true, 300}, {"2002", 0, 5, false, -1}, {"2003", 1, 0, false, -1}, {"2004", 2, 5, false, -1}};
    Templates();
    Employee().Post();
    for (const Case& c : cases)
        Table("EMP_MASTER")
            .Text("EmpNo", c.emp)
            .Text("PayClass", "W")
            .Integer("AutoUse3", c.autoUse)
            .Integer("AutoTemplate3", c.autoTemplate)
            .Integer("AutoTemplate4", 7)
            .Post();
    PayClass().Post();
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emp);
        schedule->SetEmployee(c.emp);
        schedule->SetDate(day);
        schedule->Calculate(0);
        EXPECT_EQ(schedule->ScheduleFound(), c.found);
        EXPECT_EQ(schedule->StartTime(), c.start);
    }
}

TEST_F(EmployeeDayTest, DefaultTemplatesGiveTimesAndSlotsButNoSchedule) {
    Templates();
    Employee().Integer("DefaultTemplate", 6).Text("DefaultPayCode", "HOL").Post();
    PayClass().Integer("DefaultTemplate", 7).Post();
    Punch(1, 425);
    Punch(2, 905);
    TEmployeeDaySchedule& d = Load();
    EXPECT_FALSE(d.ScheduleFound());
    EXPECT_EQ(d.StartTime(), 420) << "the employee's default ends the chain before the pay class's";
    EXPECT_EQ(d.EndTime(), 900);
    EXPECT_EQ(d.ScheduledPayCode(), "HOL");
    EXPECT_TRUE(d.Slot(0).InUse());

    // Without punches the employee's default is not tried: the pay class's template applies.
    schedule->SetDate(day + 1);
    schedule->Calculate(0);
    EXPECT_FALSE(d.ScheduleFound());
    EXPECT_EQ(d.StartTime(), 840);
    EXPECT_EQ(d.ScheduledPayCode(), "");
    EXPECT_FALSE(d.Slot(0).InUse());

    // Shift 1 takes nothing but an individual schedule.
    schedule->SetDate(day);
    schedule->Calculate(1);
    EXPECT_FALSE(d.ScheduleFound());
    EXPECT_EQ(d.StartTime(), -1);
}

TEST_F(EmployeeDayTest, ShiftOneUsesItsIndividualSchedule) {
    Templates();
    Employee().Integer("AutoUse3", 1).Integer("AutoTemplate3", 5).Post();
    PayClass().Post();
    Individual("REG", 1000, 1400, 0, {}, 1);
    TEmployeeDaySchedule& d = Load(1);
    EXPECT_TRUE(d.ScheduleFound());
    EXPECT_EQ(d.StartTime(), 1000);
    EXPECT_EQ(d.ScheduledPayCode(), "REG");
    d.Calculate(0);
    EXPECT_EQ(d.StartTime(), 300) << "shift 0 of the day has its own schedule";
}

TEST_F(EmployeeDayTest, ZoneOfTheFirstPunchChoosesTheTemplate) {
    struct Case {
        int firstPunch;  // -1: no punch
        int start;       // start time of the chosen template
    };
    const Case cases[] = {{1410, 1320}, {300, 1320}, {839, 360}, {840, 840}, {-1, 360}};
    Rule(1, {});
    Template(11, 360, 840, 0);
    Template(12, 840, 1320, 0);
    Template(13, 1320, 360, 0);
    Employee().Integer("AutoUse3", 1).Integer("AutoSchdlNo3", 1).Text("AutoPayCode3", "REG").Post();
    PayClass().Post();
    Table("SCH_AUTO")
        .Integer("AutoSchNo", 1)
        .Integer("ZoneStart01", 360)
        .Integer("TempNo01", 11)
        .Integer("ZoneStart02", 840)
        .Integer("TempNo02", 12)
        .Integer("ZoneStart03", 1320)
        .Integer("TempNo03", 13)
        .Post();
    // Each case on a day of its own: a Wednesday, a week apart.
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].firstPunch >= 0) Punch(1, cases[i].firstPunch, "", 0, 0, "", day + 7 * i);
    Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].firstPunch);
        schedule->SetDate(day + 7 * i);
        schedule->Calculate(0);
        EXPECT_TRUE(schedule->ScheduleFound());
        EXPECT_EQ(schedule->StartTime(), cases[i].start);
        EXPECT_EQ(schedule->ScheduledPayCode(), "REG");
    }
    // Template 13 ends on the next day.
    schedule->SetDate(day);
    schedule->Calculate(0);
    EXPECT_EQ(schedule->EndTime(), 360);
    EXPECT_EQ(schedule->StartDate(), day);
    EXPECT_EQ(schedule->EndDate(), day + 1);
}

TEST_F(EmployeeDayTest, ANegativePunchTimeIsADataError) {
    Employee().Integer("AutoUse3", 1).Integer("AutoSchdlNo3", 1).Post();
    PayClass().Post();
    Punch(1, -5);
    EXPECT_EQ(ErrorOf([&] { Load(); }),
              "Data error in DLY_PUNCH table!\n\r" + rtl::DateToStr(day) + ": wrong punch time!");
}

TEST_F(EmployeeDayTest, SlotsFromTheRowTheBreakRuleAndTheDefaultTemplates) {
    Rule(1, {{30, 300, 1}, {15, 120, 2}, {0, 0, 2}, {10, 0, 2}});
    Windows windows;
    windows.lunch1[0] = 720, windows.lunch1[1] = 750;
    windows.lunch2[0] = 1100, windows.lunch2[1] = 1130;
    windows.break1[0] = 600, windows.break1[1] = 615;
    windows.break3[0] = 900, windows.break3[1] = 910;
    Template(6, 420, 900, 1, windows);
    Employee().Integer("DefaultTemplate", 6).Text("DefaultPayCode", "HOL").Post();
    PayClass().Post();
    Individual("REG", 480, 960, 1, windows);
    Individual("REG", 480, 960, 0, windows, 0, day + 1);  // BreakNo 0: no slots of its own
    Individual("REG", 480, 960, 1, {}, 0, day + 2);       // no windows

    TEmployeeDaySchedule& d = Load();
    EXPECT_EQ(d.LunchSlots(), 2);
    EXPECT_EQ(d.BreakSlots(), 2);
    const TSlot& lunch1 = d.Slot(0);
    EXPECT_EQ(lunch1.start, 720);
    EXPECT_EQ(lunch1.deduct, 0) << "the first lunch window has no allowed length";
    EXPECT_TRUE(lunch1.lunch);
    EXPECT_EQ(d.Slot(1).deduct, 30);
    EXPECT_EQ(d.Slot(1).accept, 300);
    EXPECT_TRUE(d.Slot(1).lunch);
    EXPECT_EQ(d.Slot(2).deduct, 15);
    EXPECT_FALSE(d.Slot(2).lunch);
    EXPECT_FALSE(d.Slot(3).InUse());
    EXPECT_EQ(d.Slot(3).start, -1);
    EXPECT_EQ(d.Slot(4).deduct, 10) << "BreakDeduct4: slot 4 is the third break window";
    EXPECT_FALSE(d.Slot(4).lunch);

    for (int offset : {1, 2}) {
        SCOPED_TRACE(offset);
        d.SetDate(day + offset);
        d.Calculate(0);
        EXPECT_TRUE(d.ScheduleFound());
        EXPECT_EQ(d.StartTime(), 480) << "the times stay the individual schedule's";
        EXPECT_EQ(d.ScheduledPayCode(), "REG") << "and so does its pay code";
        EXPECT_EQ(d.Slot(0).start, 720) << "the slots of the employee's default template";
        EXPECT_EQ(d.LunchSlots(), 2);
    }
}

TEST_F(EmployeeDayTest, WithoutDefaultTemplatesAScheduleWithoutWindowsKeepsItsPayCodeAndHasNoSlots) {
    Employee().Post();
    PayClass().Post();
    Individual("REG", 480, 960, 1);
    TEmployeeDaySchedule& d = Load();
    EXPECT_TRUE(d.ScheduleFound());
    EXPECT_EQ(d.ScheduledPayCode(), "REG");
    EXPECT_EQ(d.LunchSlots() + d.BreakSlots(), 0);
}

TEST_F(EmployeeDayTest, ADayWithoutScheduleAfterAScheduledDayHasNone) {
    BreakWindowSchedule();
    for (rtl::TDateTime date : {day, day + 1}) {
        Punch(1, 480, "", 0, 0, "", date);
        Punch(2, 960, "", 0, 0, "", date);
        Table("DLY_HOUR")
            .Text("EmpNo", kEmp)
            .Day("CalcDate", static_cast<int>(date))
            .Integer("SerialNo", 1)
            .Text("PayCode", "REG")
            .Integer("ZoneHour", 480)
            .Post();
    }
    EXPECT_EQ(Found(), "BNT") << "no punch in the scheduled break window";
    schedule->SetDate(day + 1);
    schedule->Calculate(0);
    EXPECT_FALSE(schedule->ScheduleFound());
    EXPECT_EQ(schedule->StartTime(), -1);
    EXPECT_EQ(schedule->ScheduledPayCode(), "");
    EXPECT_FALSE(schedule->Slot(2).InUse());
    EXPECT_EQ(FoundNow(), "") << "nothing judged against yesterday's break window";
}

TEST_F(EmployeeDayTest, ReasonsOfAdditionsAndPunches) {
    Employee().Post();
    PayClass().Post();
    fixture::TableWriter& add = Table("DLY_ADD");
    const auto addition = [&](int serial, int type, const char* code, int hours, double dollars, const char* reason) {
        add.Text("EmpNo", kEmp)
            .Day("CalcDate", static_cast<int>(day))
            .Integer("SerialNo", serial)
            .Integer("Addtype", type)
            .Text("PayCode", code)
            .Integer("AddHour", hours)
            .Number("AddDoll", dollars)
            .Text("Reason", reason)
            .Post();
    };
    addition(1, 0, "VAC", 480, 0, " Vacation day ");
    addition(2, 0, "SIC", 0, 0, "Sick");
    addition(3, 1, "BON", 0, 25.5, "Bonus");
    addition(4, 0, "REG", 60, 0, "   ");  // no reason: skipped
    Punch(1, 480, "", 0, 1, "Doctor");
    Punch(2, 540, "", 0, 0, "Second reason, not read");
    Punch(3, 600);
    Punch(4, 1020, "", 0, 3, "Left early");
    TEmployeeDaySchedule& d = Load();
    ASSERT_EQ(d.ReasonCount(), 5);
    struct Expect {
        const char* reason;
        int kind;
        int hours;
        double dollars;
        const char* detail;
    };
    const Expect expected[] = {{"Vacation day", 1, 480, 0, "VAC"},
                               {"Sick", 1, 0, 0, "Absence"},
                               {"Bonus", 2, 0, 25.5, ""},
                               {"Doctor", 3, 0, 0, "08:00a - 09:00a"},
                               {"Left early", 3, 0, 0, "05:00p"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Reason(i).reason, expected[i].reason);
        EXPECT_EQ(d.Reason(i).kind, expected[i].kind);
        EXPECT_EQ(d.Reason(i).hours, expected[i].hours);
        EXPECT_DOUBLE_EQ(d.Reason(i).dollars, expected[i].dollars);
        EXPECT_EQ(d.Reason(i).detail, expected[i].detail);
    }
    EXPECT_EQ(d.PunchCount(), 4);
    EXPECT_TRUE(d.PunchEdited(1));
    EXPECT_FALSE(d.PunchEdited(2));
    EXPECT_TRUE(d.PunchEdited(4));
    EXPECT_EQ(rtl::FormatDateTime("hh:nn", d.PunchTime(4)), "17:00");
}

// Hour entries and hours additions, both kept in minutes, come out in the one unit of SYS_CONFIG HrsMin.
TEST_F(EmployeeDayTest, HoursInEachHoursFormat) {
    struct Case {
        int format;
        int hours[3];  // of 1, 30 and 61 minutes
        int added;     // of a 30-minute addition
    };
    const Case cases[] = {{0, {1, 30, 61}, 30}, {1, {17, 500, 1017}, 500}, {2, {2, 50, 102}, 50}, {5, {0, 0, 0}, 0}};
    Employee().Post();
    PayClass().Post();
    Table("DLY_ADD")
        .Text("EmpNo", kEmp)
        .Day("CalcDate", static_cast<int>(day))
        .Integer("SerialNo", 1)
        .Integer("Addtype", 0)
        .Text("PayCode", "VAC")
        .Integer("AddHour", 30)
        .Text("Reason", "Half hour")
        .Post();
    Hours(1, "REG", 1, 0, 1.25);
    Hours(2, "REG", 30, 0, 10);
    Hours(3, "OT", 61, 0, 30.5);
    Hours(4, "REG", 600, 1);  // the other shift
    Table("SYS_CONFIG").Integer("HrsMin", 0).Post();
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        db::TtbTable& config = dm->tbTableSYS_CONFIG;
        config.Open();
        config.First();
        config.Edit();
        config.FieldByName("HrsMin")->SetAsInteger(c.format);
        config.Post();
        config.Close();
        TEmployeeDaySchedule d(*dm);
        EXPECT_EQ(d.HoursFormat(), c.format);
        EXPECT_FALSE(config.Active()) << "put back as it was";
        d.SetEmployee(kEmp);
        d.SetDate(day);
        d.Calculate(0);
        ASSERT_EQ(d.HoursCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Hours(i).hours, c.hours[i]);
        EXPECT_EQ(d.TotalHours(), c.hours[0] + c.hours[1] + c.hours[2]);
        EXPECT_DOUBLE_EQ(d.TotalWages(), 41.75);
        EXPECT_EQ(d.Hours(2).payCode, "OT");
        ASSERT_EQ(d.ReasonCount(), 1);
        EXPECT_EQ(d.Reason(0).hours, c.added);
    }
}

// The day's wages are the total of its entries' amounts as their decimals say: the report prints the
// day and the entries, and both must round alike.
TEST_F(EmployeeDayTest, TotalWagesAddsTheAmountsAsDecimals) {
    Employee().Post();
    PayClass().Post();
    const double wages[] = {174.32, 125.44, 322.56, 375.79, 234.38, 2.235};
    for (int i = 0; i < 6; ++i) Hours(i + 1, "REG", 60, 0, wages[i]);
    Load();
    TEmployeeDaySchedule d(*dm);
    d.SetEmployee(kEmp);
    d.SetDate(day);
    d.Calculate(0);
    EXPECT_EQ(d.TotalWages(), 1234.725);
}

TEST_F(EmployeeDayTest, EveryMissingRowNamesItself) {
    Rule(1, {});
    Template(6, 420, 900, 8);  // break rule 8 does not exist
    Windows lunch;
    lunch.lunch2[0] = 720, lunch.lunch2[1] = 750;
    Template(7, 420, 900, 8, lunch);
    Employee().Post();
    Table("EMP_MASTER").Text("EmpNo", "1002").Text("PayClass", "X").Post();
    Table("EMP_MASTER")
        .Text("EmpNo", "1003")
        .Text("PayClass", "W")
        .Integer("AutoUse3", 1)
        .Integer("AutoSchdlNo3", 9)
        .Post();
    Table("EMP_MASTER")
        .Text("EmpNo", "1004")
        .Text("PayClass", "W")
        .Integer("AutoUse3", 1)
        .Integer("AutoTemplate3", 99)
        .Post();
    Table("EMP_MASTER")
        .Text("EmpNo", "1005")
        .Text("PayClass", "W")
        .Integer("AutoUse3", 1)
        .Integer("AutoTemplate3", 7)
        .Post();
    PayClass().Post();
    Individual("ZZZ", 480, 960, 0);
    Load();
    TEmployeeDaySchedule& d = *schedule;
    EXPECT_EQ(ErrorOf([&] { d.SetEmployee("9999"); }), "Undefined employee: 9999");
    EXPECT_EQ(ErrorOf([&] { d.SetEmployee(" 1002 "); }), "Undefined pay class: X");
    const auto calculate = [&](const char* emp) {
        return ErrorOf([&] {
            d.SetEmployee(emp);
            d.SetDate(day);
            d.Calculate(0);
        });
    };
    EXPECT_EQ(calculate("1003"), "Undefined auto schedule # 9");
    EXPECT_EQ(calculate("1004"), "Undefined schedule template # 99");
    EXPECT_EQ(calculate("1005"), "Undefined break type # 8");
    EXPECT_EQ(calculate("1001"), "");
    EXPECT_EQ(d.ScheduledPayCode(), "ZZZ");
    EXPECT_EQ(ErrorOf([&] { d.EvaluateExceptions(); }), "Undefined pay code: ZZZ") << "the absence check";
}

}  // namespace
}  // namespace reports
