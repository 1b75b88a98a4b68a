// Scenarios of the hours-worked engine without interval: the day-by-day walk, the one-time bonus shared by
// the employee's pay codes, hand edits, deductions and reruns.
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

class NoIntervalTest : public AcrlEngineTest {
protected:
    // 40 hours worked earn 8 hours, a one-time bonus of 2; 1 January 2024 is a Monday.
    void Setup(bool hoursType = true, double hoursAwarded = 8) {
        RuleSetup rule;
        rule.hoursWorked = 40;
        rule.hoursAwarded = hoursAwarded;
        rule.oneTimeBonus = 2;
        Base(Day(2024, 1, 1), Day(2024, 1, 1), rule, hoursType);
    }
    // The policy effective on `effective`, its pay code VAC with the single rule `rule` marked "No Interval",
    // and E1 hired on `hired`.
    void Base(int effective, int hired, RuleSetup rule, bool hoursType = true) {
        Install();
        AddPolicy(effective);
        AddPayCode("VAC", PayCodeSetup{}, hoursType);
        rule.scriptFile = "No Interval";
        AddRule("VAC", rule);
        AddEmployee("E1", hired);
    }
};

TEST_F(NoIntervalTest, AwardsWhenTheHoursSinceTheLastAdditionReachTheRuleCountingThatDayAgain) {
    Setup();
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    Commit();
    SetToday(Day(2024, 1, 12));
    RunNoInt("E1", "VAC");

    // The fifth day reaches 40 hours (with the bonus, marked); the count starts again on that day, so the
    // next award comes four days later.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/5/2024 SYSADD One Time Bonus added by the system. 0>2.00",
                                          "1/5/2024 SYSADD Accrued hours added by system.* 2.00>10.00",
                                          "1/9/2024 SYSADD Accrued hours added by system. 10.00>18.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "18.00");
    EXPECT_EQ(Logged("New Award Balance"), (Rows{"I13200 New Award Balance is 10 hours on  1/5/2024.",
                                                 "I13200 New Award Balance is 18 hours on  1/9/2024."}));
    EXPECT_EQ(Logged("One time bonus"), (Rows{"I13400 #E1 VAC Award 2 hours of One time bonus on 1/5/2024."}));
    EXPECT_EQ(window.currentPayCode, "VAC");
    EXPECT_EQ(window.currentCalcDate, "1/11/2024");
    EXPECT_EQ(frame.balanceRefreshes, 1);
}

TEST_F(NoIntervalTest, PercentTypeAwardsAShareOfTheHoursCounted) {
    Setup(false, 20);
    Hours("E1", "REG", Day(2024, 1, 1), {45});
    Commit();
    SetToday(Day(2024, 1, 2));
    RunNoInt("E1", "VAC");
    // 20% of 45 hours, and the bonus of the first award.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/1/2024 SYSADD One Time Bonus added by the system. 0>2.00",
                                          "1/1/2024 SYSADD Accrued hours added by system.* 2.00>11.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "11.00");
}

TEST_F(NoIntervalTest, TheOneTimeBonusGoesToTheFirstPayCodeThatAwardsAndNeverTwice) {
    Setup();
    AddPayCode("SIC", PayCodeSetup{});
    RuleSetup rule;
    rule.hoursWorked = 40;
    rule.hoursAwarded = 4;
    rule.oneTimeBonus = 3;
    rule.scriptFile = "No Interval";
    AddRule("SIC", rule);
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    Commit();
    SetToday(Day(2024, 1, 12));
    for (int run = 1; run <= 3; ++run) {  // the driver's runs: pay codes in ascending order
        RunNoInt("E1", "SIC");
        RunNoInt("E1", "VAC", true);
        EXPECT_EQ(History("E1", "SIC").front(), "1/5/2024 SYSADD One Time Bonus added by the system. 0>3.00") << run;
        EXPECT_EQ(History("E1", "SIC")[1], "1/5/2024 SYSADD Accrued hours added by system.* 3.00>7.00") << run;
        EXPECT_EQ(History("E1", "VAC").front(), "1/5/2024 SYSADD Accrued hours added by system. 0>8.00") << run;
        EXPECT_EQ(Balance("E1", "SIC"), "11.00") << run;
        EXPECT_EQ(Balance("E1", "VAC"), "16.00") << run;
    }
}

TEST_F(NoIntervalTest, AHandEditCountsOnceOnItsDay) {
    Setup();
    HandEdit("E1", Day(2024, 1, 2), "VAC", kManualChangeComment, 0, 20);  // an opening balance of 20
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8});
    Commit();
    SetToday(Day(2024, 1, 9));
    RunNoInt("E1", "VAC");
    // The award row's old column holds the edit.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/2/2024 USEREDIT Manual edit by userid. 0>20.00",
                                          "1/5/2024 SYSADD One Time Bonus added by the system. 20.00>22.00",
                                          "1/5/2024 SYSADD Accrued hours added by system.* 22.00>30.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "30.00");
    RunNoInt("E1", "VAC");  // and again the same day
    EXPECT_EQ(Balance("E1", "VAC"), "30.00");
}

TEST_F(NoIntervalTest, EveryTakenHoursRowIsDeductedOnceAlsoOnReruns) {
    Setup();
    AddDeductingPayCode("VAC", "PER");
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8});
    HoursRow("E1", "VAC", Day(2024, 1, 8), 4);  // two shifts of the pay code on one day
    HoursRow("E1", "VAC", Day(2024, 1, 8), 3);
    HoursRow("E1", "PER", Day(2024, 1, 9), 1.5);
    Commit();
    SetToday(Day(2024, 1, 11));
    const Rows expected{"1/5/2024 SYSADD One Time Bonus added by the system. 0>2.00",
                        "1/5/2024 SYSADD Accrued hours added by system.* 2.00>10.00",
                        "1/8/2024 SYSSUB System deducted hours taken by employee. 10.00>6.00",
                        "1/8/2024 SYSSUB System deducted hours taken by employee. 6.00>3.00",
                        "1/9/2024 SYSSUB System Deduct [ PER ] paycode in [ VAC ]. 3.00>1.50"};
    RunNoInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "1.50");
    EXPECT_EQ(Logged("deaccrual").front(), "I20000 #E1 VAC deaccrual of 4 hours. 10--> 6");
    RunNoInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "1.50");
}

TEST_F(NoIntervalTest, ARunAtOneDayThenALaterDayLeavesWhatOneLaterRunLeaves) {
    Setup();
    AddEmployee("E2", Day(2024, 1, 1));
    AddDeductingPayCode("VAC", "PER");
    for (const char* emp : {"E1", "E2"}) {
        Hours(emp, "REG", Day(2024, 1, 1), Repeat({8, 8, 8, 8, 8, 0, 0}, 4));
        HoursRow(emp, "PER", Day(2024, 1, 10), 6);
        HandEdit(emp, Day(2024, 1, 12), "VAC", kManualChangeComment, 0, 5);
    }
    Commit();
    for (int k : {0, 1, 6, 13}) {
        SetToday(Day(2024, 1, 15));
        RunNoInt("E1", "VAC");
        SetToday(Day(2024, 1, 15) + k);
        RunNoInt("E1", "VAC");
        RunNoInt("E2", "VAC");
        Rows e1 = History("E1", "VAC"), e2 = History("E2", "VAC");
        EXPECT_EQ(e1, e2) << k;
        EXPECT_EQ(Balance("E1", "VAC"), Balance("E2", "VAC")) << k;
    }
}

// A hand edit inside the walk counts in the old balance of the next row, as an edit before the walk's start
// counts in the first row's.
TEST_F(NoIntervalTest, AHandEditCountsInTheNextRowsOldBalance) {
    Setup();
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    HandEdit("E1", Day(2024, 1, 7), "VAC", kManualChangeComment, 0, 5);
    Commit();
    SetToday(Day(2024, 1, 12));
    RunNoInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/5/2024 SYSADD One Time Bonus added by the system. 0>2.00",
                                          "1/5/2024 SYSADD Accrued hours added by system.* 2.00>10.00",
                                          "1/7/2024 USEREDIT Manual edit by userid. 10.00>15.00",
                                          "1/9/2024 SYSADD Accrued hours added by system. 15.00>23.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "23.00");
}

// The global carry-over acts on its own day only; the engine pays the non-used hours the cut removes (16 - 5),
// not the balance it keeps.
TEST_F(NoIntervalTest, AGlobalCarryOverActsOnItsDayAndPaysTheHoursItRemoves) {
    Install();
    AddPolicy(Day(2024, 1, 1));
    PayCodeSetup p;
    p.globCarryOverMMDD = "01/10";
    p.globCarryOverHrs = 5;
    AddPayCode("VAC", p);
    RuleSetup rule;
    rule.hoursWorked = 40;
    rule.scriptFile = "No Interval";
    AddRule("VAC", rule);
    AddEmployee("E1", Day(2024, 1, 1));
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", kPolicy)
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 5)
        .Text("NEWStrFeature6", "PAY")
        .Number("NEWFltFeature3", 100)
        .Post();
    Table("ACCRUAL_OPTIONS").Text("OPTName", "NONUSEDHOURS").Integer("OPTValue", 0).Post();
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    Commit();
    SetToday(Day(2024, 1, 12));
    RunNoInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/5/2024 SYSADD Accrued hours added by system.* 0>8.00",
                                          "1/9/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                          "1/10/2024 SYSADD Global carryover update by system. 16.00>5.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "5.00");
    db::TtbTable& additions = host.Component(AcrlComponent::tbDailyAdd);
    additions.SetFilter("");
    additions.First();
    ASSERT_EQ(additions.RecordCount(), 1);
    EXPECT_EQ(additions.FieldByName("AddHour")->AsInteger(), (16 - 5) * 60);
    EXPECT_EQ(Logged("GLOBAL").size(), 2u);  // the exceeded line and the paid line
    EXPECT_EQ(window.warnings, 1);
}

// "&From" with a starting date before the policy's effective date starts at the effective date; the
// balance before it comes from the history.
TEST_F(NoIntervalTest, AFromRunBeforeTheEffectiveDateStartsThere) {
    RuleSetup rule;
    rule.hoursWorked = 16;
    Base(Day(2024, 1, 8), Day(2024, 1, 1), rule);
    HandEdit("E1", Day(2024, 1, 3), "VAC", kManualSetComment, 0, 5);
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    Commit();
    window.fromDate = true;
    window.startingDate = Day(2024, 1, 2);
    SetToday(Day(2024, 1, 9));
    RunNoInt("E1", "VAC");
    // The hours count from the pay code's start (the hire date), so 8 January already reaches 16 hours.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/3/2024 USEREDIT Manual edit by userid *. 0.00>5.00",
                                          "1/8/2024 SYSADD Accrued hours added by system.* 5.00>13.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "13.00");
}

// The effective date is the calculated policy's, wherever another window left the data module's shared policy
// row after the driver found the policy: here on a policy that takes effect only in 2099.
TEST_F(NoIntervalTest, TheEffectiveDateIsTheCalculatedPolicysWhereverTheSharedPolicyRowStands) {
    RuleSetup rule;
    rule.hoursWorked = 16;
    Base(Day(2024, 1, 8), Day(2024, 1, 1), rule);
    Table("ACCRUAL_POLICY")
        .Text("POLPolicyName", "LATER")
        .Text("POLWorkedType", "HoursWorked")
        .Day("POLEffectiveDate", Day(2099, 1, 1))
        .Day("POLTerminationDate", Day(2099, 12, 31))
        .Post();
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    Commit();
    SetToday(Day(2024, 1, 12));
    db::TtbTable& employees = host.Component(AcrlComponent::tblEmpMaster);
    employees.Open();
    ASSERT_TRUE(employees.FindKey({"E1"}));
    db::TtbTable& policies = host.Component(AcrlComponent::tblAcrlPol);
    policies.Open();
    ASSERT_TRUE(policies.FindKey({kPolicy}));
    lib.FilterPayCodeRules(kPolicy, "VAC");
    noIntCalc.SetParams("E1", kPolicy, "VAC");
    ASSERT_TRUE(policies.FindKey({"LATER"}));
    noIntCalc.Calculate();
    // HOURLY's walk from 8 January, as without the other policy.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/8/2024 SYSADD Accrued hours added by system.* 0>8.00",
                                          "1/9/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                          "1/10/2024 SYSADD Accrued hours added by system. 16.00>24.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "24.00");
}

// A carry-over "For Each Rule": the pay code has no month and day of its own, its rule's extension row gives
// them; the walk meets the rule's date like any other carry-over date.
TEST_F(NoIntervalTest, AGlobalCarryOverForEachRuleCutsOnTheRulesDate) {
    RuleSetup rule;
    rule.hoursWorked = 40;
    Base(Day(2021, 1, 1), Day(2021, 3, 1), rule);
    AddRuleCarryOver("VAC", "40 Hours", "04/15", 10);
    // 1 March 2021 is a Monday.
    Hours("E1", "REG", Day(2021, 3, 1), Repeat({8, 8, 8, 8, 8, 0, 0}, 9));
    Commit();
    SetToday(Day(2021, 5, 1));
    for (int run = 1; run <= 2; ++run) {
        host.log.clear();
        RunNoInt("E1", "VAC");
        Rows cuts;
        for (const std::string& row : History("E1", "VAC"))
            if (row.find("Global carryover") != std::string::npos) cuts.push_back(row);
        EXPECT_EQ(cuts, (Rows{"4/15/2021 SYSADD Global carryover update by system. 64.00>10.00"})) << run;
        EXPECT_EQ(Logged("Awarded hours reduced"), (Rows{"I34000 #E1 VAC Awarded hours reduced to 10 hours."})) << run;
        EXPECT_EQ(Balance("E1", "VAC"), "26.00") << run;
    }
}

// A pay code without a carry-over setting gets its "For All Rules" extension row from the walk's first look.
TEST_F(NoIntervalTest, AWalkWritesTheMissingCarryOverTypeRow) {
    Setup();
    Hours("E1", "REG", Day(2024, 1, 1), {8, 8});
    Commit();
    SetToday(Day(2024, 1, 3));
    RunNoInt("E1", "VAC");
    db::TtbTable& features = host.Component(AcrlComponent::tblNewFeatures);
    features.SetFilter("");
    ASSERT_TRUE(features.FindKey({kPolicy, "VAC", 2}));
    EXPECT_TRUE(features.FieldByName("NEWLogFeature2")->AsBoolean());
}

// A "&From" run from a day after the first award leaves what the full run left: the one-time bonus of that
// first award is not granted again.
TEST_F(NoIntervalTest, AFromRunGrantsNoSecondBonus) {
    RuleSetup rule;
    rule.hoursWorked = 40;
    rule.hoursAwarded = 2;
    rule.oneTimeBonus = 1;
    Base(Day(2021, 1, 1), Day(2021, 3, 1), rule);
    // 1 March 2021 is a Monday; on 24 March 2 of the 8 hours are taken.
    Hours("E1", "REG", Day(2021, 3, 1), Repeat({8, 8, 8, 8, 8, 0, 0}, 3));
    Hours("E1", "REG", Day(2021, 3, 22), {8, 8, 6, 8, 8, 0, 0});
    Hours("E1", "REG", Day(2021, 3, 29), Repeat({8, 8, 8, 8, 8, 0, 0}, 2));
    HoursRow("E1", "VAC", Day(2021, 3, 24), 2);
    Commit();
    SetToday(Day(2021, 4, 12));
    RunNoInt("E1", "VAC");
    const Rows full = History("E1", "VAC");
    EXPECT_EQ(Balance("E1", "VAC"), "13.00");
    window.fromDate = true;
    window.startingDate = Day(2021, 3, 15);
    for (int run = 1; run <= 2; ++run) {
        RunNoInt("E1", "VAC");
        EXPECT_EQ(History("E1", "VAC"), full) << run;
        EXPECT_EQ(Balance("E1", "VAC"), "13.00") << run;
    }
    int bonuses = 0;
    for (const std::string& row : full) bonuses += row.find("system.*") != std::string::npos;
    EXPECT_EQ(bonuses, 1);
}

}  // namespace
}  // namespace accruals::testing
