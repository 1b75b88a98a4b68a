// Scenarios of the hours-worked engine with intervals: hours requirements, tiers with their one-time bonus,
// limits, the award strategies, the global carry-over, the walk's guard and reruns.
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

class IntervalTest : public AcrlEngineTest {
protected:
    void Base(int hireDate = Day(2024, 1, 1)) {
        Install();
        AddPolicy(Day(2024, 1, 1));
        AddEmployee("E1", hireDate);
    }
};

// Award 8 hours a month, 40 hours required: January 30, February 50, March exactly 40 hours worked.
TEST_F(IntervalTest, TheHoursRequirementCodesScaleOrRefuseTheAward) {
    Base();
    struct Case {
        const char* payCode;
        const char* requirements;
        Rows awards;
        const char* balance;
    };
    const std::vector<Case> cases{
        {"A1", "ALLOW100", {"0", "6", "8", "8"}, "22.00"},
        {"A2", "ALLOWANY", {"0", "6", "10", "8"}, "24.00"},
        {"A3", "ALLOVER100", {"0", "0", "10", "0"}, "10.00"},
        {"A4", "MINHOURS", {"8", "8"}, "16.00"},  // the months below 40 hours are refused before
    };
    for (const Case& c : cases) {
        PayCodeSetup p;
        p.requirements = c.requirements;
        AddPayCode(c.payCode, p);
        RuleSetup rule;
        rule.hoursToQualify = 40;
        AddRule(c.payCode, rule);
    }
    HoursRow("E1", "REG", Day(2024, 1, 15), 30);
    HoursRow("E1", "REG", Day(2024, 2, 15), 50);
    HoursRow("E1", "REG", Day(2024, 3, 15), 40);
    Commit();
    SetToday(Day(2024, 4, 2));
    for (const Case& c : cases) {
        host.log.clear();
        RunInt("E1", c.payCode);
        Rows awards;
        for (const std::string& line : Logged("Awarding amount of ")) {
            const auto at = line.find("Awarding amount of ") + 19;
            awards.push_back(line.substr(at, line.find(' ', at) - at));
        }
        EXPECT_EQ(awards, c.awards) << c.requirements;
        EXPECT_EQ(Balance("E1", c.payCode), c.balance) << c.requirements;
    }
    EXPECT_EQ(History("E1", "A4"), (Rows{"1/1/2024 SYSADD Accrued hours added by system.* 0>0",
                                         "2/1/2024 SYSADD Accrued hours added by system. 0>0",
                                         "3/1/2024 SYSADD Accrued hours added by system. 0>8.00",
                                         "4/1/2024 SYSADD Accrued hours added by system. 8.00>16.00"}));
    EXPECT_EQ(Logged("to qualify. No award"),
              (Rows{"W42000 #E1 A4 Employee worked (Interval hours) 0 hours of 40 to qualify. No award is made on "
                    "1/1/2024.",
                    "W42000 #E1 A4 Employee worked (Interval hours) 30 hours of 40 to qualify. No award is made on "
                    "2/1/2024."}));
    EXPECT_EQ(Logged("Awarding amount of 8 hours on 3/1/2024"),
              (Rows{"I13200 #E1 A4 Employee worked (Interval hours) 50 hours of 40 required hours. Awarding amount "
                    "of 8 hours on 3/1/2024"}));
}

// Tiers from 0 and 100 hours worked, 60 hours a month: the higher tier takes effect in March with its bonus.
TEST_F(IntervalTest, ATierChangeGrantsItsBonusOnceAndTheBalanceIsCutToItsMaximum) {
    Base();
    AddPayCode("VAC", PayCodeSetup{});
    RuleSetup low, high;
    low.hoursAwarded = 4;
    low.oneTimeBonus = 1;
    high.hoursWorked = 100;
    high.hoursAwarded = 8;
    high.oneTimeBonus = 5;
    high.maxBalance = 20;
    AddRule("VAC", low);
    AddRule("VAC", high);
    for (int month = 1; month <= 3; ++month) HoursRow("E1", "REG", Day(2024, month, 15), 60);
    Commit();
    SetToday(Day(2024, 4, 2));
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/1/2024 SYSADD One Time Bonus added by the system. 0>1.00",
                                          "1/1/2024 SYSADD Accrued hours added by system.* 1.00>5.00",
                                          "2/1/2024 SYSADD Accrued hours added by system. 5.00>9.00",
                                          "3/1/2024 SYSADD One Time Bonus added by the system. 9.00>14.00",
                                          "3/1/2024 SYSADD Accrued hours added by system.* 14.00>22.00",
                                          "3/1/2024 SYSADD Maximum balance exceeded, reduction. 22.00>20.00",
                                          "4/1/2024 SYSADD Accrued hours added by system. 20.00>28.00",
                                          "4/1/2024 SYSADD Maximum balance exceeded, reduction. 28.00>20.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "20.00");
    EXPECT_EQ(Logged("Rule in effect"), (Rows{"I11600  ** Rule in effect is for <0> hours worked ",
                                              "I11600  ** Rule in effect is for <100> hours worked "}));
    EXPECT_EQ(Logged("Maximum balance exceeded, reduction from 22"),
              (Rows{"I34000 #E1 VAC Maximum balance exceeded, reduction from 22 to 20 on 3/1/2024."}));
}

// Percent awards (10% of 50 hours a month) collect until the anniversary of the award date and are paid
// once, in the period that reaches it (1 July) or passes it (15 July), on a row dated on the anniversary.
TEST_F(IntervalTest, DateStrategyCollectsUnawardedHoursAndPaysThemAtTheAnniversary) {
    Base();
    PayCodeSetup meets, passes;
    meets.strategy = passes.strategy = "DATE";
    meets.awardDate = Day(2020, 7, 1);
    passes.awardDate = Day(2020, 7, 15);
    AddPayCode("VAC", meets, false);
    AddPayCode("PTO", passes, false);
    RuleSetup rule;
    rule.hoursAwarded = 10;
    AddRule("VAC", rule);
    AddRule("PTO", rule);
    for (int month = 1; month <= 8; ++month) HoursRow("E1", "REG", Day(2024, month, 15), 50);
    Commit();
    SetToday(Day(2024, 9, 2));
    RunInt("E1", "VAC");
    RunInt("E1", "PTO");
    const Rows vac = History("E1", "VAC", true);
    ASSERT_EQ(vac.size(), 9u);
    EXPECT_EQ(vac[1], "2/1/2024 SYSADD Accrued hours added by system. 0>0 u0>5.00");
    EXPECT_EQ(vac[5], "6/1/2024 SYSADD Accrued hours added by system. 0>0 u20.00>25.00");
    EXPECT_EQ(vac[6], "7/1/2024 SYSADD Accrued hours added by system. 0>30.00 u0>0");
    EXPECT_EQ(vac[8], "9/1/2024 SYSADD Accrued hours added by system. 30.00>30.00 u5.00>10.00");
    EXPECT_EQ(Balance("E1", "VAC"), "30.00");
    const Rows pto = History("E1", "PTO", true);
    ASSERT_EQ(pto.size(), 9u);
    EXPECT_EQ(pto[7], "7/15/2024 SYSADD Accrued hours added by system. 0>35.00 u0>0");
    EXPECT_EQ(pto[8], "9/1/2024 SYSADD Accrued hours added by system. 35.00>35.00 u0>5.00");
    EXPECT_EQ(Balance("E1", "PTO"), "35.00");
}

TEST_F(IntervalTest, AnAwardPeriodOfZeroDaysStopsTheCalculation) {
    Base();
    AddPayCode("VAC", PayCodeSetup{});
    RuleSetup rule;
    rule.awardEvery = 0;
    AddRule("VAC", rule);
    HandEdit("E1", Day(2023, 12, 1), "VAC", kManualSetComment, 0, 3);
    Table("ACCRUAL_HISTORY")
        .Text("EmpNo", "E1")
        .Day("HISTDate", Day(2024, 2, 1))
        .Text("HISTPayCode", "VAC")
        .Text("HISTUser", kHistSysAdd)
        .Text("HISTComments", kAccruedComment)
        .Text("HISTOldHoursAwarded", "3.00")
        .Text("HISTNewHoursAwarded", "11.00")
        .Post();
    Commit();
    const Rows before = History("E1", "VAC");
    SetToday(Day(2024, 4, 2));
    try {
        RunInt("E1", "VAC");
        FAIL() << "no error";
    } catch (const EAccrualEngineError& e) {
        EXPECT_STREQ(e.what(), "#E1 VAC Award period is 0 days: calculation stopped.");
    }
    // The calculation's writes are undone: the history stands as it was and no balance was stored.
    EXPECT_EQ(History("E1", "VAC"), before);
    EXPECT_EQ(Balance("E1", "VAC"), "");
}

// Hired on 29 February 2024, carry-over on the hire date's month and day: in 2025 that is 1 March.
TEST_F(IntervalTest, AHireDateCarryOverOf29FebruaryFallsOn1MarchInACommonYear) {
    Base(Day(2024, 2, 29));
    PayCodeSetup p;
    p.strategyInterval = "Hire Date";
    p.globCarryOverHrs = 10;
    AddPayCode("VAC", p);
    AddRule("VAC", RuleSetup{});
    Commit();
    frame.carryOverDate = "Hire Date";
    SetToday(Day(2025, 4, 2));
    RunInt("E1", "VAC");
    const Rows rows = History("E1", "VAC");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 2], "3/1/2025 SYSADD Global carryover update by system. 104.00>10.00");
    EXPECT_EQ(rows.back(), "3/29/2025 SYSADD Accrued hours added by system. 10.00>18.00");
    EXPECT_EQ(Balance("E1", "VAC"), "18.00");
    EXPECT_EQ(Logged("GLOBAL maximum carry over exceeded.").size(), 1u);
    EXPECT_EQ(Logged("Employee has lost"), (Rows{"I34000 #E1 VAC Employee has lost 94 hours."}));
    EXPECT_EQ(window.warnings, 1);
}

// Yearly periods from the hire date, carry-over on the hire date's month and day to 100 hours: each
// anniversary cuts the balance carried over that day, before the day's award, on its own date; the first
// anniversary has only 80 hours to carry. A run a year later adds nothing dated a year back, and a second run
// the same day changes nothing.
TEST_F(IntervalTest, AYearlyCarryOverOnThePeriodStartCutsBeforeThatDaysAward) {
    Install();
    AddPolicy(Day(2016, 1, 1));
    AddEmployee("E1", Day(2016, 3, 15));
    PayCodeSetup p;
    p.strategyInterval = "Hire Date";
    p.globCarryOverHrs = 100;
    AddPayCode("VAC", p);
    RuleSetup rule;
    rule.hoursAwarded = 80;
    rule.awardInterval = "Years";
    AddRule("VAC", rule);
    Commit();
    frame.carryOverDate = "Hire Date";
    const std::string award = " SYSADD Accrued hours added by system. ";
    const std::string cut = " SYSADD Global carryover update by system. ";
    Rows expected{"3/15/2016 SYSADD Accrued hours added by system.* 0>80.00", "3/15/2017" + award + "80.00>160.00"};
    const std::vector<std::pair<int, Rows>> years{
        {Day(2017, 6, 1), {}},
        {Day(2018, 6, 1), {"3/15/2018" + cut + "160.00>100.00", "3/15/2018" + award + "100.00>180.00"}},
        {Day(2019, 6, 1), {"3/15/2019" + cut + "180.00>100.00", "3/15/2019" + award + "100.00>180.00"}}};
    for (const auto& [today, added] : years) {
        expected.insert(expected.end(), added.begin(), added.end());
        SetToday(today);
        for (int run = 1; run <= 2; ++run) {
            RunInt("E1", "VAC");
            EXPECT_EQ(History("E1", "VAC"), expected) << DateToText(today) << " run " << run;
            EXPECT_EQ(Balance("E1", "VAC"), today < Day(2018, 1, 1) ? "160.00" : "180.00") << DateToText(today);
        }
    }
}

// Periods of each interval name from 1 January 2024 up to 2 January 2025 ("START": awards at each boundary).
TEST_F(IntervalTest, PeriodsOfEachIntervalLength) {
    Base();
    struct Case {
        const char* payCode;
        const char* interval;
        const char* second;  // the second award's date
        std::size_t awards;
    };
    const std::vector<Case> cases{{"DAY", "Days", "1/2/2024", 367},    {"WK", "Weeks", "1/8/2024", 53},
                                  {"BIW", "BiWeeks", "1/15/2024", 27}, {"MON", "Months", "2/1/2024", 13},
                                  {"QTR", "Quarters", "4/1/2024", 5},  {"SEM", "SemiAnnual", "7/1/2024", 3},
                                  {"YR", "Years", "1/1/2025", 2}};
    for (const Case& c : cases) {
        AddPayCode(c.payCode, PayCodeSetup{});
        RuleSetup rule;
        rule.awardInterval = c.interval;
        rule.hoursAwarded = 1;
        AddRule(c.payCode, rule);
    }
    Commit();
    SetToday(Day(2025, 1, 2));
    for (const Case& c : cases) {
        RunInt("E1", c.payCode);
        const Rows rows = History("E1", c.payCode);
        ASSERT_EQ(rows.size(), c.awards) << c.interval;
        EXPECT_EQ(rows[1].substr(0, rows[1].find(' ')), c.second) << c.interval;
    }
}

// A yearly walk anchored on 29 February: 29 February in leap years, 1 March in common years, every year.
TEST_F(IntervalTest, AYearlyWalkAnchoredOn29FebruaryKeepsToItsDay) {
    Base(Day(2024, 2, 29));
    AddPayCode("VAC", PayCodeSetup{});
    RuleSetup rule;
    rule.awardInterval = "Years";
    AddRule("VAC", rule);
    Commit();
    SetToday(Day(2028, 3, 2));
    RunInt("E1", "VAC");
    Rows dates;
    for (const std::string& row : History("E1", "VAC")) dates.push_back(row.substr(0, row.find(' ')));
    EXPECT_EQ(dates, (Rows{"2/29/2024", "3/1/2025", "3/1/2026", "3/1/2027", "2/29/2028"}));
    EXPECT_EQ(Balance("E1", "VAC"), "40.00");
}

// A "&From" run lays the periods of a walk from the pay code's start, whatever its date: weekly periods from a
// Tuesday hire date stay on Tuesdays although the policy takes effect on a Monday. From before all data it
// writes what a full run writes; from a period's first day, or a day inside a period, it writes the rows from
// that day on again as a full run wrote them and keeps those before. Two tiers (a bonus when the second comes
// into effect, and its carry-over limit), taken hours and a hand edit.
TEST_F(IntervalTest, AFromRunLaysThePeriodsOfAFullRun) {
    Install();
    AddPolicy(Day(2024, 1, 15));
    const std::vector<std::pair<std::string, std::string>> payCodes{{"STA", "START"}, {"END", "END"}};
    for (const auto& [payCode, strategy] : payCodes) {
        PayCodeSetup p;
        p.strategy = strategy;
        AddPayCode(payCode, p);
        RuleSetup first;
        first.awardInterval = "Weeks";
        first.hoursAwarded = 2;
        first.oneTimeBonus = 1;
        AddRule(payCode, first);
        RuleSetup second = first;
        second.hoursWorked = 150;
        second.hoursAwarded = 3;
        second.oneTimeBonus = 2;
        second.maxCarryOver = 20;
        AddRule(payCode, second);
    }
    for (const char* emp : {"E1", "E2"}) {
        AddEmployee(emp, Day(2023, 6, 6));
        Hours(emp, "REG", Day(2024, 1, 8), Repeat({8, 8, 8, 8, 8, 0, 0}, 10));
        for (const auto& [payCode, strategy] : payCodes) {
            HoursRow(emp, payCode, Day(2024, 2, 7), 4);
            HoursRow(emp, payCode, Day(2024, 3, 6), 3);
            HandEdit(emp, Day(2024, 2, 21), payCode, kManualChangeComment, 0, 5);
        }
    }
    Commit();
    SetToday(Day(2024, 3, 27));
    // Awards on the Tuesdays from the effective date on; 20 February starts a period, 22 February lies inside one.
    Rows tuesdays;
    for (int day = Day(2024, 1, 16); day < Day(2024, 3, 27); day += 7) tuesdays.push_back(DateToText(day));
    for (const auto& [payCode, strategy] : payCodes) {
        window.fromDate = false;
        RunInt("E1", payCode);
        const Rows full = History("E1", payCode);
        const std::string balance = Balance("E1", payCode);
        Rows awards;
        for (const std::string& row : full)
            if (row.find("Accrued hours") != std::string::npos) awards.push_back(row.substr(0, row.find(' ')));
        EXPECT_EQ(awards, tuesdays) << strategy;

        // E2's first run, from before all data.
        window.fromDate = true;
        window.startingDate = Day(1800, 1, 1);
        RunInt("E2", payCode);
        EXPECT_EQ(History("E2", payCode), full) << strategy;
        EXPECT_EQ(Balance("E2", payCode), balance) << strategy;

        for (const int from : {Day(1800, 1, 1), Day(2024, 2, 20), Day(2024, 2, 22)}) {
            window.startingDate = from;
            RunInt("E1", payCode);
            EXPECT_EQ(History("E1", payCode), full) << strategy << " from " << DateToText(from);
            EXPECT_EQ(Balance("E1", payCode), balance) << strategy << " from " << DateToText(from);
        }
    }
}

// Reruns: a second run the same day changes nothing, and a run at D followed by one at D+k leaves what one
// run at D+k leaves (E2 holds the same data as E1 and is calculated once, at D+k), with deductions on a
// period boundary and in two shifts of one day, hand edits that change and set the balance, bonuses, limits
// and a global carry-over.
TEST_F(IntervalTest, RerunsLeaveWhatOneRunLeaves) {
    struct Scenario {
        const char* payCode;
        const char* strategy;
        bool hoursType;
        bool carryOver;
    };
    const std::vector<Scenario> scenarios{{"S1", "START", true, false},
                                          {"S2", "END", true, true},
                                          {"S3", "DATE", false, false},
                                          {"S4", "START", false, true}};
    Base();
    AddEmployee("E2", Day(2024, 1, 1));
    for (const Scenario& sc : scenarios) {
        PayCodeSetup p;
        p.strategy = sc.strategy;
        p.awardDate = Day(2020, 3, 1);
        if (sc.carryOver) {
            p.globCarryOverMMDD = "04/01";
            p.globCarryOverHrs = 12;
        }
        AddPayCode(sc.payCode, p, sc.hoursType);
        AddDeductingPayCode(sc.payCode, "PER");
        RuleSetup rule;
        rule.hoursAwarded = sc.hoursType ? 8 : 10;
        rule.oneTimeBonus = 2;
        rule.maxBalance = 40;
        AddRule(sc.payCode, rule);
    }
    for (const char* emp : {"E1", "E2"}) {
        Hours(emp, "REG", Day(2024, 1, 1), Repeat({8, 8, 8, 8, 8, 0, 0}, 20));
        HoursRow(emp, "PER", Day(2024, 3, 10), 5);
        for (const Scenario& sc : scenarios) {
            HoursRow(emp, sc.payCode, Day(2024, 2, 1), 4);  // on a period boundary
            HoursRow(emp, sc.payCode, Day(2024, 2, 20), 3);
            HoursRow(emp, sc.payCode, Day(2024, 2, 20), 2);
            HandEdit(emp, Day(2024, 1, 20), sc.payCode, kManualChangeComment, 0, 20);
            HandEdit(emp, Day(2024, 3, 5), sc.payCode, kManualSetComment, 0, 7);
        }
    }
    Commit();
    for (const Scenario& sc : scenarios) {
        for (int k : {0, 1, 17, 45}) {
            SetToday(Day(2024, 3, 20));
            RunInt("E1", sc.payCode);
            SetToday(Day(2024, 3, 20) + k);
            RunInt("E1", sc.payCode);
            RunInt("E2", sc.payCode);
            EXPECT_EQ(History("E1", sc.payCode, true), History("E2", sc.payCode, true)) << sc.payCode << " " << k;
            EXPECT_EQ(Balance("E1", sc.payCode), Balance("E2", sc.payCode)) << sc.payCode << " " << k;
        }
        // Each taken-hours row has its own deduct row.
        int deducts = 0;
        for (const std::string& row : History("E1", sc.payCode))
            if (row.find("SYSSUB") != std::string::npos) ++deducts;
        EXPECT_EQ(deducts, 4) << sc.payCode;
    }
}

}  // namespace
}  // namespace accruals::testing
