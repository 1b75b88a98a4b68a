// Scenarios of the time-employed engine: the award of each period of a "User Date" or "Date" rule, the rule
// in effect by the time employed, and reruns.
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

class TimeEmployedTest : public AcrlEngineTest {
protected:
    void Setup(const PayCodeSetup& payCode = PayCodeSetup{}, int hireDate = Day(2024, 1, 15)) {
        Install();
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", kPolicy)
            .Text("POLWorkedType", "AdvancedCalc")
            .Day("POLEffectiveDate", Day(2024, 1, 1))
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
    void RunAdv() { Run(advCalc, "E1", "VAC"); }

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

}  // namespace
}  // namespace accruals::testing
