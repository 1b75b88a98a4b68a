// "&From" runs of the three engines: from any day, a run writes from that day on what a full run writes,
// whatever the walk met before it in the period or the year (hours collected for a lump sum, a held balance,
// deductions, hand edits, a carried-in balance, a carry-over and its limits).
//
// Each case holds one employee run in full, and copies of that employee (the same rows, one copy per day)
// each run in full and then from its day. Every copy's history and balance must then equal the full run's:
// the rows from its day on written again as the full run wrote them, and those before it left as they were
// (a row written there once more, or one lost, would show).
#include <functional>

#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

enum class Engine { WithIntervals, NoInterval, TimeEmployed };

class FromDateTest;

struct FromCase {
    const char* name;
    Engine engine;
    // The policy, its pay code VAC and rules.
    std::function<void(FromDateTest&)> policy;
    // One employee's rows (hired at the case's hire date).
    std::function<void(FromDateTest&, const std::string&)> rows;
    int hireDate;
    int today;
    std::vector<int> fromDays;
    // Comments the full run's rows must hold (what the case is about).
    std::vector<std::string> comments;
};

void PrintTo(const FromCase& c, std::ostream* os) { *os << c.name; }

class FromDateTest : public AcrlEngineTest, public ::testing::WithParamInterface<FromCase> {
public:
    using AcrlEngineTest::AddDeductingPayCode;
    using AcrlEngineTest::AddPayCode;
    using AcrlEngineTest::AddPolicy;
    using AcrlEngineTest::AddRule;
    using AcrlEngineTest::HandEdit;
    using AcrlEngineTest::Hours;
    using AcrlEngineTest::HoursRow;
    using AcrlEngineTest::Table;

    // A time-employed policy with one monthly "User Date" rule from the hire date, and a second one after six
    // months.
    // Percent awards: a share of the period's hours.
    void TimeEmployedPolicy(int effective, const PayCodeSetup& payCode, double maxCarryOver) {
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", kPolicy)
            .Text("POLWorkedType", "AdvancedCalc")
            .Day("POLEffectiveDate", effective)
            .Day("POLTerminationDate", Day(2099, 12, 31))
            .Post();
        AddPayCode("VAC", payCode, false);
        for (int rule = 1; rule <= 2; ++rule)
            Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", kPolicy)
                .Text("POLPaycode", "VAC")
                .Text("POLWorkedType", "AdvancedCalc")
                .Integer("RULECalcInterval", rule)
                .Number("RULEFromTime", rule == 1 ? 0 : 6)
                .Text("RULEFromInterval", "Months")
                .Text("RULEFromDate", "Hire")
                .Number("RULEAwardEvery", 1)
                .Text("RULEAwardInterval", "Months")
                .Text("RULEAwardRule", "User Date")
                .Text("RULERepeat", "No")
                .Number("RULEHoursAwarded", rule == 1 ? 5 : 6)
                .Number("RULEOneTimeBonus", rule == 1 ? 2 : 3)
                .Number("RULEMaxCarryOver", maxCarryOver)
                .Number("RULEMaxBalance", 10000)
                .Text("RULEScriptFile", "Interval")
                .Post();
    }

protected:
    void RunCase(const std::string& empNo) {
        switch (GetParam().engine) {
        case Engine::WithIntervals:
            RunInt(empNo, "VAC");
            break;
        case Engine::NoInterval:
            RunNoInt(empNo, "VAC");
            break;
        case Engine::TimeEmployed:
            Run(advCalc, empNo, "VAC");
            break;
        }
    }

    TfrmAcrlAdvCalc advCalc{context};
};

TEST_P(FromDateTest, AFromRunWritesFromItsDayWhatTheFullRunWrites) {
    const FromCase& c = GetParam();
    Install();
    c.policy(*this);
    std::vector<std::string> copies;
    for (std::size_t i = 0; i < c.fromDays.size(); ++i) copies.push_back("C" + std::to_string(i + 1));
    AcrlEngineTest::AddEmployee("E1", c.hireDate);
    c.rows(*this, "E1");
    for (const std::string& copy : copies) {
        AcrlEngineTest::AddEmployee(copy, c.hireDate);
        c.rows(*this, copy);
    }
    Commit();
    SetToday(c.today);

    window.fromDate = false;
    RunCase("E1");
    const Rows full = History("E1", "VAC", true);
    const std::string balance = Balance("E1", "VAC");
    for (const std::string& comment : c.comments) {
        int found = 0;
        for (const std::string& row : full) found += row.find(comment) != std::string::npos;
        EXPECT_GT(found, 0) << c.name << ": no row \"" << comment << "\" in\n" << ::testing::PrintToString(full);
    }
    for (const std::string& copy : copies) RunCase(copy);

    window.fromDate = true;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string from = DateToText(c.fromDays[i]);
        window.startingDate = c.fromDays[i];
        for (int run = 1; run <= 2; ++run) {
            RunCase(copies[i]);
            EXPECT_EQ(History(copies[i], "VAC", true), full) << c.name << " from " << from << " run " << run;
            EXPECT_EQ(Balance(copies[i], "VAC"), balance) << c.name << " from " << from << " run " << run;
        }
    }
}

// Weekdays of 8 hours from `first` up to `last`.
void WorkDays(FromDateTest& t, const std::string& empNo, int first, int last) {
    const int monday = Day(2024, 1, 1);
    for (int day = first; day <= last; ++day)
        if (((day - monday) % 7 + 7) % 7 < 5) t.HoursRow(empNo, "REG", day, 8);
}

const FromCase kCases[] = {
    // Lump sum on 1 July of 8 hours a month collected in monthly periods; hours taken in May, before the
    // from-dates inside that period, and a hand edit in June.
    {"IntervalsDate", Engine::WithIntervals,
     [](FromDateTest& t) {
         t.AddPolicy(Day(2024, 1, 1));
         PayCodeSetup p;
         p.strategy = "DATE";
         p.awardDate = Day(2020, 7, 1);
         t.AddPayCode("VAC", p);
         t.AddRule("VAC", RuleSetup{});
     },
     [](FromDateTest& t, const std::string& emp) {
         WorkDays(t, emp, Day(2024, 1, 1), Day(2024, 9, 30));
         t.HoursRow(emp, "VAC", Day(2024, 5, 6), 8);
         t.HandEdit(emp, Day(2024, 6, 12), "VAC", kManualChangeComment, 0, 3);
     },
     Day(2024, 1, 1), Day(2024, 9, 20),
     {Day(2024, 5, 1), Day(2024, 5, 7), Day(2024, 5, 10), Day(2024, 6, 13), Day(2024, 7, 1), Day(2024, 7, 2)},
     {"SYSSUB", "USEREDIT"}},

    // Monthly periods from the 15th, carry-over on 1 January to 40 hours, a maximum carry-over of 50, a second
    // tier with a bonus (the balance held in its first period), hours taken on 21 December, 30 December and
    // 6 January, a hand edit of +10 in November and a balance set by hand on 28 December.
    {"IntervalsStart", Engine::WithIntervals,
     [](FromDateTest& t) {
         t.AddPolicy(Day(2024, 6, 1));
         PayCodeSetup p;
         p.globCarryOverMMDD = "01/01";
         p.globCarryOverHrs = 40;
         t.AddPayCode("VAC", p);
         t.AddDeductingPayCode("VAC", "PER");
         RuleSetup low;
         low.maxCarryOver = 50;
         t.AddRule("VAC", low);
         RuleSetup high = low;
         high.hoursWorked = 1000;
         high.hoursAwarded = 10;
         high.oneTimeBonus = 5;
         t.AddRule("VAC", high);
     },
     [](FromDateTest& t, const std::string& emp) {
         WorkDays(t, emp, Day(2024, 6, 17), Day(2025, 2, 28));
         t.HoursRow(emp, "VAC", Day(2024, 12, 21), 8);
         t.HoursRow(emp, "PER", Day(2024, 12, 30), 6);
         t.HoursRow(emp, "VAC", Day(2025, 1, 6), 8);
         t.HandEdit(emp, Day(2024, 11, 20), "VAC", kManualChangeComment, 0, 10);
         t.HandEdit(emp, Day(2024, 12, 28), "VAC", kManualSetComment, 0, 48);
     },
     Day(2024, 6, 15), Day(2025, 3, 3),
     {Day(2024, 11, 21), Day(2024, 12, 15), Day(2024, 12, 22), Day(2024, 12, 29), Day(2024, 12, 31),
      Day(2025, 1, 1), Day(2025, 1, 4), Day(2025, 1, 7), Day(2025, 1, 15), Day(2025, 1, 16)},
     {"Global carryover", "Maximum carry over", "System Deduct [ PER ]", "system.*", "USEREDIT"}},

    // Monthly periods ending on the 14th, carry-over on 1 January to 30 hours, hours taken before the from-days
    // inside the period that holds the carry-over, a hand edit the day before one of them.
    {"IntervalsEnd", Engine::WithIntervals,
     [](FromDateTest& t) {
         t.AddPolicy(Day(2024, 6, 1));
         PayCodeSetup p;
         p.strategy = "END";
         p.globCarryOverMMDD = "01/01";
         p.globCarryOverHrs = 30;
         t.AddPayCode("VAC", p);
         RuleSetup rule;
         rule.oneTimeBonus = 4;
         rule.maxCarryOver = 40;
         t.AddRule("VAC", rule);
     },
     [](FromDateTest& t, const std::string& emp) {
         WorkDays(t, emp, Day(2024, 6, 17), Day(2025, 2, 28));
         t.HoursRow(emp, "VAC", Day(2024, 12, 20), 8);
         t.HoursRow(emp, "VAC", Day(2025, 1, 2), 4);
         t.HandEdit(emp, Day(2025, 1, 3), "VAC", kManualChangeComment, 0, 5);
     },
     Day(2024, 6, 15), Day(2025, 3, 3),
     {Day(2024, 12, 14), Day(2024, 12, 21), Day(2025, 1, 1), Day(2025, 1, 3), Day(2025, 1, 4), Day(2025, 1, 14)},
     {"Global carryover", "Maximum carry over", "SYSSUB", "USEREDIT"}},

    // 40 hours worked earn 8 (a bonus of 2 with the first award), a carry-over on 10 January to 20 hours, a
    // hand edit and hours taken on 8 January, the day before one from-day.
    {"NoInterval", Engine::NoInterval,
     [](FromDateTest& t) {
         t.AddPolicy(Day(2024, 12, 1));
         PayCodeSetup p;
         p.globCarryOverMMDD = "01/10";
         p.globCarryOverHrs = 20;
         t.AddPayCode("VAC", p);
         RuleSetup rule;
         rule.hoursWorked = 40;
         rule.oneTimeBonus = 2;
         rule.scriptFile = "No Interval";
         t.AddRule("VAC", rule);
     },
     [](FromDateTest& t, const std::string& emp) {
         WorkDays(t, emp, Day(2024, 12, 2), Day(2025, 1, 31));
         t.HoursRow(emp, "VAC", Day(2025, 1, 8), 4);
         t.HandEdit(emp, Day(2025, 1, 8), "VAC", kManualChangeComment, 0, 5);
         t.HandEdit(emp, Day(2024, 12, 18), "VAC", kManualSetComment, 0, 30);
     },
     Day(2024, 12, 2), Day(2025, 2, 3),
     {Day(2024, 12, 6), Day(2024, 12, 19), Day(2025, 1, 8), Day(2025, 1, 9), Day(2025, 1, 10), Day(2025, 1, 11)},
     {"Global carryover", "system.*", "SYSSUB", "USEREDIT"}},

    // Monthly awards of a share of the month's hours from the hire date, a second rule after six months, a
    // carry-over on 31 December to 20 hours, a maximum carry-over of 60, hours taken and hand edits around the
    // year end.
    {"TimeEmployed", Engine::TimeEmployed,
     [](FromDateTest& t) {
         PayCodeSetup p;
         p.globCarryOverMMDD = "12/31";
         p.globCarryOverHrs = 20;
         t.TimeEmployedPolicy(Day(2024, 1, 1), p, 60);
     },
     [](FromDateTest& t, const std::string& emp) {
         WorkDays(t, emp, Day(2024, 6, 17), Day(2025, 2, 28));
         t.HoursRow(emp, "VAC", Day(2024, 12, 20), 8);
         t.HoursRow(emp, "VAC", Day(2025, 1, 3), 4);
         t.HandEdit(emp, Day(2024, 12, 24), "VAC", kManualChangeComment, 0, 6);
         t.HandEdit(emp, Day(2024, 10, 2), "VAC", kManualSetComment, 0, 50);
     },
     Day(2024, 6, 15), Day(2025, 3, 3),
     {Day(2024, 10, 3), Day(2024, 12, 15), Day(2024, 12, 21), Day(2024, 12, 25), Day(2024, 12, 31),
      Day(2025, 1, 4), Day(2025, 1, 15)},
     {"Global carryover", "Maximum carry over", "One Time Bonus", "SYSSUB", "USEREDIT"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FromDateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FromCase>& info) { return info.param.name; });

// A pay code whose start moves (a new job date, as a move to another policy gives) is walked again from the new
// start with the hand-set balance before it, and the system rows before that start stay. Where the walk opens
// on another balance than those rows end on, its first written day carries the kept balance over to the
// walk's in one row: the history chains and ends on the stored balance, in a full run, a rerun and a run from
// a date after the new start.
class MovedStartTest : public AcrlEngineTest {
protected:
    void SetJobDate(int day) {
        db::TtbTable& assigned = host.Component(AcrlComponent::tblEmpPolicy);
        if (!assigned.Active()) assigned.Open();
        ASSERT_TRUE(assigned.FindKey({"E1"}));
        assigned.Edit();
        assigned.FieldByName("EMPJobDate")->SetAsDateTime(day);
        assigned.Post();
    }
    void RunFrom(int day) {
        window.fromDate = day != 0;
        window.startingDate = day;
        RunInt("E1", "VAC");
    }
    // E1, hired on 1 January 2024, whose vacation starts on the job date (the hire date for now), 8 hours a
    // month, with 10 hours set by hand before it.
    void SetUpEmployee() {
        Install();
        AddPolicy(Day(2024, 1, 1));
        PayCodeSetup payCode;
        payCode.startType = "JOBDATE";
        AddPayCode("VAC", payCode);
        AddRule("VAC", RuleSetup{});
        AddEmployee("E1", Day(2024, 1, 1));
        HandEdit("E1", Day(2023, 12, 31), "VAC", "Manual edit : Balance carried in *.", 0, 10);
    }
};

TEST_F(MovedStartTest, TheFirstWrittenDayCarriesTheKeptBalanceOverToTheWalks) {
    SetUpEmployee();
    Commit();
    SetToday(Day(2024, 5, 2));
    RunFrom(0);
    const Rows carriedIn{"12/31/2023 USEREDIT Manual edit : Balance carried in *. 0.00>10.00"};
    Rows expected = carriedIn;
    for (const char* row : {"1/1/2024 SYSADD Accrued hours added by system.* 10.00>18.00",
                            "2/1/2024 SYSADD Accrued hours added by system. 18.00>26.00",
                            "3/1/2024 SYSADD Accrued hours added by system. 26.00>34.00",
                            "4/1/2024 SYSADD Accrued hours added by system. 34.00>42.00",
                            "5/1/2024 SYSADD Accrued hours added by system. 42.00>50.00"})
        expected.push_back(row);
    ASSERT_EQ(History("E1", "VAC"), expected);

    // From 1 March the walk opens with the 10 hours carried in, not the 26 the rows before it end on.
    SetJobDate(Day(2024, 3, 1));
    expected.resize(3);
    for (const char* row : {"3/1/2024 SYSADD Balance carried in by system. 26.00>10.00",
                            "3/1/2024 SYSADD Accrued hours added by system.* 10.00>18.00",
                            "4/1/2024 SYSADD Accrued hours added by system. 18.00>26.00",
                            "5/1/2024 SYSADD Accrued hours added by system. 26.00>34.00"})
        expected.push_back(row);
    for (int run = 1; run <= 2; ++run) {
        RunFrom(0);
        EXPECT_EQ(History("E1", "VAC"), expected) << "run " << run;
        EXPECT_EQ(Balance("E1", "VAC"), "34.00") << "run " << run;
    }

    // From 1 April, run from 15 April: the rows before that day stay, the walk reaches it with 18 hours.
    SetJobDate(Day(2024, 4, 1));
    RunFrom(Day(2024, 4, 15));
    expected.resize(6);
    expected.push_back("4/15/2024 SYSADD Balance carried in by system. 26.00>18.00");
    expected.push_back("5/1/2024 SYSADD Accrued hours added by system. 18.00>26.00");
    EXPECT_EQ(History("E1", "VAC"), expected);
    EXPECT_EQ(Balance("E1", "VAC"), "26.00");
    EXPECT_EQ(ChainBreaks(History("E1", "VAC")), "");
}

// Hand edits around a moved start: a change entered among the first start's rows stays as it was written (the
// new walk opens with it, and the carry-in row explains the rows' other balance), and a balance set by hand on
// the new start's day, to keep the employee's balance through the move, lists after the carry-in row, as the
// walk applies it. Every run leaves the same rows, which chain and end on the stored balance.
TEST_F(MovedStartTest, HandEditsAroundTheMovedStartListWhereTheWalkAppliesThem) {
    SetUpEmployee();
    HandEdit("E1", Day(2024, 2, 20), "VAC", kManualChangeComment, 0, 5);
    Commit();
    SetToday(Day(2024, 5, 2));
    RunFrom(0);
    ASSERT_EQ(Balance("E1", "VAC"), "55.00");

    SetJobDate(Day(2024, 3, 1));
    HandEdit("E1", Day(2024, 3, 1), "VAC", kManualSetComment, 55, 55);
    Commit();
    const Rows expected{"12/31/2023 USEREDIT Manual edit : Balance carried in *. 0.00>10.00",
                        "1/1/2024 SYSADD Accrued hours added by system.* 10.00>18.00",
                        "2/1/2024 SYSADD Accrued hours added by system. 18.00>26.00",
                        "2/20/2024 USEREDIT Manual edit by userid. 26.00>31.00",
                        "3/1/2024 SYSADD Balance carried in by system. 31.00>15.00",
                        "3/1/2024 USEREDIT Manual edit by userid *. 15.00>55.00",
                        "3/1/2024 SYSADD Accrued hours added by system.* 55.00>63.00",
                        "4/1/2024 SYSADD Accrued hours added by system. 63.00>71.00",
                        "5/1/2024 SYSADD Accrued hours added by system. 71.00>79.00"};
    for (const int from : {0, 0, Day(2024, 3, 10), Day(2024, 4, 15)}) {
        SCOPED_TRACE(from == 0 ? std::string("a full run") : "a run from " + DateToText(from));
        RunFrom(from);
        EXPECT_EQ(History("E1", "VAC"), expected);
        EXPECT_EQ(Balance("E1", "VAC"), "79.00");
    }
}

}  // namespace
}  // namespace accruals::testing
