// Both hours-worked engines take each change of a balance in calendar order: on one day a hand edit that sets
// the balance, then the global carry-over cut, the award, the hours taken, and hand edits that change the
// balance by an amount. Each case gives the events of one pay code and the exact history the calendar gives;
// every row's old balance is the new balance of the row before it.
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

struct Edit {
    int day;
    bool sets;  // "*.": sets the balance to `hours`; otherwise changes it by `hours`
    double hours;
};

struct Case {
    const char* name;
    const char* payCode;  // the engine without interval: the employee
    const char* strategy;
    std::string carryOverMMDD;  // to 40 hours
    double oneTimeBonus;
    std::vector<std::pair<int, double>> taken;  // day, hours of the pay code
    std::vector<Edit> edits;
    Rows history;  // after the opening row
    const char* balance;
};

class CalendarOrderTest : public AcrlEngineTest {
protected:
    // Policy and E1 from 1 January 2024 (a Monday), 56 hours carried in on 31 December 2023.
    void Base() {
        Install();
        AddPolicy(Day(2024, 1, 1));
        AddEmployee("E1", Day(2024, 1, 1));
    }
    void AddPayCodeOf(const Case& c, const std::string& payCode, const RuleSetup& ruleSetup) {
        PayCodeSetup p;
        p.strategy = c.strategy;
        p.awardDate = Day(2020, 3, 10);  // "DATE": paid on 10 March
        if (!c.carryOverMMDD.empty()) {
            p.globCarryOverMMDD = c.carryOverMMDD;
            p.globCarryOverHrs = 40;
        }
        AddPayCode(payCode, p);
        RuleSetup rule = ruleSetup;
        rule.oneTimeBonus = c.oneTimeBonus;
        AddRule(payCode, rule);
    }
    // 56 hours carried in on 31 December 2023, the case's hours taken and hand edits.
    void AddEvents(const Case& c, const std::string& empNo, const std::string& payCode) {
        HandEdit(empNo, Day(2023, 12, 31), payCode, "Manual edit : Balance carried in *.", 0, 56);
        for (const auto& [day, hours] : c.taken) HoursRow(empNo, payCode, day, hours);
        for (const Edit& e : c.edits) {
            // A hand edit as the balance dialog leaves it; the run re-bases the one that changes the balance.
            if (e.sets)
                HandEdit(empNo, e.day, payCode, kManualSetComment, 0, e.hours);
            else
                HandEdit(empNo, e.day, payCode, kManualChangeComment, 0, e.hours);
        }
    }
    void Check(const Case& c, const std::string& empNo, const std::string& payCode) {
        Rows expected{"12/31/2023 USEREDIT Manual edit : Balance carried in *. 0.00>56.00"};
        expected.insert(expected.end(), c.history.begin(), c.history.end());
        const Rows rows = History(empNo, payCode);
        EXPECT_EQ(rows, expected) << c.name;
        EXPECT_EQ(ChainBreaks(rows), "") << c.name;
        EXPECT_EQ(Balance(empNo, payCode), c.balance) << c.name;
    }
};

const std::string kAward = " SYSADD Accrued hours added by system. ";
const std::string kBonusAward = " SYSADD Accrued hours added by system.* ";
const std::string kBonus = " SYSADD One Time Bonus added by the system. ";
const std::string kCut = " SYSADD Global carryover update by system. ";
const std::string kTaken = " SYSSUB System deducted hours taken by employee. ";
const std::string kSet = " USEREDIT Manual edit by userid *. ";
const std::string kChange = " USEREDIT Manual edit by userid. ";

// Monthly awards of 8 hours from 1 January ("START": on the first of each month), no hours worked needed;
// "DATE" collects them (and the balance held aside in the first period, a bonus period) as unawarded hours
// until 10 March.
TEST_F(CalendarOrderTest, TheEngineWithIntervalsTakesAPeriodsRowsInCalendarOrder) {
    const int mar = Day(2024, 3, 1);
    const std::vector<Case> cases{
        {"hours taken before the carry-over day come off the balance it cuts",
         "C1",
         "START",
         "03/10",
         0,
         {{mar + 4, 24}},
         {},
         {"1/1/2024" + kBonusAward + "56.00>64.00", "2/1/2024" + kAward + "64.00>72.00",
          "3/1/2024" + kAward + "72.00>80.00", "3/5/2024" + kTaken + "80.00>56.00", "3/10/2024" + kCut + "56.00>40.00",
          "4/1/2024" + kAward + "40.00>48.00"},
         "48.00"},
        {"a hand edit after the carry-over day counts after the cut",
         "C2",
         "START",
         "03/10",
         0,
         {},
         {{mar + 14, false, 20}},
         {"1/1/2024" + kBonusAward + "56.00>64.00", "2/1/2024" + kAward + "64.00>72.00",
          "3/1/2024" + kAward + "72.00>80.00", "3/10/2024" + kCut + "80.00>40.00",
          "3/15/2024" + kChange + "40.00>60.00", "4/1/2024" + kAward + "60.00>68.00"},
         "68.00"},
        {"a hand edit on the carry-over day counts after the cut",
         "C3",
         "START",
         "03/10",
         0,
         {{mar + 9, 4}},
         {{mar + 9, false, 20}},
         {"1/1/2024" + kBonusAward + "56.00>64.00", "2/1/2024" + kAward + "64.00>72.00",
          "3/1/2024" + kAward + "72.00>80.00", "3/10/2024" + kCut + "80.00>40.00", "3/10/2024" + kTaken + "40.00>36.00",
          "3/10/2024" + kChange + "36.00>56.00", "4/1/2024" + kAward + "56.00>64.00"},
         "64.00"},
        {"a carry-over day reached in the unfinished period cuts in the run that reaches it",
         "C4",
         "START",
         "04/02",
         0,
         {},
         {{Day(2024, 4, 2), false, 10}},
         {"1/1/2024" + kBonusAward + "56.00>64.00", "2/1/2024" + kAward + "64.00>72.00",
          "3/1/2024" + kAward + "72.00>80.00", "4/1/2024" + kAward + "80.00>88.00", "4/2/2024" + kCut + "88.00>40.00",
          "4/2/2024" + kChange + "40.00>50.00"},
         "50.00"},
        {"a balance set by hand, then hours taken",
         "C5",
         "START",
         "",
         0,
         {{mar + 4, 8}, {mar + 9, 6}, {mar + 19, 8}},
         {{mar + 9, true, 30}},
         {"1/1/2024" + kBonusAward + "56.00>64.00", "2/1/2024" + kAward + "64.00>72.00",
          "3/1/2024" + kAward + "72.00>80.00", "3/5/2024" + kTaken + "80.00>72.00", "3/10/2024" + kSet + "72.00>30.00",
          "3/10/2024" + kTaken + "30.00>24.00", "3/20/2024" + kTaken + "24.00>16.00",
          "4/1/2024" + kAward + "16.00>24.00"},
         "24.00"},
        {"a bonus period with hours taken: the bonus has a row of its own",
         "C6",
         "END",
         "",
         5,
         {{Day(2024, 1, 10), 8}},
         {{Day(2024, 1, 20), false, -2}},
         {"1/10/2024" + kTaken + "56.00>48.00", "1/20/2024" + kChange + "48.00>46.00",
          "1/31/2024" + kBonus + "46.00>51.00", "1/31/2024" + kBonusAward + "51.00>59.00",
          "3/1/2024" + kAward + "59.00>67.00", "3/31/2024" + kAward + "67.00>75.00"},
         "75.00"},
        {"the award on the anniversary of the award date (\"DATE\") comes before the rest of its period",
         "C7",
         "DATE",
         "",
         0,
         {{mar + 14, 8}},
         {},
         {"1/1/2024" + kBonusAward + "56.00>0", "2/1/2024" + kAward + "0>0", "3/1/2024" + kAward + "0>0",
          "3/10/2024" + kAward + "0>88.00", "3/15/2024" + kTaken + "88.00>80.00"},
         "80.00"},
    };
    Base();
    for (const Case& c : cases) {
        AddPayCodeOf(c, c.payCode, RuleSetup{});
        AddEvents(c, "E1", c.payCode);
    }
    Commit();
    SetToday(Day(2024, 4, 2));
    for (const Case& c : cases) {
        RunInt("E1", c.payCode);
        Check(c, "E1", c.payCode);
        // A second run the same day leaves the same rows.
        RunInt("E1", c.payCode);
        Check(c, "E1", c.payCode);
    }
}

// 8 hours worked every day from 1 January; 40 hours since the last system addition earn 8 hours, the first
// award a one-time bonus of 2 (each case is an employee of its own); carry-over on 10 January to 40 hours.
TEST_F(CalendarOrderTest, TheEngineWithoutIntervalTakesADaysRowsInCalendarOrder) {
    const int jan = Day(2024, 1, 1) - 1;  // jan + d: d January
    const std::string head = "1/5/2024" + kBonus + "56.00>58.00";
    const std::vector<Case> cases{
        {"hours taken on the carry-over day come off the balance it cut",
         "N1",
         "",
         "01/10",
         2,
         {{jan + 10, 4}},
         {},
         {head, "1/5/2024" + kBonusAward + "58.00>66.00", "1/9/2024" + kAward + "66.00>74.00",
          "1/10/2024" + kCut + "74.00>40.00", "1/10/2024" + kTaken + "40.00>36.00"},
         "36.00"},
        {"a hand edit on the carry-over day counts after the cut",
         "N2",
         "",
         "01/10",
         2,
         {},
         {{jan + 10, false, 20}},
         {head, "1/5/2024" + kBonusAward + "58.00>66.00", "1/9/2024" + kAward + "66.00>74.00",
          "1/10/2024" + kCut + "74.00>40.00", "1/10/2024" + kChange + "40.00>60.00"},
         "60.00"},
        {"a balance set by hand, then hours taken the same day",
         "N3",
         "",
         "01/10",
         2,
         {{jan + 7, 8}},
         {{jan + 7, true, 30}},
         {head, "1/5/2024" + kBonusAward + "58.00>66.00", "1/7/2024" + kSet + "66.00>30.00",
          "1/7/2024" + kTaken + "30.00>22.00", "1/9/2024" + kAward + "22.00>30.00"},
         "30.00"},
        {"the hours taken and a hand edit of an award day come after the award",
         "N4",
         "",
         "01/10",
         2,
         {{jan + 9, 6}},
         {{jan + 9, false, 10}},
         {head, "1/5/2024" + kBonusAward + "58.00>66.00", "1/9/2024" + kAward + "66.00>74.00",
          "1/9/2024" + kTaken + "74.00>68.00", "1/9/2024" + kChange + "68.00>78.00",
          "1/10/2024" + kCut + "78.00>40.00"},
         "40.00"},
    };
    Install();
    AddPolicy(Day(2024, 1, 1));
    RuleSetup rule;
    rule.hoursWorked = 40;
    rule.scriptFile = "No Interval";
    AddPayCodeOf(cases.front(), "VAC", rule);
    for (const Case& c : cases) {
        AddEmployee(c.payCode, Day(2024, 1, 1));
        Hours(c.payCode, "REG", Day(2024, 1, 1), std::vector<double>(11, 8));
        AddEvents(c, c.payCode, "VAC");
    }
    Commit();
    SetToday(Day(2024, 1, 12));
    for (const Case& c : cases) {
        RunNoInt(c.payCode, "VAC");
        Check(c, c.payCode, "VAC");
        RunNoInt(c.payCode, "VAC");
        Check(c, c.payCode, "VAC");
    }
}

}  // namespace
}  // namespace accruals::testing
