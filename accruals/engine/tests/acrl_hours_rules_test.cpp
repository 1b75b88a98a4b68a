// The engine with intervals, one rule family at a time: the strategy cells of both award types with a bonus
// period, awards by table, hours below the first rule, the carry-over limits and the global carry-over per
// rule and with non-used hours paid, and the forfeited bonus.
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

class HoursRulesTest : public AcrlEngineTest {
protected:
    void Base() {
        Install();
        AddPolicy(Day(2024, 1, 1));
        AddEmployee("E1", Day(2024, 1, 1));
    }
    void Monthly(double hours, int months) {
        for (int month = 1; month <= months; ++month) HoursRow("E1", "REG", Day(2024, month, 15), hours);
    }
};

// 50 hours a month; 8 hours (hours type) or 10% (percent type, 5 hours) a month; a hand edit of +20 on
// 20 January; tiers from 0 hours (bonus 2) and 100 hours (bonus 3, in effect from 1 March). In the bonus
// period the balance is held aside and given back by every cell, also when the anniversary is reached.
TEST_F(HoursRulesTest, StrategyCellsOfBothAwardTypesGiveTheHeldBalanceBack) {
    Base();
    struct Case {
        const char* payCode;
        const char* strategy;
        bool hoursType;
        int awardDate;
        const char* balance;
        const char* unawarded;  // the last row's new unawarded hours
    };
    const std::vector<Case> cases{
        {"HS", "START", true, 0, "49.00", "0"},
        {"PS", "START", false, 0, "35.00", "0"},
        {"HD", "DATE", true, Day(2020, 3, 1), "49.00", "0"},  // 1 March: the bonus period reaches it
        {"PD", "DATE", false, Day(2020, 3, 1), "35.00", "0"},
        {"HO", "DATE", true, Day(2020, 6, 1), "0", "49.00"},  // 1 June: still collecting
        {"PO", "DATE", false, Day(2020, 6, 1), "0", "35.00"},
    };
    for (const Case& c : cases) {
        PayCodeSetup p;
        p.strategy = c.strategy;
        p.awardDate = c.awardDate;
        AddPayCode(c.payCode, p, c.hoursType);
        RuleSetup low, high;
        low.hoursAwarded = high.hoursAwarded = c.hoursType ? 8 : 10;
        low.oneTimeBonus = 2;
        high.hoursWorked = 100;
        high.oneTimeBonus = 3;
        AddRule(c.payCode, low);
        AddRule(c.payCode, high);
        HandEdit("E1", Day(2024, 1, 20), c.payCode, kManualChangeComment, 0, 20);
    }
    Monthly(50, 2);
    Commit();
    SetToday(Day(2024, 3, 2));
    for (const Case& c : cases) {
        RunInt("E1", c.payCode);
        EXPECT_EQ(Balance("E1", c.payCode), c.balance) << c.payCode;
        const std::string last = History("E1", c.payCode, true).back();
        EXPECT_EQ(last.substr(last.rfind('>') + 1), c.unawarded) << c.payCode;
    }
    EXPECT_EQ(History("E1", "HD", true).back(), "3/1/2024 SYSADD Accrued hours added by system.* 23.00>49.00 u0>0");
    EXPECT_EQ(Logged("New Unaward Balance is 49"), (Rows{"I13200 New Unaward Balance is 49 hours on  3/1/2024."}));
}

// A rule award of 0 takes the award table's row for the hours worked in the period.
TEST_F(HoursRulesTest, ARuleAwardOfZeroTakesTheAwardTable) {
    Base();
    AddPayCode("VAC", PayCodeSetup{});
    RuleSetup rule;
    rule.hoursAwarded = 0;
    AddRule("VAC", rule);
    Table("ACCRUAL_AWARD_HOURS")
        .Text("AWDPolicy", kPolicy)
        .Text("AWDPayCode", "VAC")
        .Text("AWDRuleIdentifier", "0 Hours")
        .Text("AWDRuleType", "HoursType")
        .Text("AWDStartDateReq", ">=")
        .Number("AWDBegHoursInterval", 40)
        .Text("AWDConnector", "NONE")
        .Number("AWDHoursToAward", 12)
        .Post();
    Monthly(50, 1);
    HoursRow("E1", "REG", Day(2024, 2, 15), 30);
    Commit();
    SetToday(Day(2024, 3, 2));
    RunInt("E1", "VAC");
    // January's 50 hours match the row, February's 30 do not.
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/1/2024 SYSADD Accrued hours added by system.* 0>0",
                                          "2/1/2024 SYSADD Accrued hours added by system. 0>12.00",
                                          "3/1/2024 SYSADD Accrued hours added by system. 12.00>12.00"}));
}

// Below the first rule's 100 hours no period is awarded and, as the walk is laid out, the hours taken in
// those periods are never deducted; only the last, unfinished period is.
TEST_F(HoursRulesTest, HoursBelowTheFirstRuleAwardNothingAndLeaveThosePeriodsUndeducted) {
    Base();
    AddPayCode("VAC", PayCodeSetup{});
    RuleSetup rule;
    rule.hoursWorked = 100;
    AddRule("VAC", rule);
    Monthly(30, 2);
    HoursRow("E1", "VAC", Day(2024, 1, 10), 4);
    HoursRow("E1", "VAC", Day(2024, 3, 1), 2);
    Commit();
    SetToday(Day(2024, 3, 2));
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"3/1/2024 SYSSUB System deducted hours taken by employee. 0>-2.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "-2.00");
    EXPECT_EQ(Logged("Time employed"),
              (Rows{"W42000 #E1 VAC Employee worked (Time employed) 0 hours of 100 required hours.  No award is made "
                    "on 1/1/2024.",
                    "W42000 #E1 VAC Employee worked (Time employed) 30 hours of 100 required hours.  No award is "
                    "made on 2/1/2024.",
                    "W42000 #E1 VAC Employee worked (Time employed) 60 hours of 100 required hours.  No award is "
                    "made on 3/1/2024."}));
    EXPECT_EQ(window.warnings, 3);
}

TEST_F(HoursRulesTest, TheBalanceIsCutToTheMaximumCarryOverBeforeTheAward) {
    Base();
    AddPayCode("VAC", PayCodeSetup{});
    RuleSetup rule;
    rule.maxCarryOver = 10;
    AddRule("VAC", rule);
    Commit();
    SetToday(Day(2024, 3, 2));
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/1/2024 SYSADD Accrued hours added by system.* 0>8.00",
                                          "2/1/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                          "3/1/2024 SYSADD Maximum carry over exceeded, reduction. 16.00>10.00",
                                          "3/1/2024 SYSADD Accrued hours added by system. 10.00>18.00"}));
    EXPECT_EQ(Logged("Maximum carry over"),
              (Rows{"I34000 #E1 VAC Maximum carry over exceeded, reduction from 16 to 10 on 3/1/2024."}));
}

// "For All Rules" from the effective date (the employee's job date, 15 March) while the main window's
// carry-over date shows any text; with the text empty the pay code's own month and day (1 May) apply.
TEST_F(HoursRulesTest, AGlobalCarryOverFromTheEffectiveDateWhileTheWindowShowsADate) {
    Install();
    AddPolicy(Day(2024, 1, 1));
    Table("ACCRUAL_EMP").Text("EmpNo", "E1").Day("HireDate", Day(2024, 1, 1)).Post();
    Table("ACCRUAL_EMP_POLICY")
        .Text("EmpNo", "E1")
        .Text("POLPolicyName", kPolicy)
        .Day("EMPJobDate", Day(2024, 3, 15))
        .Post();
    PayCodeSetup p;
    p.strategyInterval = "Effective Date";
    p.globCarryOverMMDD = "05/01";
    p.globCarryOverHrs = 10;
    AddPayCode("VAC", p);
    AddPayCode("PTO", p);
    AddRule("VAC", RuleSetup{});
    AddRule("PTO", RuleSetup{});
    Commit();
    SetToday(Day(2024, 4, 2));
    frame.carryOverDate = "Effective Date";
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC")[3], "3/15/2024 SYSADD Global carryover update by system. 24.00>10.00");
    EXPECT_EQ(Balance("E1", "VAC"), "18.00");
    frame.carryOverDate = "";
    RunInt("E1", "PTO");
    EXPECT_EQ(History("E1", "PTO").size(), 4u);  // awards only: 1 May is still to come
    EXPECT_EQ(Balance("E1", "PTO"), "32.00");
}

// "For Each Rule": the rule's own date (15 February) and hours (5).
TEST_F(HoursRulesTest, AGlobalCarryOverForEachRuleUsesTheRulesDateAndHours) {
    Base();
    PayCodeSetup p;
    p.globCarryOverMMDD = "12/31";
    AddPayCode("VAC", p);
    AddRule("VAC", RuleSetup{});
    AddRuleCarryOver("VAC", "0 Hours", "02/15", 5);
    Commit();
    SetToday(Day(2024, 3, 2));
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/1/2024 SYSADD Accrued hours added by system.* 0>8.00",
                                          "2/1/2024 SYSADD Accrued hours added by system. 8.00>16.00",
                                          "2/15/2024 SYSADD Global carryover update by system. 16.00>5.00",
                                          "3/1/2024 SYSADD Accrued hours added by system. 5.00>13.00"}));
    EXPECT_EQ(Logged("Awarded hours reduced"), (Rows{"I34000 #E1 VAC Awarded hours reduced to 5 hours."}));
    EXPECT_EQ(Logged("globalcarryover"), (Rows{"I14000 #E1 history was updated for globalcarryover."}));
}

// Non-used hours paid: the hours the cut removes (24 - 12) are written as a daily addition of the paid pay
// code; the balance keeps the limit.
TEST_F(HoursRulesTest, AGlobalCarryOverWithNonUsedHoursPaidWritesTheAdditionAndKeepsTheLimit) {
    Base();
    PayCodeSetup p;
    p.globCarryOverMMDD = "04/01";
    p.globCarryOverHrs = 12;
    AddPayCode("VAC", p);
    AddRule("VAC", RuleSetup{});
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", kPolicy)
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 5)
        .Text("NEWStrFeature6", "PAY")
        .Number("NEWFltFeature3", 100)
        .Post();
    Table("ACCRUAL_OPTIONS").Text("OPTName", "NONUSEDHOURS").Integer("OPTValue", 0).Post();
    Commit();
    SetToday(Day(2024, 4, 2));
    for (int run = 0; run < 2; ++run) {
        RunInt("E1", "VAC");
        EXPECT_EQ(History("E1", "VAC")[3], "4/1/2024 SYSADD Global carryover update by system. 24.00>12.00");
        EXPECT_EQ(Balance("E1", "VAC"), "20.00");
        db::TtbTable& additions = host.Component(AcrlComponent::tbDailyAdd);
        additions.SetFilter("");
        additions.First();
        ASSERT_EQ(additions.RecordCount(), 1);  // a second run replaces the first run's row
        EXPECT_EQ(additions.FieldByName("PayCode")->AsString(), "PAY");
        EXPECT_EQ(additions.FieldByName("AddHour")->AsInteger(), 12 * 60);
    }
    EXPECT_EQ(Logged("system add").back(),
              "I12301 #E1 VAC GLOBAL CARRY OVER applied but system add 12 remaining hours.");
}

// With PAYForfeitBonus the bonus needs the period's hours to qualify; the first period has none, and the
// bonus is considered again only when another rule comes into effect.
TEST_F(HoursRulesTest, AForfeitedBonusIsNotConsideredAgainUnderTheSameRule) {
    Base();
    PayCodeSetup p;
    p.forfeitBonus = true;
    AddPayCode("VAC", p);
    RuleSetup rule;
    rule.hoursToQualify = 40;
    rule.oneTimeBonus = 5;
    AddRule("VAC", rule);
    Monthly(50, 2);
    Commit();
    SetToday(Day(2024, 3, 2));
    RunInt("E1", "VAC");
    EXPECT_EQ(Logged("One time bonus").size(), 0u);
    EXPECT_EQ(Logged("to qualify. No award"),
              (Rows{"I13400 #E1 VAC Employee worked (Interval hours) 0 of 40 hours to qualify. No award is made on "
                    "1/1/2024."}));
    EXPECT_EQ(Balance("E1", "VAC"), "20.00");  // 0 (no hours in the first period), then 10 and 10 (ALLOWANY)
}

// Hand edits dated before the pay code's start count for every strategy, "END" as well as "START".
TEST_F(HoursRulesTest, HandEditsBeforeTheStartCountForEveryStrategy) {
    Base();
    struct Case {
        const char* payCode;
        const char* strategy;
        const char* balance;
    };
    // START awards on 1 January; END's first period ends later; DATE collects the bonus period's held
    // balance with the award as unawarded hours until its anniversary (1 January 2025).
    const std::vector<Case> cases{{"STA", "START", "13.00"}, {"END", "END", "5.00"}, {"DAT", "DATE", "0"}};
    for (const Case& c : cases) {
        PayCodeSetup p;
        p.strategy = c.strategy;
        p.awardDate = Day(2020, 1, 1);
        AddPayCode(c.payCode, p);
        AddRule(c.payCode, RuleSetup{});
        HandEdit("E1", Day(2023, 12, 15), c.payCode, kManualChangeComment, 0, 5);
    }
    Commit();
    SetToday(Day(2024, 1, 10));
    for (const Case& c : cases) {
        RunInt("E1", c.payCode);
        RunInt("E1", c.payCode);
        EXPECT_EQ(Balance("E1", c.payCode), c.balance) << c.strategy;
    }
    EXPECT_EQ(Logged("New Unaward Balance").back(), "I13200 New Unaward Balance is 13 hours on  1/1/2024.");
}

// "END" with "&From": the run walks the periods of a run from the pay code's start (ending on 31 January, then
// on 1 March) and awards at the end of the one that holds its starting date, from the history's balance before
// that date, under the rule then in effect (no bonus again); earlier rows stay.
TEST_F(HoursRulesTest, AFromRunWithStrategyEndAwardsAtTheEndOfTheFullWalksPeriod) {
    Base();
    PayCodeSetup p;
    p.strategy = "END";
    AddPayCode("VAC", p);
    RuleSetup rule;
    rule.oneTimeBonus = 2;
    AddRule("VAC", rule);
    Table("ACCRUAL_HISTORY")
        .Text("EmpNo", "E1")
        .Day("HISTDate", Day(2024, 1, 15))
        .Text("HISTPayCode", "VAC")
        .Text("HISTUser", kHistSysAdd)
        .Text("HISTComments", kAccruedComment)
        .Text("HISTOldHoursAwarded", "0")
        .Text("HISTNewHoursAwarded", "10.00")
        .Post();
    Commit();
    window.fromDate = true;
    window.startingDate = Day(2024, 2, 10);
    SetToday(Day(2024, 3, 5));
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), (Rows{"1/15/2024 SYSADD Accrued hours added by system. 0>10.00",
                                          "3/1/2024 SYSADD Accrued hours added by system. 10.00>18.00"}));
    EXPECT_EQ(Balance("E1", "VAC"), "18.00");
    EXPECT_EQ(window.currentCalcDate, "03/01/2024");
}

// "Update accruals to &Today" on a day the employee was already calculated leaves the pay code as it is.
TEST_F(HoursRulesTest, APayCodeAlreadyCalculatedTodayIsLeftAsItIs) {
    Base();
    AddPayCode("VAC", PayCodeSetup{});
    AddRule("VAC", RuleSetup{});
    Table("ACCRUAL_PREVIOUS").Text("EmpNo", "E1").Day("PREVCalcDate", Day(2024, 3, 2)).Post();
    Commit();
    SetToday(Day(2024, 3, 2));
    RunInt("E1", "VAC");
    EXPECT_EQ(History("E1", "VAC"), Rows{});
    EXPECT_EQ(Balance("E1", "VAC"), "");
}

}  // namespace
}  // namespace accruals::testing
