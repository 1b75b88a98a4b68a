// Scenarios of the time-employed engine: the award of each period of a "User Date" or "Date" rule, the rule
// in effect by the time employed, and reruns.
#include <cmath>

#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

struct TimeRule {
    double fromTime = 0;
    std::string fromInterval = "Months";
    std::string awardRule = "User Date";
    double awardEvery = 1;
    std::string awardInterval = "Months";
    std::string repeat = "No";
    int ruleDate = 0;
    double hoursAwarded = 8, hoursToQualify = 0, oneTimeBonus = 0;
    double maxCarryOver = 10000, maxBalance = 10000;
};

// One employee's hours taken and hand edits, and the exact history and balance they give.
struct CalendarCase {
    const char* empNo;
    const char* name;
    std::vector<std::pair<int, double>> taken;    // day, hours of the pay code
    std::vector<std::pair<int, double>> changes;  // day, hours by hand
    int setDay;                                   // a balance of 30 set by hand on that day; 0 none
    std::vector<int> runs;                        // today of each run, the history that of the last; none: the test's
    Rows history;
    const char* balance;
};

// The middle of a history row as History gives it: user and comment.
const std::string kBonusRow = " SYSADD One Time Bonus added by the system. ";
const std::string kAwardRow = " SYSADD Accrued hours added by system. ";
const std::string kCutRow = " SYSADD Global carryover update by system. ";
const std::string kTakenRow = " SYSSUB System deducted hours taken by employee. ";
const std::string kChangeRow = " USEREDIT Manual edit by userid. ";
const std::string kSetRow = " USEREDIT Manual edit by userid *. ";

class TimeEmployedTest : public AcrlEngineTest {
protected:
    void Setup(const PayCodeSetup& payCode = PayCodeSetup{}, int hireDate = Day(2024, 1, 15),
               int effectiveDate = Day(2024, 1, 1)) {
        Install();
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", kPolicy)
            .Text("POLWorkedType", "AdvancedCalc")
            .Day("POLEffectiveDate", effectiveDate)
            .Day("POLTerminationDate", Day(2099, 12, 31))
            .Post();
        AddPayCode("VAC", payCode);
        AddEmployee("E1", hireDate);
    }
    void AddTimeRule(const TimeRule& r) {
        Table("ACCRUAL_POLICY_RULES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", "VAC")
            .Text("POLWorkedType", "AdvancedCalc")
            .Integer("RULECalcInterval", ++order_)
            .Number("RULEFromTime", r.fromTime)
            .Text("RULEFromInterval", r.fromInterval)
            .Text("RULEFromDate", "Hire")
            .Number("RULEAwardEvery", r.awardEvery)
            .Text("RULEAwardInterval", r.awardInterval)
            .Text("RULEAwardRule", r.awardRule)
            .Text("RULERepeat", r.repeat)
            .Day("RULEDate", r.ruleDate)
            .Number("RULEHoursAwarded", r.hoursAwarded)
            .Number("RULEHoursToQualify", r.hoursToQualify)
            .Number("RULEOneTimeBonus", r.oneTimeBonus)
            .Number("RULEMaxCarryOver", r.maxCarryOver)
            .Number("RULEMaxBalance", r.maxBalance)
            .Text("RULEScriptFile", "Interval")
            .Post();
    }
    // Runs the pay code and records the employee's calculation date, as the driver does after each run.
    void RunAdv(const std::string& empNo = "E1") {
        Run(advCalc, empNo, "VAC");
        db::TtbTable& previous = host.Component(AcrlComponent::tblAcrlPrev);
        if (!previous.Active()) previous.Open();
        if (previous.IsEmpty()) {
            previous.Append();
            previous.FieldByName("EmpNo")->SetAsString(empNo);
        } else {
            previous.Edit();
        }
        previous.FieldByName("PREVCalcDate")->SetAsDateTime(std::floor(rtl::Date()));
        previous.Post();
    }

    // Employees E1 and E2 hired on 15 March 2021 (a Monday), periods that end, 6 hours a month for 120 hours
    // worked (a ratio below them) and a one-time bonus of 3 hours with option 1, forfeited in a period without
    // the hours.
    void SetupForfeitedBonus() {
        PayCodeSetup payCode;
        payCode.strategy = "END";
        payCode.requirements = "ALLOW100";
        payCode.forfeitBonus = true;
        Setup(payCode, Day(2021, 3, 15), Day(2021, 1, 1));
        AddEmployee("E2", Day(2021, 3, 15));
        TimeRule rule;
        rule.hoursAwarded = 6;
        rule.hoursToQualify = 120;
        rule.oneTimeBonus = 3;
        AddTimeRule(rule);
        Table("ACCRUAL_OPTIONS").Text("OPTName", "BONUS").Integer("OPTValue", 1).Post();
        Table("ACCRUAL_OPTIONS").Text("OPTName", "TIMEEMPLOYED").Integer("OPTValue", 1).Post();
    }

    // The case's employee, hired on 15 January 2024, with its hours taken and hand edits.
    void AddCalendarCase(const CalendarCase& c) {
        AddEmployee(c.empNo, Day(2024, 1, 15));
        for (const auto& [day, hours] : c.taken) HoursRow(c.empNo, "VAC", day, hours);
        for (const auto& [day, hours] : c.changes) HandEdit(c.empNo, day, "VAC", kManualChangeComment, 0, hours);
        if (c.setDay != 0) HandEdit(c.empNo, c.setDay, "VAC", kManualSetComment, 0, 30);
    }

    TfrmAcrlAdvCalc advCalc{context};

private:
    int order_ = 0;
};

TEST_F(TimeEmployedTest, MonthlyUserDateRuleAwardsAtEachPeriodStartWithTheBonusDatedWhenTheRuleIsReached) {
    Setup();
    TimeRule rule;
    rule.oneTimeBonus = 2;
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2024, 4, 20));
    RunAdv();
    const Rows expected{"1/15/2024 SYSADD One Time Bonus added by the system. 0>2.00",
                        "1/15/2024 SYSADD Accrued hours added by system. 2.00>10.00",
                        "2/15/2024 SYSADD Accrued hours added by system. 10.00>18.00",
                        "3/15/2024 SYSADD Accrued hours added by system. 18.00>26.00",
                        "4/15/2024 SYSADD Accrued hours added by system. 26.00>34.00"};
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "34.00");
    EXPECT_EQ(Logged("Rule in effect"), (Rows{"I11600  ** Rule in effect is for <0 Months> time employed "}));
    EXPECT_EQ(window.currentPayCode, "VAC");

    // A second run the same day changes nothing; no second bonus for the same date.
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "34.00");
}

TEST_F(TimeEmployedTest, ARunAtOneDayThenALaterOneLeavesWhatTheLaterRunAloneLeaves) {
    Setup();
    AddTimeRule(TimeRule{});
    Commit();
    SetToday(Day(2024, 2, 20));
    RunAdv();
    SetToday(Day(2024, 5, 16));
    RunAdv();
    const Rows twoRuns = History("E1", "VAC");
    const std::string balance = Balance("E1", "VAC");
    EXPECT_EQ(twoRuns.size(), 6u);  // the (empty) bonus row and five awards
    EXPECT_EQ(balance, "40.00");
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), twoRuns);
    EXPECT_EQ(Balance("E1", "VAC"), balance);
}

TEST_F(TimeEmployedTest, MinHoursPeriodBelowTheRequirementWritesTheUnchangedBalanceAndWarns) {
    PayCodeSetup payCode;
    payCode.requirements = "MINHOURS";
    Setup(payCode);
    TimeRule rule;
    rule.hoursToQualify = 40;
    AddTimeRule(rule);
    // 39.5 hours in the period 15 January .. 14 February, 40 in the next.
    Hours("E1", "REG", Day(2024, 1, 15), {8, 8, 8, 8, 7.5});
    Hours("E1", "REG", Day(2024, 2, 15), {8, 8, 8, 8, 8});
    Commit();
    SetToday(Day(2024, 3, 20));
    RunAdv();
    // Nothing worked before the hire date: the first period does not qualify either.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                                          "1/15/2024 SYSADD Accrued hours added by system. 0>0",
                                          "2/15/2024 SYSADD Accrued hours added by system. 0>0",
                                          "3/15/2024 SYSADD Accrued hours added by system. 0>8.00"}));
    EXPECT_EQ(Logged("No award is made").size(), 2u);
    EXPECT_EQ(Logged("No award is made").at(1),
              "W42000 #E1 VAC Employee worked (Interval hours) 39.5 hours of 40 to qualify. No award is made on "
              "2/15/2024.");
    EXPECT_EQ(window.warnings, 2);
}

TEST_F(TimeEmployedTest, TheRuleOfTheFirstYearGivesWayToTheNextOnTheFirstAnniversary) {
    Setup(PayCodeSetup{}, Day(2023, 3, 10));
    TimeRule first;
    first.oneTimeBonus = 5;  // reached on the hire date, before the policy's effective date: not granted
    AddTimeRule(first);
    TimeRule later;
    later.fromTime = 1;
    later.fromInterval = "Years";
    later.hoursAwarded = 12;
    later.oneTimeBonus = 3;
    AddTimeRule(later);
    Commit();
    SetToday(Day(2024, 5, 20));
    RunAdv();
    // The walk steps without awarding up to the effective date, then awards monthly; from 10 March 2024 (366
    // days employed) the second rule is in effect, with its bonus dated on the anniversary.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                                          "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                          "3/10/2024 SYSADD One Time Bonus added by the system. 16.00>19.00",
                                          "3/10/2024 SYSADD Accrued hours added by system. 19.00>31.00",
                                          "4/10/2024 SYSADD Accrued hours added by system. 31.00>43.00",
                                          "5/10/2024 SYSADD Accrued hours added by system. 43.00>55.00"}));
    EXPECT_EQ(Logged("Rule in effect"), (Rows{"I11600  ** Rule in effect is for <0 Months> time employed ",
                                              "I11600  ** Rule in effect is for <1 Years> time employed "}));
    EXPECT_EQ(Logged("has worked 366 days").size(), 1u);
    EXPECT_EQ(Logged("Date of one time bonus passed").size(), 1u);
    EXPECT_EQ(Balance("E1", "VAC"), "55.00");
}

TEST_F(TimeEmployedTest, ADateRuleAwardsOnceAYearOnItsMonthAndDayFromTheEffectiveDate) {
    Setup(PayCodeSetup{}, Day(2022, 3, 10));
    TimeRule rule;
    rule.awardRule = "Date";
    rule.awardEvery = 0;
    rule.awardInterval = "Years";
    rule.ruleDate = Day(2000, 7, 1);
    rule.repeat = "Yes";
    rule.hoursAwarded = 40;
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2026, 8, 20));
    RunAdv();
    const Rows expected{"7/1/2024 SYSADD Accrued hours added by system. 0>40.00",
                        "7/1/2025 SYSADD Accrued hours added by system. 40.00>80.00",
                        "7/1/2026 SYSADD Accrued hours added by system. 80.00>120.00"};
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "120.00");
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "120.00");
}

// Hired on 29 February, with a rule date of 29 February: in common years the award falls on 1 March, every
// year, and the rule of the second year starts on 1 March 2025.
TEST_F(TimeEmployedTest, AnEmployeeHiredOn29FebruaryWithA29FebruaryRuleDateIsAwardedEveryYear) {
    Setup(PayCodeSetup{}, Day(2024, 2, 29));
    TimeRule rule;
    rule.awardRule = "Date";
    rule.awardEvery = 0;
    rule.awardInterval = "Years";
    rule.ruleDate = Day(2000, 2, 29);
    rule.repeat = "Yes";
    rule.hoursAwarded = 40;
    AddTimeRule(rule);
    TimeRule later;
    later.fromTime = 1;
    later.fromInterval = "Years";
    later.awardRule = "Date";
    later.awardEvery = 0;
    later.awardInterval = "Years";
    later.ruleDate = Day(2000, 2, 29);
    later.repeat = "Yes";
    later.hoursAwarded = 50;
    AddTimeRule(later);
    Commit();
    SetToday(Day(2027, 3, 20));
    RunAdv();
    const Rows expected{"2/29/2024 SYSADD One Time Bonus added by the system. 0>0",
                        "2/29/2024 SYSADD Accrued hours added by system. 0>40.00",
                        "3/1/2025 SYSADD One Time Bonus added by the system. 40.00>40.00",
                        "3/1/2025 SYSADD Accrued hours added by system. 40.00>90.00",
                        "3/1/2026 SYSADD Accrued hours added by system. 90.00>140.00",
                        "3/1/2027 SYSADD Accrued hours added by system. 140.00>190.00"};
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Logged("Rule in effect").size(), 2u);
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "190.00");
}

// RULETime 2: the first two periods after each repeat date award, the others of the year do not.
TEST_F(TimeEmployedTest, ARuleRepeatedTwiceAwardsInTheFirstTwoPeriodsAfterEachRepeatDate) {
    Setup();
    TimeRule rule;
    rule.repeat = "Time";
    AddTimeRule(rule);
    Table("ACCRUAL_RULE_REP")
        .Text("POLPolicyName", kPolicy)
        .Text("POLPaycode", "VAC")
        .Text("RULEInterval", "0 Months")
        .Integer("RULETime", 2)
        .Post();
    Commit();
    SetToday(Day(2025, 4, 20));
    RunAdv();
    const Rows expected{"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                        "1/15/2024 SYSADD Accrued hours added by system. 0>8.00",
                        "2/15/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                        "1/15/2025 SYSADD Accrued hours added by system. 16.00>24.00",
                        "2/15/2025 SYSADD Accrued hours added by system. 24.00>32.00"};
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "32.00");
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), expected);
}

// A "Date" rule without repeat awards once in the walk, and keeps RULEComputed set in the shared rule row;
// the award is cut to the maximum balance.
TEST_F(TimeEmployedTest, ANonRepeatingDateRuleAwardsOnceAndIsMarkedComputed) {
    Setup(PayCodeSetup{}, Day(2022, 3, 10));
    TimeRule rule;
    rule.awardRule = "Date";
    rule.awardEvery = 0;
    rule.awardInterval = "Years";
    rule.ruleDate = Day(2000, 7, 1);
    rule.repeat = "No";
    rule.hoursAwarded = 40;
    rule.maxBalance = 30;
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2026, 8, 20));
    RunAdv();
    const Rows expected{"7/1/2024 SYSADD Accrued hours added by system. 0>40.00",
                        "7/1/2024 SYSADD Maximum balance exceeded, reduction. 40.00>30.00"};
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "30.00");
    db::TtbTable& rules = host.Component(AcrlComponent::tblAcrlRules);
    rules.First();
    EXPECT_TRUE(rules.FieldByName("RULEComputed")->AsBoolean());
    // The next walk clears the mark first, and writes the same rows again.
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "30.00");
}

// A hand edit inside a period is re-based once on the walk's balance and the hours taken are deducted once,
// also on a rerun; a time-employed pay code with strategy "DATE" walks as "START".
TEST_F(TimeEmployedTest, AHandEditAndTakenHoursCountOnceOnReruns) {
    PayCodeSetup payCode;
    payCode.strategy = "DATE";
    Setup(payCode);
    AddTimeRule(TimeRule{});
    HandEdit("E1", Day(2024, 2, 20), "VAC", kManualChangeComment, 0, 5);
    HoursRow("E1", "VAC", Day(2024, 3, 4), 6);
    Commit();
    SetToday(Day(2024, 4, 20));
    const Rows expected{"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                        "1/15/2024 SYSADD Accrued hours added by system. 0>8.00",
                        "2/15/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                        "2/20/2024 USEREDIT Manual edit by userid. 16.00>21.00",
                        "3/4/2024 SYSSUB System deducted hours taken by employee. 21.00>15.00",
                        "3/15/2024 SYSADD Accrued hours added by system. 15.00>23.00",
                        "4/15/2024 SYSADD Accrued hours added by system. 23.00>31.00"};
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        EXPECT_EQ(History("E1", "VAC"), expected) << run;
        EXPECT_EQ(Balance("E1", "VAC"), "31.00") << run;
    }
}

// The start is stepped over common years without awarding up to the effective date; a 29 February rule
// date is met on 1 March of the common years and on 29 February 2024.
TEST_F(TimeEmployedTest, A29FebruaryRuleDateSteppedAcrossCommonYearsReachesTheLeapDay) {
    Setup(PayCodeSetup{}, Day(2020, 5, 10));
    TimeRule rule;
    rule.awardRule = "Date";
    rule.awardEvery = 0;
    rule.awardInterval = "Years";
    rule.ruleDate = Day(2000, 2, 29);
    rule.repeat = "Yes";
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2025, 3, 20));
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), (Rows{"2/29/2024 SYSADD Accrued hours added by system. 0>8.00",
                                          "3/1/2025 SYSADD Accrued hours added by system. 8.00>16.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "16.00");
}

// A "&From" run rewrites the rows from its first period on from the history's balance, and grants no bonus
// that the history before its starting date already holds: it leaves what the full run left.
TEST_F(TimeEmployedTest, AFromRunLeavesWhatTheFullRunLeft) {
    Setup();
    TimeRule rule;
    rule.oneTimeBonus = 2;
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2024, 5, 20));
    RunAdv();
    const Rows full = History("E1", "VAC");
    window.fromDate = true;
    window.startingDate = Day(2024, 3, 1);
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), full);
    EXPECT_EQ(full.size(), 6u);
    EXPECT_EQ(Balance("E1", "VAC"), "42.00");
}

// The pay code's global carry-over on 31 December cuts the balance to its 20 hours once.
TEST_F(TimeEmployedTest, TheGlobalCarryOverCutsTheBalanceOnItsDate) {
    PayCodeSetup payCode;
    payCode.globCarryOverMMDD = "12/31";
    payCode.globCarryOverHrs = 20;
    Setup(payCode);
    AddTimeRule(TimeRule{});
    Commit();
    SetToday(Day(2025, 3, 20));
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        const Rows history = History("E1", "VAC");
        ASSERT_EQ(history.size(), 17u) << run;
        EXPECT_EQ(history[12], "12/15/2024 SYSADD Accrued hours added by system. 88.00>96.00") << run;
        EXPECT_EQ(history[13], "12/31/2024 SYSADD Global carryover update by system. 96.00>20.00") << run;
        EXPECT_EQ(history[14], "1/15/2025 SYSADD Accrued hours added by system. 20.00>28.00") << run;
        EXPECT_EQ(Balance("E1", "VAC"), "44.00") << run;
    }
}

// An award period of 0 days would never move the walk: the run ends with an engine error and the pay code's
// history stays as it was.
TEST_F(TimeEmployedTest, AnAwardPeriodOfNoDaysEndsTheRunWithAnEngineError) {
    Setup();
    TimeRule rule;
    rule.awardEvery = 0;
    rule.awardInterval = "Days";
    AddTimeRule(rule);
    HandEdit("E1", Day(2024, 2, 20), "VAC", kManualChangeComment, 0, 5);
    Commit();
    SetToday(Day(2024, 4, 20));
    EXPECT_THROW(RunAdv(), EAccrualEngineError);
    EXPECT_EQ(History("E1", "VAC"), (Rows{"2/20/2024 USEREDIT Manual edit by userid. 0.00>5.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "");
}

// A later run resumes at the last award up to the previous calculation date and makes it again: the rows
// before it stay as they were written, a rule changed since applies from that award on.
TEST_F(TimeEmployedTest, ALaterRunResumesAtTheLastAwardAndKeepsTheRowsBeforeIt) {
    Setup();
    TimeRule rule;
    rule.oneTimeBonus = 2;
    AddTimeRule(rule);
    HandEdit("E1", Day(2024, 3, 20), "VAC", kManualChangeComment, 0, 5);
    Commit();
    SetToday(Day(2024, 4, 20));
    RunAdv();
    db::TtbTable& rules = host.Component(AcrlComponent::tblAcrlRules);
    rules.First();
    rules.Edit();
    rules.FieldByName("RULEHoursAwarded")->SetAsFloat(10);
    rules.Post();
    SetToday(Day(2024, 6, 20));
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/15/2024 SYSADD One Time Bonus added by the system. 0>2.00",
                                          "1/15/2024 SYSADD Accrued hours added by system. 2.00>10.00",
                                          "2/15/2024 SYSADD Accrued hours added by system. 10.00>18.00",
                                          "3/15/2024 SYSADD Accrued hours added by system. 18.00>26.00",
                                          "3/20/2024 USEREDIT Manual edit by userid. 26.00>31.00",
                                          "4/15/2024 SYSADD Accrued hours added by system. 31.00>41.00",
                                          "5/15/2024 SYSADD Accrued hours added by system. 41.00>51.00",
                                          "6/15/2024 SYSADD Accrued hours added by system. 51.00>61.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "61.00");
}

// Runs at a first and then at a later date leave what one run at the later date leaves, and a second run
// that day changes nothing; each case walks its own rules.
struct ResumeCase {
    const char* name;
    std::vector<TimeRule> rules;
    PayCodeSetup payCode;
    int hireDate, firstRun, laterRun;
    std::string repeatTimes;  // RULETime of the repeat row of repeatRule; empty: none
    int bonusOption = 1;
    std::string repeatRule = "0 Months";
    int effectiveDate = Day(2024, 1, 1);
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class TimeEmployedResumeTest : public TimeEmployedTest, public ::testing::WithParamInterface<ResumeCase> {
protected:
    // The state before any calculation: no system row, no calculation date.
    void ForgetCalculations() {
        lib.DeleteSystemHistoryFrom("VAC", 0);
        db::TtbTable& previous = host.Component(AcrlComponent::tblAcrlPrev);
        previous.First();
        if (!previous.IsEmpty()) previous.Delete();
    }
};

TEST_P(TimeEmployedResumeTest, ARunThenALaterOneEqualsTheLaterRunAlone) {
    const ResumeCase& c = GetParam();
    Setup(c.payCode, c.hireDate, c.effectiveDate);
    for (const TimeRule& rule : c.rules) AddTimeRule(rule);
    if (!c.repeatTimes.empty())
        Table("ACCRUAL_RULE_REP")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", "VAC")
            .Text("RULEInterval", c.repeatRule)
            .Integer("RULETime", std::stoi(c.repeatTimes))
            .Post();
    if (c.bonusOption != 1) Table("ACCRUAL_OPTIONS").Text("OPTName", "BONUS").Integer("OPTValue", c.bonusOption).Post();
    HandEdit("E1", c.firstRun - 40, "VAC", kManualChangeComment, 0, 3);
    HoursRow("E1", "VAC", c.firstRun - 20, 4);
    HoursRow("E1", "VAC", c.laterRun - 30, 2);
    Commit();
    SetToday(c.firstRun);
    RunAdv();
    SetToday(c.laterRun);
    RunAdv();
    const Rows twoRuns = History("E1", "VAC");
    const std::string balance = Balance("E1", "VAC");
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), twoRuns);
    EXPECT_EQ(Balance("E1", "VAC"), balance);
    ForgetCalculations();
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), twoRuns);
    EXPECT_EQ(Balance("E1", "VAC"), balance);
    EXPECT_GT(twoRuns.size(), 4u);
}

// A "&From" run from a date inside the walk rewrites the rows from there and leaves what the full run left.
TEST_P(TimeEmployedResumeTest, AFromRunLeavesWhatTheFullRunLeft) {
    const ResumeCase& c = GetParam();
    Setup(c.payCode, c.hireDate, c.effectiveDate);
    for (const TimeRule& rule : c.rules) AddTimeRule(rule);
    if (!c.repeatTimes.empty())
        Table("ACCRUAL_RULE_REP")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", "VAC")
            .Text("RULEInterval", c.repeatRule)
            .Integer("RULETime", std::stoi(c.repeatTimes))
            .Post();
    if (c.bonusOption != 1) Table("ACCRUAL_OPTIONS").Text("OPTName", "BONUS").Integer("OPTValue", c.bonusOption).Post();
    HoursRow("E1", "VAC", c.firstRun - 20, 4);
    Commit();
    SetToday(c.laterRun);
    RunAdv();
    const Rows full = History("E1", "VAC");
    window.fromDate = true;
    window.startingDate = c.firstRun;
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), full);
}

TimeRule Monthly(double fromTime, const std::string& unit, double hours, double bonus = 0) {
    TimeRule r;
    r.fromTime = fromTime;
    r.fromInterval = unit;
    r.hoursAwarded = hours;
    r.oneTimeBonus = bonus;
    return r;
}

TimeRule Every(double every, const std::string& interval, double hours) {
    TimeRule r;
    r.awardEvery = every;
    r.awardInterval = interval;
    r.hoursAwarded = hours;
    return r;
}

TimeRule YearlyOn(int ruleDate, double fromTime, double hours) {
    TimeRule r;
    r.fromTime = fromTime;
    r.fromInterval = "Years";
    r.awardRule = "Date";
    r.awardEvery = 0;
    r.awardInterval = "Years";
    r.ruleDate = ruleDate;
    r.repeat = "Yes";
    r.hoursAwarded = hours;
    return r;
}

PayCodeSetup Strategy(const std::string& strategy) {
    PayCodeSetup p;
    p.strategy = strategy;
    return p;
}

TimeRule Repeated(TimeRule r) {
    r.repeat = "Time";
    return r;
}

TimeRule Capped(TimeRule r, double maxCarryOver) {
    r.maxCarryOver = maxCarryOver;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Walks, TimeEmployedResumeTest,
    ::testing::Values(
        ResumeCase{
            "MonthlyStart", {Monthly(0, "Months", 8, 2)}, {}, Day(2024, 1, 15), Day(2024, 5, 20), Day(2024, 9, 3)},
        ResumeCase{"MonthlyEnd",
                   {Monthly(0, "Months", 8)},
                   Strategy("END"),
                   Day(2024, 1, 15),
                   Day(2024, 5, 20),
                   Day(2024, 9, 3)},
        ResumeCase{"Quarterly", {Every(1, "Quarters", 20)}, {}, Day(2024, 1, 15), Day(2024, 8, 20), Day(2025, 3, 3)},
        ResumeCase{"Yearly", {Every(1, "Years", 80)}, {}, Day(2022, 3, 10), Day(2025, 5, 20), Day(2026, 4, 3)},
        ResumeCase{"RuleChangeAtTheSecondYear",
                   {Monthly(0, "Months", 8, 1), Monthly(2, "Years", 12, 4)},
                   {},
                   Day(2023, 3, 10),
                   Day(2025, 4, 20),
                   Day(2025, 8, 3)},
        // Resumed at the first award of the second rule, whose bonus comes again with it.
        ResumeCase{"BonusOption0",
                   {Monthly(0, "Months", 8, 1), Monthly(1, "Years", 12, 4)},
                   {},
                   Day(2023, 3, 10),
                   Day(2024, 3, 20),
                   Day(2024, 8, 3),
                   "",
                   0},
        ResumeCase{"BonusOption2",
                   {Monthly(0, "Months", 8, 1), Monthly(1, "Years", 12, 4)},
                   {},
                   Day(2023, 3, 10),
                   Day(2024, 3, 20),
                   Day(2024, 8, 3),
                   "",
                   2},
        ResumeCase{"RepeatedTwice",
                   {Repeated(Monthly(0, "Months", 8))},
                   {},
                   Day(2024, 1, 15),
                   Day(2025, 2, 20),
                   Day(2026, 3, 3),
                   "2"},
        // A salaried employee years past hire: the rule from five years awards three times a year from its
        // repeat date, and the balance is cut to the maximum carry-over before each award.
        ResumeCase{"RepeatedRuleYearsPastHire",
                   {Capped(Monthly(3, "Months", 6.67), 80), Capped(Repeated(Monthly(5, "Years", 10)), 80)},
                   {},
                   Day(2014, 3, 28),
                   Day(2026, 7, 20),
                   Day(2026, 12, 14),
                   "3",
                   1,
                   "5 Years",
                   Day(2010, 1, 1)},
        ResumeCase{"DateRules",
                   {YearlyOn(Day(2000, 7, 1), 0, 40), YearlyOn(Day(2000, 7, 1), 3, 60)},
                   {},
                   Day(2022, 3, 10),
                   Day(2025, 7, 20),
                   Day(2027, 7, 3)}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

// The award dates of one "User Date" rule by its interval and the pay code's strategy: "START" awards on
// the period boundaries from the hire date, "END" on the day before each.
struct IntervalCase {
    const char* name;
    std::string strategy;
    double every;
    std::string interval;
    double hours;
    int hireDate, today;
    std::vector<std::string> history;
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class TimeEmployedIntervalTest : public TimeEmployedTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TimeEmployedIntervalTest, AwardsOnTheBoundariesOfItsInterval) {
    const IntervalCase& c = GetParam();
    Setup(Strategy(c.strategy), c.hireDate);
    AddTimeRule(Every(c.every, c.interval, c.hours));
    Commit();
    SetToday(c.today);
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), c.history);
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), c.history);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, TimeEmployedIntervalTest,
    ::testing::Values(
        IntervalCase{"MonthlyEnd",
                     "END",
                     1,
                     "Months",
                     8,
                     Day(2024, 1, 15),
                     Day(2024, 4, 20),
                     {"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                      "2/14/2024 SYSADD Accrued hours added by system. 0>8.00",
                      "3/14/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                      "4/14/2024 SYSADD Accrued hours added by system. 16.00>24.00"}},
        IntervalCase{"QuarterlyStart",
                     "START",
                     1,
                     "Quarters",
                     20,
                     Day(2024, 1, 15),
                     Day(2025, 1, 20),
                     {"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                      "1/15/2024 SYSADD Accrued hours added by system. 0>20.00",
                      "4/15/2024 SYSADD Accrued hours added by system. 20.00>40.00",
                      "7/15/2024 SYSADD Accrued hours added by system. 40.00>60.00",
                      "10/15/2024 SYSADD Accrued hours added by system. 60.00>80.00",
                      "1/15/2025 SYSADD Accrued hours added by system. 80.00>100.00"}},
        IntervalCase{"QuarterlyEnd",
                     "END",
                     1,
                     "Quarters",
                     20,
                     Day(2024, 1, 15),
                     Day(2025, 1, 20),
                     {"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                      "4/14/2024 SYSADD Accrued hours added by system. 0>20.00",
                      "7/14/2024 SYSADD Accrued hours added by system. 20.00>40.00",
                      "10/14/2024 SYSADD Accrued hours added by system. 40.00>60.00",
                      "1/14/2025 SYSADD Accrued hours added by system. 60.00>80.00"}},
        // Hired before the policy's effective date: the years before it are stepped over without awarding.
        IntervalCase{"YearlyStart",
                     "START",
                     1,
                     "Years",
                     80,
                     Day(2022, 3, 10),
                     Day(2025, 4, 1),
                     {"3/10/2024 SYSADD Accrued hours added by system. 0>80.00",
                      "3/10/2025 SYSADD Accrued hours added by system. 80.00>160.00"}},
        IntervalCase{"TwoWeeksStart",
                     "START",
                     2,
                     "Weeks",
                     3,
                     Day(2024, 1, 15),
                     Day(2024, 3, 1),
                     {"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                      "1/15/2024 SYSADD Accrued hours added by system. 0>3.00",
                      "1/29/2024 SYSADD Accrued hours added by system. 3.00>6.00",
                      "2/12/2024 SYSADD Accrued hours added by system. 6.00>9.00",
                      "2/26/2024 SYSADD Accrued hours added by system. 9.00>12.00"}}),
    [](const ::testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.name); });

// A rule of the first anniversary with inactive days: "Active time only" moves the rule's start by them;
// with "Active and Inactive time" the rule changes on the anniversary, but the restart of its periods
// subtracts them and takes the anniversary only within 5 days of it.
struct InactiveCase {
    const char* name;
    int timeEmployedOption, inactiveDays;
    std::vector<std::string> history;
};

void PrintTo(const InactiveCase& c, std::ostream* os) { *os << c.name; }

class TimeEmployedInactiveTest : public TimeEmployedTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(TimeEmployedInactiveTest, TheSecondRuleStartsWhereItsDaysAreReached) {
    const InactiveCase& c = GetParam();
    Setup(PayCodeSetup{}, Day(2023, 3, 10));
    AddTimeRule(Monthly(0, "Months", 8));
    AddTimeRule(Monthly(1, "Years", 12));
    Table("ACCRUAL_OPTIONS").Text("OPTName", "TIMEEMPLOYED").Integer("OPTValue", c.timeEmployedOption).Post();
    if (c.inactiveDays > 0)
        Table("ACCRUAL_INACTIVE_EMP")
            .Text("EmpNo", "E1")
            .Day("INAVStartDate", Day(2023, 6, 1))
            .Day("INAVEndDate", Day(2023, 6, 1) + c.inactiveDays)
            .Post();
    Commit();
    SetToday(Day(2024, 5, 20));
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), c.history);
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), c.history);
}

const Rows kSecondRuleOnTheAnniversary{"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                                       "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                       "3/10/2024 SYSADD One Time Bonus added by the system. 16.00>16.00",
                                       "3/10/2024 SYSADD Accrued hours added by system. 16.00>28.00",
                                       "4/10/2024 SYSADD Accrued hours added by system. 28.00>40.00",
                                       "5/10/2024 SYSADD Accrued hours added by system. 40.00>52.00"};

INSTANTIATE_TEST_SUITE_P(
    InactiveDays, TimeEmployedInactiveTest,
    ::testing::Values(InactiveCase{"NoInactiveDays", 1, 0, kSecondRuleOnTheAnniversary},
                      InactiveCase{"FourDaysWithinTheTolerance", 1, 4, kSecondRuleOnTheAnniversary},
                      // 10 days: the search passes the anniversary by more than 5 days and moves on once more.
                      InactiveCase{"TenDaysMoveTheRestart",
                                   1,
                                   10,
                                   {"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                                    "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                    "3/10/2024 SYSADD One Time Bonus added by the system. 16.00>16.00",
                                    "5/10/2024 SYSADD Accrued hours added by system. 16.00>28.00"}},
                      InactiveCase{"ActiveAndInactiveTime30Days",
                                   1,
                                   30,
                                   {"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                                    "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                    "3/10/2024 SYSADD One Time Bonus added by the system. 16.00>16.00",
                                    "4/10/2024 SYSADD Accrued hours added by system. 16.00>28.00",
                                    "5/10/2024 SYSADD Accrued hours added by system. 28.00>40.00"}},
                      InactiveCase{"ActiveTimeOnly30Days",
                                   0,
                                   30,
                                   {"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                                    "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                    "3/10/2024 SYSADD One Time Bonus added by the system. 16.00>16.00",
                                    "3/10/2024 SYSADD Accrued hours added by system. 16.00>24.00",
                                    "4/10/2024 SYSADD Accrued hours added by system. 24.00>36.00",
                                    "5/10/2024 SYSADD Accrued hours added by system. 36.00>48.00"}}),
    [](const ::testing::TestParamInfo<InactiveCase>& info) { return std::string(info.param.name); });

// Carry-over per rule: each rule's own date and limit, switched with the rule in effect.
TEST_F(TimeEmployedTest, EachRuleCarriesOverOnItsOwnDateToItsOwnLimit) {
    Setup();
    AddTimeRule(Monthly(0, "Months", 8));
    AddTimeRule(Monthly(1, "Years", 10));
    const struct {
        const char* rule;
        const char* monthDay;
        double limit;
    } carryOvers[] = {{"0 Months", "6/30", 20}, {"1 Years", "3/31", 30}};
    for (const auto& c : carryOvers)
        Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", "VAC")
            .Integer("NEWTypeOfEntry", 2)
            .Boolean("NEWLogFeature2", false)
            .Text("NEWStrFeature1", c.rule)
            .Text("NEWStrFeature2", "Date")
            .Text("NEWStrFeature3", c.monthDay)
            .Number("NEWFltFeature1", c.limit)
            .Post();
    Commit();
    SetToday(Day(2025, 5, 20));
    const Rows expected{"1/15/2024 SYSADD One Time Bonus added by the system. 0>0",
                        "1/15/2024 SYSADD Accrued hours added by system. 0>8.00",
                        "2/15/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                        "3/15/2024 SYSADD Accrued hours added by system. 16.00>24.00",
                        "4/15/2024 SYSADD Accrued hours added by system. 24.00>32.00",
                        "5/15/2024 SYSADD Accrued hours added by system. 32.00>40.00",
                        "6/15/2024 SYSADD Accrued hours added by system. 40.00>48.00",
                        "6/30/2024 SYSADD Global carryover update by system. 48.00>20.00",
                        "7/15/2024 SYSADD Accrued hours added by system. 20.00>28.00",
                        "8/15/2024 SYSADD Accrued hours added by system. 28.00>36.00",
                        "9/15/2024 SYSADD Accrued hours added by system. 36.00>44.00",
                        "10/15/2024 SYSADD Accrued hours added by system. 44.00>52.00",
                        "11/15/2024 SYSADD Accrued hours added by system. 52.00>60.00",
                        "12/15/2024 SYSADD Accrued hours added by system. 60.00>68.00",
                        "1/15/2025 SYSADD One Time Bonus added by the system. 68.00>68.00",
                        "1/15/2025 SYSADD Accrued hours added by system. 68.00>78.00",
                        "2/15/2025 SYSADD Accrued hours added by system. 78.00>88.00",
                        "3/15/2025 SYSADD Accrued hours added by system. 88.00>98.00",
                        "3/31/2025 SYSADD Global carryover update by system. 98.00>30.00",
                        "4/15/2025 SYSADD Accrued hours added by system. 30.00>40.00",
                        "5/15/2025 SYSADD Accrued hours added by system. 40.00>50.00"};
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        EXPECT_EQ(History("E1", "VAC"), expected) << run;
        EXPECT_EQ(Balance("E1", "VAC"), "50.00") << run;
    }
    EXPECT_EQ(Logged("GLOBAL maximum carry over exceeded").size(), 2u);
    EXPECT_EQ(window.warnings, 0);
}

// A taken-hours row after the carry-over date meets the cut first; a hand edit before it counts before
// both: the rows stand in the order the balance moved.
TEST_F(TimeEmployedTest, ADeductAfterTheCarryOverDateIsTakenFromTheCutBalance) {
    PayCodeSetup payCode;
    payCode.globCarryOverMMDD = "12/31";
    payCode.globCarryOverHrs = 20;
    Setup(payCode);
    AddTimeRule(TimeRule{});
    HandEdit("E1", Day(2024, 12, 20), "VAC", kManualChangeComment, 0, 4);
    HoursRow("E1", "VAC", Day(2025, 1, 6), 5);
    Commit();
    SetToday(Day(2025, 2, 20));
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        const Rows history = History("E1", "VAC");
        ASSERT_EQ(history.size(), 18u) << run << ::testing::PrintToString(history);
        EXPECT_EQ(history[12], "12/15/2024 SYSADD Accrued hours added by system. 88.00>96.00") << run;
        EXPECT_EQ(history[13], "12/20/2024 USEREDIT Manual edit by userid. 96.00>100.00") << run;
        EXPECT_EQ(history[14], "12/31/2024 SYSADD Global carryover update by system. 100.00>20.00") << run;
        EXPECT_EQ(history[15], "1/6/2025 SYSSUB System deducted hours taken by employee. 20.00>15.00") << run;
        EXPECT_EQ(history[16], "1/15/2025 SYSADD Accrued hours added by system. 15.00>23.00") << run;
        EXPECT_EQ(Balance("E1", "VAC"), "31.00") << run;
    }
}

// The one-time bonus with options 0 and 2: added to the balance in the period's award, on a row of its own
// before the award's, "*" marking the award rows of the periods where the bonus step ran with option 0;
// PAYForfeitBonus holds it back until a period has the hours to qualify.
struct BonusCase {
    const char* name;
    int option;
    bool forfeit;
    std::vector<std::string> history;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }

class TimeEmployedBonusTest : public TimeEmployedTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(TimeEmployedBonusTest, TheBonusIsAddedInTheAwardOfTheFirstPeriodThatMayHaveIt) {
    const BonusCase& c = GetParam();
    PayCodeSetup payCode;
    payCode.forfeitBonus = c.forfeit;
    Setup(payCode);
    TimeRule rule;
    rule.hoursToQualify = 40;
    rule.oneTimeBonus = 5;
    AddTimeRule(rule);
    Table("ACCRUAL_OPTIONS").Text("OPTName", "BONUS").Integer("OPTValue", c.option).Post();
    Hours("E1", "REG", Day(2024, 2, 15), {8, 8, 8, 6});     // 30 hours: 6 of the 8 awarded
    Hours("E1", "REG", Day(2024, 3, 15), {8, 8, 8, 8, 8});  // 40 hours: qualifies for the bonus
    Commit();
    SetToday(Day(2024, 4, 20));
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        EXPECT_EQ(History("E1", "VAC"), c.history) << run;
        EXPECT_EQ(Balance("E1", "VAC"), "19.00") << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, TimeEmployedBonusTest,
                         ::testing::Values(BonusCase{"Option0",
                                                     0,
                                                     false,
                                                     {"1/15/2024 SYSADD One Time Bonus added by the system. 0>5.00",
                                                      "1/15/2024 SYSADD Accrued hours added by system.* 5.00>5.00",
                                                      "2/15/2024 SYSADD Accrued hours added by system. 5.00>5.00",
                                                      "3/15/2024 SYSADD Accrued hours added by system. 5.00>11.00",
                                                      "4/15/2024 SYSADD Accrued hours added by system. 11.00>19.00"}},
                                           BonusCase{"Option0Forfeit",
                                                     0,
                                                     true,
                                                     {"1/15/2024 SYSADD Accrued hours added by system.* 0>0",
                                                      "2/15/2024 SYSADD Accrued hours added by system.* 0>0",
                                                      "3/15/2024 SYSADD Accrued hours added by system.* 0>6.00",
                                                      "4/15/2024 SYSADD One Time Bonus added by the system. 6.00>11.00",
                                                      "4/15/2024 SYSADD Accrued hours added by system.* 11.00>19.00"}},
                                           BonusCase{"Option2Forfeit",
                                                     2,
                                                     true,
                                                     {"1/15/2024 SYSADD Accrued hours added by system. 0>0",
                                                      "2/15/2024 SYSADD Accrued hours added by system. 0>0",
                                                      "3/15/2024 SYSADD Accrued hours added by system. 0>6.00",
                                                      "4/15/2024 SYSADD One Time Bonus added by the system. 6.00>11.00",
                                                      "4/15/2024 SYSADD Accrued hours added by system. 11.00>19.00"}}),
                         [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

// A "Date" rule reached a few days before the anniversary on which its bonus is dated: that year's award
// is not made (W 13400), the next year's is.
TEST_F(TimeEmployedTest, ADateRuleAwardBeforeItsBonusDateIsNotEffective) {
    Setup(PayCodeSetup{}, Day(2023, 3, 10));
    TimeRule rule = YearlyOn(Day(2000, 3, 7), 1, 40);
    rule.oneTimeBonus = 5;
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2025, 4, 1));
    const Rows expected{"3/10/2024 SYSADD One Time Bonus added by the system. 0>5.00",
                        "3/7/2025 SYSADD Accrued hours added by system. 5.00>45.00"};
    for (int run = 1; run <= 2; ++run) {
        host.log.clear();
        RunAdv();
        EXPECT_EQ(History("E1", "VAC"), expected) << run;
        EXPECT_EQ(Logged("not effective"), (Rows{"W13400 #E1 VAC Award Date is not effective at  3/7/2024"})) << run;
    }
}

// The periods start again at the new rule's anniversary, here two months after the rule changed (10
// inactive days): the hours taken before it, in the last period of the old rule and in the months skipped,
// are deducted once.
TEST_F(TimeEmployedTest, HoursTakenBeforeTheRestartOfTheNewRuleAreDeducted) {
    Setup(PayCodeSetup{}, Day(2023, 3, 10));
    AddTimeRule(Monthly(0, "Months", 8));
    AddTimeRule(Monthly(1, "Years", 12));
    Table("ACCRUAL_INACTIVE_EMP")
        .Text("EmpNo", "E1")
        .Day("INAVStartDate", Day(2023, 6, 1))
        .Day("INAVEndDate", Day(2023, 6, 11))
        .Post();
    HoursRow("E1", "VAC", Day(2024, 2, 20), 4);
    HoursRow("E1", "VAC", Day(2024, 4, 1), 2);
    HoursRow("E1", "VAC", Day(2024, 4, 25), 1);
    Commit();
    // Before the new anniversary: hours taken up to yesterday are deducted, the later ones wait.
    SetToday(Day(2024, 4, 20));
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                                          "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                          "2/20/2024 SYSSUB System deducted hours taken by employee. 16.00>12.00",
                                          "4/1/2024 SYSSUB System deducted hours taken by employee. 12.00>10.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "10.00");
    SetToday(Day(2024, 5, 20));
    const Rows expected{"1/10/2024 SYSADD Accrued hours added by system. 0>8.00",
                        "2/10/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                        "2/20/2024 SYSSUB System deducted hours taken by employee. 16.00>12.00",
                        "3/10/2024 SYSADD One Time Bonus added by the system. 12.00>12.00",
                        "4/1/2024 SYSSUB System deducted hours taken by employee. 12.00>10.00",
                        "4/25/2024 SYSSUB System deducted hours taken by employee. 10.00>9.00",
                        "5/10/2024 SYSADD Accrued hours added by system. 9.00>21.00"};
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        EXPECT_EQ(History("E1", "VAC"), expected) << run;
        EXPECT_EQ(Balance("E1", "VAC"), "21.00") << run;
    }
}

// The pay code's carry-over on 29 February cuts a balance at its limit (to the same value, with its row)
// and leaves one below it alone.
class TimeEmployedCarryOverLimitTest : public TimeEmployedTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimeEmployedCarryOverLimitTest, ABalanceAtTheLimitIsCutAndOneBelowItIsNot) {
    const int limit = GetParam();
    PayCodeSetup payCode;
    payCode.globCarryOverMMDD = "2/29";
    payCode.globCarryOverHrs = limit;
    Setup(payCode);
    AddTimeRule(TimeRule{});
    Commit();
    SetToday(Day(2024, 3, 20));
    RunAdv();
    Rows cuts;
    for (const std::string& row : History("E1", "VAC"))
        if (row.find("Global carryover") != std::string::npos) cuts.push_back(row);
    EXPECT_EQ(cuts, limit == 16 ? Rows{"2/29/2024 SYSADD Global carryover update by system. 16.00>16.00"} : Rows{});
    EXPECT_EQ(Balance("E1", "VAC"), "24.00");
}

INSTANTIATE_TEST_SUITE_P(Limits, TimeEmployedCarryOverLimitTest, ::testing::Values(16, 17));

// Hours taken today are deducted by tomorrow's calculation, not today's.
TEST_F(TimeEmployedTest, HoursTakenTodayAreDeductedTomorrow) {
    Setup();
    AddTimeRule(TimeRule{});
    HoursRow("E1", "VAC", Day(2024, 3, 20), 3);
    Commit();
    SetToday(Day(2024, 3, 20));
    RunAdv();
    EXPECT_EQ(Balance("E1", "VAC"), "24.00");
    SetToday(Day(2024, 3, 21));
    RunAdv();
    EXPECT_EQ(History("E1", "VAC").back(), "3/20/2024 SYSSUB System deducted hours taken by employee. 24.00>21.00");
    EXPECT_EQ(Balance("E1", "VAC"), "21.00");
}

// Rules from 0 and from 5 years: the second is in effect from the fifth anniversary, 1827 days with the two
// leap days, and its change is announced once.
TEST_F(TimeEmployedTest, TheRuleOfFiveYearsStartsOnTheFifthAnniversary) {
    Setup(PayCodeSetup{}, Day(2019, 3, 10));
    AddTimeRule(Monthly(0, "Years", 8));
    AddTimeRule(Monthly(5, "Years", 12));
    Commit();
    SetToday(Day(2024, 5, 20));
    RunAdv();
    EXPECT_EQ(History("E1", "VAC"), kSecondRuleOnTheAnniversary);
    EXPECT_EQ(Logged("has worked"),
              (Rows{"I13200  Employee #E1  has worked 0 days.", "I13200  Employee #E1  has worked 1827 days."}));
    EXPECT_EQ(Logged("Rule in effect"), (Rows{"I11600  ** Rule in effect is for <0 Years> time employed ",
                                              "I11600  ** Rule in effect is for <5 Years> time employed "}));
}

// Hired on 29 February: a yearly "User Date" rule awards on 29 February in leap years and on 1 March in
// common years, every year, whichever way the walk reaches the period (from the start, stepped forward to the
// effective date, or at a rule's restart).
struct LeapDayCase {
    const char* name;
    int effectiveDate;
    std::vector<TimeRule> rules;
    std::string strategy;
    Rows awards;
    std::string daysWorked;  // the last "has worked" line
};

void PrintTo(const LeapDayCase& c, std::ostream* os) { *os << c.name; }

class TimeEmployedLeapDayTest : public TimeEmployedTest, public ::testing::WithParamInterface<LeapDayCase> {};

TEST_P(TimeEmployedLeapDayTest, YearlyAwardsKeepTo29FebruaryOr1March) {
    const LeapDayCase& c = GetParam();
    PayCodeSetup payCode;
    payCode.strategy = c.strategy;
    Setup(payCode, Day(2016, 2, 29), c.effectiveDate);
    for (const TimeRule& rule : c.rules) AddTimeRule(rule);
    Commit();
    SetToday(Day(2021, 6, 1));
    for (int run = 1; run <= 2; ++run) {
        host.log.clear();
        RunAdv();
        Rows awards;
        for (const std::string& row : History("E1", "VAC"))
            if (row.find("Accrued hours") != std::string::npos) awards.push_back(row.substr(0, row.find(' ')));
        EXPECT_EQ(awards, c.awards) << run;
        if (run == 1) {
            ASSERT_FALSE(Logged("has worked").empty());
            EXPECT_EQ(Logged("has worked").back(), "I13200  Employee #E1  has worked " + c.daysWorked + " days.");
        }
    }
}

TimeRule YearlyUserDate(double fromTime, const std::string& unit, double hours) {
    TimeRule r;
    r.fromTime = fromTime;
    r.fromInterval = unit;
    r.awardEvery = 1;
    r.awardInterval = "Years";
    r.hoursAwarded = hours;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Walks, TimeEmployedLeapDayTest,
    ::testing::Values(LeapDayCase{"FromTheHireDate",
                                  Day(2016, 1, 1),
                                  {YearlyUserDate(0, "Years", 40)},
                                  "START",
                                  {"2/29/2016", "3/1/2017", "3/1/2018", "3/1/2019", "2/29/2020", "3/1/2021"},
                                  "0"},
                      LeapDayCase{"SteppedToTheEffectiveDate",
                                  Day(2018, 6, 1),
                                  {YearlyUserDate(0, "Years", 40)},
                                  "START",
                                  {"3/1/2019", "2/29/2020", "3/1/2021"},
                                  "0"},
                      // The rule of five years starts on 1 March 2021, 1827 days after the hire date; the periods start
                      // again there.
                      LeapDayCase{"RestartedAtTheFifthYear",
                                  Day(2016, 1, 1),
                                  {YearlyUserDate(0, "Years", 40), YearlyUserDate(5, "Years", 80)},
                                  "START",
                                  {"2/29/2016", "3/1/2017", "3/1/2018", "3/1/2019", "2/29/2020", "3/1/2021"},
                                  "1827"},
                      LeapDayCase{"EndOfEachYear",
                                  Day(2016, 1, 1),
                                  {YearlyUserDate(0, "Years", 40)},
                                  "END",
                                  {"2/28/2017", "2/28/2018", "2/28/2019", "2/28/2020", "2/28/2021"},
                                  "0"}),
    [](const ::testing::TestParamInfo<LeapDayCase>& info) { return std::string(info.param.name); });

// The global carry-over of yearly periods that start on its month and day: each cut stands on its own date,
// before that date's award, once; a rerun finds it recorded and adds nothing. A date inside the periods, or
// on the start of monthly periods, is cut on that date as well.
struct CarryOverCase {
    const char* name;
    int hireDate;
    std::string strategyInterval;  // "Hire Date": the carry-over takes the hire date's month and day
    std::string monthDay;          // else PAYGlobCarryOverMMDD
    double limit;
    std::vector<TimeRule> rules;
    Rows history;
    std::string balance;
};

void PrintTo(const CarryOverCase& c, std::ostream* os) { *os << c.name; }

class TimeEmployedCarryOverDateTest : public TimeEmployedTest, public ::testing::WithParamInterface<CarryOverCase> {};

TEST_P(TimeEmployedCarryOverDateTest, EachCutStandsOnItsDateBeforeThatDaysAward) {
    const CarryOverCase& c = GetParam();
    PayCodeSetup payCode;
    payCode.strategyInterval = c.strategyInterval;
    payCode.globCarryOverMMDD = c.monthDay;
    payCode.globCarryOverHrs = static_cast<int>(c.limit);
    Setup(payCode, c.hireDate, Day(2016, 1, 1));
    frame.carryOverDate = c.strategyInterval;
    for (const TimeRule& rule : c.rules) AddTimeRule(rule);
    Commit();
    SetToday(Day(2021, 6, 1));
    for (int run = 1; run <= 2; ++run) {
        RunAdv();
        EXPECT_EQ(History("E1", "VAC"), c.history) << run;
        EXPECT_EQ(Balance("E1", "VAC"), c.balance) << run;
    }
}

TimeRule Yearly(double fromTime, double hours, double bonus = 0) {
    TimeRule r = YearlyUserDate(fromTime, "Years", hours);
    r.oneTimeBonus = bonus;
    return r;
}

// The award rows of a yearly walk from 0 to 120 hours (the bonus row of the first rule holds no hours), then
// of the years that meet the carry-over to 100 hours.
Rows FirstYears(const std::string& day, const std::string& secondYear, const std::string& thirdYear) {
    return {day + "2016 SYSADD One Time Bonus added by the system. 0>0",
            day + "2016 SYSADD Accrued hours added by system. 0>40.00",
            secondYear + " SYSADD Accrued hours added by system. 40.00>80.00",
            thirdYear + " SYSADD Accrued hours added by system. 80.00>120.00"};
}

Rows operator+(Rows rows, const Rows& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

constexpr const char* kCut = " SYSADD Global carryover update by system. ";
constexpr const char* kAward = " SYSADD Accrued hours added by system. ";

INSTANTIATE_TEST_SUITE_P(
    Dates, TimeEmployedCarryOverDateTest,
    ::testing::Values(CarryOverCase{"HireDateOf29February",
                                    Day(2016, 2, 29),
                                    "Hire Date",
                                    "",
                                    100,
                                    {Yearly(0, 40), Yearly(5, 80, 8)},
                                    FirstYears("2/29/", "3/1/2017", "3/1/2018") +
                                        Rows{std::string("3/1/2019") + kCut + "120.00>100.00",
                                             std::string("3/1/2019") + kAward + "100.00>140.00",
                                             std::string("2/29/2020") + kCut + "140.00>100.00",
                                             std::string("2/29/2020") + kAward + "100.00>140.00",
                                             std::string("3/1/2021") + kCut + "140.00>100.00",
                                             "3/1/2021 SYSADD One Time Bonus added by the system. 100.00>108.00",
                                             std::string("3/1/2021") + kAward + "108.00>188.00"},
                                    "188.00"},
                      CarryOverCase{"HireDateOf15March",
                                    Day(2016, 3, 15),
                                    "Hire Date",
                                    "",
                                    100,
                                    {Yearly(0, 40), Yearly(5, 80, 8)},
                                    FirstYears("3/15/", "3/15/2017", "3/15/2018") +
                                        Rows{std::string("3/15/2019") + kCut + "120.00>100.00",
                                             std::string("3/15/2019") + kAward + "100.00>140.00",
                                             std::string("3/15/2020") + kCut + "140.00>100.00",
                                             std::string("3/15/2020") + kAward + "100.00>140.00",
                                             std::string("3/15/2021") + kCut + "140.00>100.00",
                                             "3/15/2021 SYSADD One Time Bonus added by the system. 100.00>108.00",
                                             std::string("3/15/2021") + kAward + "108.00>188.00"},
                                    "188.00"},
                      // The pay code's own month and day, the hire date's.
                      CarryOverCase{"MonthAndDayOnTheAnniversary",
                                    Day(2016, 3, 15),
                                    "",
                                    "3/15",
                                    100,
                                    {Yearly(0, 40)},
                                    FirstYears("3/15/", "3/15/2017", "3/15/2018") +
                                        Rows{std::string("3/15/2019") + kCut + "120.00>100.00",
                                             std::string("3/15/2019") + kAward + "100.00>140.00",
                                             std::string("3/15/2020") + kCut + "140.00>100.00",
                                             std::string("3/15/2020") + kAward + "100.00>140.00",
                                             std::string("3/15/2021") + kCut + "140.00>100.00",
                                             std::string("3/15/2021") + kAward + "100.00>140.00"},
                                    "140.00"},
                      CarryOverCase{"MonthAndDayInsideTheYear",
                                    Day(2016, 3, 15),
                                    "",
                                    "12/31",
                                    100,
                                    {Yearly(0, 40)},
                                    FirstYears("3/15/", "3/15/2017", "3/15/2018") +
                                        Rows{std::string("12/31/2018") + kCut + "120.00>100.00",
                                             std::string("3/15/2019") + kAward + "100.00>140.00",
                                             std::string("12/31/2019") + kCut + "140.00>100.00",
                                             std::string("3/15/2020") + kAward + "100.00>140.00",
                                             std::string("12/31/2020") + kCut + "140.00>100.00",
                                             std::string("3/15/2021") + kAward + "100.00>140.00"},
                                    "140.00"},
                      CarryOverCase{"MonthAndDayOnAMonthlyPeriodStart",
                                    Day(2020, 12, 15),
                                    "",
                                    "3/15",
                                    20,
                                    {TimeRule{}},
                                    Rows{"12/15/2020 SYSADD One Time Bonus added by the system. 0>0",
                                         std::string("12/15/2020") + kAward + "0>8.00",
                                         std::string("1/15/2021") + kAward + "8.00>16.00",
                                         std::string("2/15/2021") + kAward + "16.00>24.00",
                                         std::string("3/15/2021") + kCut + "24.00>20.00",
                                         std::string("3/15/2021") + kAward + "20.00>28.00",
                                         std::string("4/15/2021") + kAward + "28.00>36.00",
                                         std::string("5/15/2021") + kAward + "36.00>44.00"},
                                    "44.00"}),
    [](const ::testing::TestParamInfo<CarryOverCase>& info) { return std::string(info.param.name); });

// A repeated rule that comes into effect years into the walk starts its repeat cycle there: it awards its
// repeat count from its own start and then once a year again, and the walk never goes back to an earlier
// period (nor meets its awards and bonus a second time).
TEST_F(TimeEmployedTest, ARepeatedRuleReachedLaterStartsItsCycleWhereItStarts) {
    Setup(PayCodeSetup{}, Day(2019, 3, 10), Day(2019, 1, 1));
    AddTimeRule(Monthly(0, "Months", 8, 2));
    AddTimeRule(Repeated(Monthly(2, "Years", 10)));
    Table("ACCRUAL_RULE_REP")
        .Text("POLPolicyName", kPolicy)
        .Text("POLPaycode", "VAC")
        .Text("RULEInterval", "2 Years")
        .Integer("RULETime", 3)
        .Post();
    Commit();
    SetToday(Day(2022, 6, 20));
    for (int run = 1; run <= 2; ++run) {
        host.log.clear();
        RunAdv();
        Rows awards, bonuses;
        for (const std::string& row : History("E1", "VAC")) {
            const std::string day = row.substr(0, row.find(' '));
            if (row.find("Accrued hours") != std::string::npos) awards.push_back(day);
            if (row.find("One Time Bonus") != std::string::npos) bonuses.push_back(day);
        }
        Rows expected;
        for (int month = 0; month < 24; ++month)
            expected.push_back(DateToText(Day(2019 + (month + 2) / 12, (month + 2) % 12 + 1, 10)));
        for (const char* day : {"3/10/2021", "4/10/2021", "5/10/2021", "3/10/2022", "4/10/2022", "5/10/2022"})
            expected.push_back(day);
        EXPECT_EQ(awards, expected) << run;
        EXPECT_EQ(bonuses, (Rows{"3/10/2019", "3/10/2021"})) << run;
        EXPECT_EQ(Logged("Rule in effect"), (Rows{"I11600  ** Rule in effect is for <0 Months> time employed ",
                                                  "I11600  ** Rule in effect is for <2 Years> time employed "}))
            << run;
        EXPECT_EQ(Balance("E1", "VAC"), "254.00") << run;  // 24 x 8, the first rule's bonus of 2, 6 x 10
    }
}

// Bonus option 1 with PAYForfeitBonus: a period below the hours to qualify grants no bonus and keeps it due;
// the first period that reaches them grants it once, its row dated on the day the rule was reached and its log
// line naming the award's date.
TEST_F(TimeEmployedTest, AForfeitedOptionOneBonusWaitsForAPeriodWithTheHoursToQualify) {
    SetupForfeitedBonus();
    // 15 March 2021 is a Monday. E1 works 4 hours every weekday; E2 too until 14 April, then 8 hours.
    Hours("E1", "REG", Day(2021, 3, 15), Repeat({4, 4, 4, 4, 4, 0, 0}, 19));
    Hours("E2", "REG", Day(2021, 3, 15), Repeat({4, 4, 4, 4, 4, 0, 0}, 5));
    Hours("E2", "REG", Day(2021, 4, 15), Repeat({8, 8, 8, 8, 8, 0, 0}, 14));
    Commit();
    SetToday(Day(2021, 7, 20));
    for (int run = 1; run <= 2; ++run) {
        host.log.clear();
        RunAdv();
        for (const std::string& row : History("E1", "VAC")) EXPECT_EQ(row.find("One Time Bonus"), std::string::npos);
        EXPECT_EQ(Balance("E1", "VAC"), "17.40") << run;
        // Each period of the first run logs its forfeit; a rerun walks again from the last award only.
        const Rows held = Logged("No award is made");
        ASSERT_EQ(held.size(), run == 1 ? 4u : 1u) << run;
        if (run == 1)
            EXPECT_EQ(held[0],
                      "I13400 #E1 VAC Employee worked (Interval hours) 88 of 120 hours to qualify. No award is made "
                      "on 4/14/2021.");

        host.log.clear();
        Run(advCalc, "E2", "VAC");
        // The bonus takes effect on its day: the award rows after it count it.
        EXPECT_EQ(History("E2", "VAC"), (Rows{"3/15/2021 SYSADD One Time Bonus added by the system. 0>3.00",
                                              "4/14/2021 SYSADD Accrued hours added by system. 3.00>7.40",
                                              "5/14/2021 SYSADD Accrued hours added by system. 7.40>13.40",
                                              "6/14/2021 SYSADD Accrued hours added by system. 13.40>19.40",
                                              "7/14/2021 SYSADD Accrued hours added by system. 19.40>25.40"}))
            << run;
        if (run == 1)
            EXPECT_EQ(Logged("Award 3 hours"),
                      (Rows{"I13400 #E2 VAC Employee worked (Interval hours) 180 of 120 hours to qualify.Award 3 "
                            "hours of One time bonus on 5/14/2021."}));
    }
}

}  // namespace
}  // namespace accruals::testing

namespace accruals::testing {
namespace {

// Hand edits, hours taken and the carry-over each take effect on their own day, in calendar order (on one day:
// a balance set by hand, the cut, the award, the hours taken, a change by hand). 56 hours carried in before
// the hire date (15 January 2024), 8 hours a month on the 15th, carry-over on 1 March to 40 hours. Every row's
// old balance is the new balance of the row before it.
TEST_F(TimeEmployedTest, HandEditsHoursTakenAndTheCarryOverTakeEffectInCalendarOrder) {
    const std::string& award = kAwardRow;
    const std::string& cut = kCutRow;
    const std::string& taken = kTakenRow;
    const std::string& change = kChangeRow;
    const std::string& set = kSetRow;
    // The history from 2/15 on.
    const std::vector<CalendarCase> cases{
        {"T1",
         "a hand edit after the carry-over day counts after the cut",
         {},
         {{Day(2024, 3, 5), 20}},
         0,
         {},
         {"2/15/2024" + award + "64.00>72.00", "3/1/2024" + cut + "72.00>40.00", "3/5/2024" + change + "40.00>60.00",
          "3/15/2024" + award + "60.00>68.00", "4/15/2024" + award + "68.00>76.00"},
         "76.00"},
        {"T2",
         "the same with hours taken in the period",
         {{Day(2024, 3, 10), 8}},
         {{Day(2024, 3, 5), 20}},
         0,
         {},
         {"2/15/2024" + award + "64.00>72.00", "3/1/2024" + cut + "72.00>40.00", "3/5/2024" + change + "40.00>60.00",
          "3/10/2024" + taken + "60.00>52.00", "3/15/2024" + award + "52.00>60.00",
          "4/15/2024" + award + "60.00>68.00"},
         "68.00"},
        {"T3",
         "hours taken before the carry-over day come off the balance it cuts",
         {{Day(2024, 2, 20), 24}},
         {},
         0,
         {},
         {"2/15/2024" + award + "64.00>72.00", "2/20/2024" + taken + "72.00>48.00", "3/1/2024" + cut + "48.00>40.00",
          "3/15/2024" + award + "40.00>48.00", "4/15/2024" + award + "48.00>56.00"},
         "56.00"},
        {"T4",
         "a balance set by hand, then hours taken the same day",
         {{Day(2024, 3, 5), 8}},
         {},
         Day(2024, 3, 5),
         {},
         {"2/15/2024" + award + "64.00>72.00", "3/1/2024" + cut + "72.00>40.00", "3/5/2024" + set + "40.00>30.00",
          "3/5/2024" + taken + "30.00>22.00", "3/15/2024" + award + "22.00>30.00", "4/15/2024" + award + "30.00>38.00"},
         "38.00"},
    };
    PayCodeSetup payCode;
    payCode.globCarryOverMMDD = "03/01";
    payCode.globCarryOverHrs = 40;
    Setup(payCode);
    AddTimeRule(TimeRule{});
    for (const CalendarCase& c : cases) {
        AddCalendarCase(c);
        HandEdit(c.empNo, Day(2023, 12, 31), "VAC", "Manual edit : Balance carried in *.", 0, 56);
    }
    Commit();
    SetToday(Day(2024, 4, 20));
    for (const CalendarCase& c : cases) {
        Rows expected{"12/31/2023 USEREDIT Manual edit : Balance carried in *. 0.00>56.00",
                      "1/15/2024 SYSADD One Time Bonus added by the system. 56.00>56.00",
                      "1/15/2024" + award + "56.00>64.00"};
        expected.insert(expected.end(), c.history.begin(), c.history.end());
        for (int run = 1; run <= 2; ++run) {
            Run(advCalc, c.empNo, "VAC");
            EXPECT_EQ(History(c.empNo, "VAC"), expected) << c.name << " run " << run;
            EXPECT_EQ(Balance(c.empNo, "VAC"), c.balance) << c.name << " run " << run;
        }
    }
}

}  // namespace
}  // namespace accruals::testing

namespace accruals::testing {
namespace {

// Bonus option 1: the one-time bonus is dated on the day the employee reached the rule and counts from that
// day, though the award that grants it comes later: the rows between count it, a carry-over between cuts a
// balance that holds it, and a run on a later day, resumed or not, leaves what one run leaves.
TEST_F(TimeEmployedTest, AnOptionOneBonusCountsFromTheDayTheRuleIsReached) {
    const std::string& bonus = kBonusRow;
    const std::string& award = kAwardRow;
    const std::string& cut = kCutRow;
    const std::string& taken = kTakenRow;
    const std::string& change = kChangeRow;
    const std::vector<CalendarCase> cases{
        {"B1",
         "hours taken and a hand edit before the first award of periods that end",
         {{Day(2024, 1, 18), 8}, {Day(2024, 2, 20), 2}},
         {{Day(2024, 1, 20), 10}},
         0,
         {Day(2024, 2, 25), Day(2024, 3, 20)},
         {"1/15/2024" + bonus + "0>30.00", "1/18/2024" + taken + "30.00>22.00", "1/20/2024" + change + "22.00>32.00",
          "1/31/2024" + cut + "32.00>25.00", "2/14/2024" + award + "25.00>33.00", "2/20/2024" + taken + "33.00>31.00",
          "3/14/2024" + award + "31.00>39.00"},
         "39.00"},
        {"B2",
         "the carry-over before the first award cuts a balance that holds the bonus",
         {},
         {},
         0,
         {Day(2024, 4, 1)},
         {"1/15/2024" + bonus + "0>30.00", "1/31/2024" + cut + "30.00>25.00", "2/14/2024" + award + "25.00>33.00",
          "3/14/2024" + award + "33.00>41.00"},
         "41.00"},
        {"B3",
         "one run a day",
         {{Day(2024, 1, 18), 8}},
         {},
         0,
         {Day(2024, 1, 16), Day(2024, 1, 19), Day(2024, 2, 14), Day(2024, 2, 15), Day(2024, 3, 20)},
         {"1/15/2024" + bonus + "0>30.00", "1/18/2024" + taken + "30.00>22.00", "2/14/2024" + award + "22.00>30.00",
          "3/14/2024" + award + "30.00>38.00"},
         "38.00"},
    };
    PayCodeSetup payCode;
    payCode.strategy = "END";
    payCode.globCarryOverMMDD = "01/31";
    payCode.globCarryOverHrs = 25;
    Setup(payCode);
    TimeRule rule;
    rule.oneTimeBonus = 30;
    AddTimeRule(rule);
    for (const CalendarCase& c : cases) AddCalendarCase(c);
    Commit();
    for (const CalendarCase& c : cases) {
        for (int today : c.runs) {
            SetToday(today);
            Run(advCalc, c.empNo, "VAC");
        }
        const Rows history = History(c.empNo, "VAC");
        EXPECT_EQ(history, c.history) << c.name;
        EXPECT_EQ(ChainBreaks(history), "") << c.name;
        EXPECT_EQ(Balance(c.empNo, "VAC"), c.balance) << c.name;
    }
}

// A forfeited bonus that a resumed run grants, after hours came in late for a period the earlier run had
// already awarded: its day lies among the rows the resumed run would keep, so the run walks from the start
// and leaves what a single run leaves.
TEST_F(TimeEmployedTest, ABonusDatedBeforeTheRowsAResumedRunWritesSendsTheRunBackToTheStart) {
    SetupForfeitedBonus();
    HoursRow("E1", "VAC", Day(2021, 4, 20), 2);
    HoursRow("E2", "VAC", Day(2021, 4, 20), 2);
    // 4 hours every weekday (88 hours a period: the bonus is forfeited), then 4 more from 15 April on.
    for (const char* empNo : {"E1", "E2"}) Hours(empNo, "REG", Day(2021, 3, 15), Repeat({4, 4, 4, 4, 4, 0, 0}, 14));
    Hours("E2", "REG", Day(2021, 4, 15), Repeat({4, 4, 4, 4, 4, 0, 0}, 5));
    Commit();
    SetToday(Day(2021, 5, 20));
    RunAdv("E1");
    EXPECT_EQ(History("E1", "VAC").size(), 3u);  // the awards of 14 April and 14 May, the hours taken
    Hours("E1", "REG", Day(2021, 4, 15), Repeat({4, 4, 4, 4, 4, 0, 0}, 5));
    Commit();
    SetToday(Day(2021, 6, 20));
    RunAdv("E1");
    RunAdv("E2");
    const Rows expected{"3/15/2021 SYSADD One Time Bonus added by the system. 0>3.00",
                        "4/14/2021 SYSADD Accrued hours added by system. 3.00>7.40",
                        "4/20/2021 SYSSUB System deducted hours taken by employee. 7.40>5.40",
                        "5/14/2021 SYSADD Accrued hours added by system. 5.40>11.40",
                        "6/14/2021 SYSADD Accrued hours added by system. 11.40>16.40"};
    EXPECT_EQ(History("E2", "VAC"), expected);
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "16.40");
}

// The walk ahead of bonus option 1 leaves no line in the log: each cut, bonus and rule is logged once, by the
// walk that writes.
TEST_F(TimeEmployedTest, TheWalkAheadOfTheBonusLogsNothing) {
    PayCodeSetup payCode;
    payCode.strategy = "END";
    Setup(payCode);
    TimeRule rule;
    rule.oneTimeBonus = 5;
    rule.maxCarryOver = 12;
    AddTimeRule(rule);
    Commit();
    SetToday(Day(2024, 5, 20));
    RunAdv();
    int cuts = 0;
    for (const std::string& row : History("E1", "VAC"))
        if (row.find("Maximum carry over exceeded, reduction.") != std::string::npos) ++cuts;
    EXPECT_GT(cuts, 0);
    EXPECT_EQ(Logged("Maximum carry over exceeded, reduction from").size(), static_cast<size_t>(cuts));
    EXPECT_EQ(Logged("hours of One time bonus").size(), 1u);
    EXPECT_EQ(Logged("Rule in effect").size(), 1u);
}

}  // namespace
}  // namespace accruals::testing
