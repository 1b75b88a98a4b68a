// The global carry-over with non-used hours paid, in each of the three engines: the hours the cut removes are
// paid as daily additions of the paid pay code (at most its maximum of 10 hours) and the balance keeps the
// limit; a balance at or under the limit pays nothing. A second run over the same day replaces the payment, and
// takes it back when a hand edit leaves nothing to cut there.
#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

enum class Engine { WithIntervals, NoInterval, TimeEmployed };

struct PaidCase {
    const char* name;
    Engine engine;
    int limit;
    const char* cutRow;  // the carry-over's history row, "" when nothing is cut
    int paidMinutes;     // the one payment row's AddHour, 0 when no row is left
    const char* kept;    // the hours in the I 12301 line, "" when there is none
    const char* balance;
    // A hand edit taking these hours off a few days before the carry-over day between the runs (0: none), and
    // the balance after the second run; the second run cuts nothing, pays nothing and logs no I 12301 line.
    double editedOff = 0;
    const char* rerunBalance = "";
};

void PrintTo(const PaidCase& c, std::ostream* os) { *os << c.name; }

// Each engine reaches its carry-over day with a balance of its own (before the cut): 24 hours on 1 April 2024
// with intervals (8 a month), 16 on 10 January 2024 without interval (8 for every 40 hours worked), 96 on
// 31 December 2024 in the time-employed engine (8 a month from 15 January).
class NonUsedHoursTest : public AcrlEngineTest, public ::testing::WithParamInterface<PaidCase> {
protected:
    void Install(const PaidCase& c) {
        AcrlEngineTest::Install();
        const bool timeEmployed = c.engine == Engine::TimeEmployed;
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", kPolicy)
            .Text("POLWorkedType", timeEmployed ? "AdvancedCalc" : "HoursWorked")
            .Day("POLEffectiveDate", Day(2024, 1, 1))
            .Day("POLTerminationDate", Day(2099, 12, 31))
            .Post();
        PayCodeSetup payCode;
        payCode.globCarryOverMMDD =
            c.engine == Engine::WithIntervals ? "04/01" : c.engine == Engine::NoInterval ? "01/10" : "12/31";
        payCode.globCarryOverHrs = c.limit;
        AddPayCode("VAC", payCode);
        if (timeEmployed) {
            Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", kPolicy)
                .Text("POLPaycode", "VAC")
                .Text("POLWorkedType", "AdvancedCalc")
                .Integer("RULECalcInterval", 1)
                .Number("RULEFromTime", 0)
                .Text("RULEFromInterval", "Months")
                .Text("RULEFromDate", "Hire")
                .Number("RULEAwardEvery", 1)
                .Text("RULEAwardInterval", "Months")
                .Text("RULEAwardRule", "User Date")
                .Text("RULERepeat", "No")
                .Number("RULEHoursAwarded", 8)
                .Number("RULEMaxCarryOver", 10000)
                .Number("RULEMaxBalance", 10000)
                .Text("RULEScriptFile", "Interval")
                .Post();
            AddEmployee("E1", Day(2024, 1, 15));
        } else {
            RuleSetup rule;
            if (c.engine == Engine::NoInterval) {
                rule.hoursWorked = 40;
                rule.scriptFile = "No Interval";
            }
            AddRule("VAC", rule);
            AddEmployee("E1", Day(2024, 1, 1));
            if (c.engine == Engine::NoInterval)
                Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
        }
        Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", kPolicy)
            .Text("POLPaycode", "VAC")
            .Integer("NEWTypeOfEntry", 5)
            .Text("NEWStrFeature6", "PAY")
            .Number("NEWFltFeature3", 10)
            .Post();
        Table("ACCRUAL_OPTIONS").Text("OPTName", "NONUSEDHOURS").Integer("OPTValue", 0).Post();
        Commit();
        SetToday(c.engine == Engine::WithIntervals ? Day(2024, 4, 2)
                 : c.engine == Engine::NoInterval  ? Day(2024, 1, 11)
                                                   : Day(2025, 1, 10));
    }
    void RunEngine(Engine engine) {
        if (engine == Engine::WithIntervals)
            RunInt("E1", "VAC");
        else if (engine == Engine::NoInterval)
            RunNoInt("E1", "VAC");
        else
            Run(advCalc, "E1", "VAC");
    }
    static int EditDay(Engine engine) {
        return engine == Engine::WithIntervals ? Day(2024, 3, 15)
               : engine == Engine::NoInterval  ? Day(2024, 1, 9)
                                               : Day(2024, 12, 20);
    }
    // The daily additions: "date pay code minutes reason".
    Rows Additions() {
        db::TtbTable& additions = host.Component(AcrlComponent::tbDailyAdd);
        if (!additions.Active()) additions.Open();
        additions.SetFilter("");
        Rows rows;
        for (additions.First(); !additions.Eof(); additions.Next())
            rows.push_back(DateToText(additions.FieldByName("CalcDate")->AsDateTime()) + " " +
                           additions.FieldByName("PayCode")->AsString() + " " +
                           additions.FieldByName("AddHour")->AsString() + " " +
                           additions.FieldByName("Reason")->AsString());
        return rows;
    }

    TfrmAcrlAdvCalc advCalc{context};
};

TEST_P(NonUsedHoursTest, TheCutsRemovedHoursArePaidAndTheBalanceKeepsTheLimit) {
    const PaidCase& c = GetParam();
    Install(c);
    const std::string cutDay =
        c.engine == Engine::WithIntervals ? "4/1/2024" : c.engine == Engine::NoInterval ? "1/10/2024" : "12/31/2024";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool edited = run == 2 && c.editedOff != 0;
        if (edited) {
            HandEdit("E1", EditDay(c.engine), "VAC", kManualChangeComment, c.editedOff, 0);
            Commit();
        }
        RunEngine(c.engine);
        Rows cuts;
        for (const std::string& row : History("E1", "VAC"))
            if (row.find(kGlobalCarryOverComment) != std::string::npos) cuts.push_back(row);
        EXPECT_EQ(cuts, *c.cutRow && !edited ? Rows{c.cutRow} : Rows{});
        EXPECT_EQ(ChainBreaks(History("E1", "VAC")), "");
        EXPECT_EQ(Additions(), c.paidMinutes && !edited ? Rows{cutDay + " PAY " + std::to_string(c.paidMinutes) + " " +
                                                    kNonUsedHoursReason}
                                             : Rows{});
        EXPECT_EQ(Balance("E1", "VAC"), edited ? c.rerunBalance : c.balance);
    }
    const Rows kept = Logged("system add");
    EXPECT_EQ(kept, *c.kept ? Rows(c.editedOff != 0 ? 1 : 2, "I12301 #E1 VAC GLOBAL CARRY OVER applied but system add " +
                                          std::string(c.kept) + " remaining hours.")
                            : Rows{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonUsedHoursTest,
    ::testing::Values(
        // With intervals: 24 hours on 1 April, 8 more at that day's award.
        PaidCase{"IntervalsAboveByLessThanTheMaximum", Engine::WithIntervals, 20,
                 "4/1/2024 SYSADD Global carryover update by system. 24.00>20.00", 4 * 60, "20", "28.00"},
        PaidCase{"IntervalsAboveByMoreThanTheMaximum", Engine::WithIntervals, 12,
                 "4/1/2024 SYSADD Global carryover update by system. 24.00>12.00", 10 * 60, "12", "20.00"},
        PaidCase{"IntervalsAtTheLimit", Engine::WithIntervals, 24, "", 0, "", "32.00"},
        PaidCase{"IntervalsBelowTheLimit", Engine::WithIntervals, 30, "", 0, "", "32.00"},
        PaidCase{"IntervalsCutUndoneByAHandEdit", Engine::WithIntervals, 20,
                 "4/1/2024 SYSADD Global carryover update by system. 24.00>20.00", 4 * 60, "20", "28.00", 10,
                 "22.00"},
        // Without interval: 16 hours on 10 January, nothing awarded after it.
        PaidCase{"NoIntervalAboveByLessThanTheMaximum", Engine::NoInterval, 12,
                 "1/10/2024 SYSADD Global carryover update by system. 16.00>12.00", 4 * 60, "12", "12.00"},
        PaidCase{"NoIntervalAboveByMoreThanTheMaximum", Engine::NoInterval, 4,
                 "1/10/2024 SYSADD Global carryover update by system. 16.00>4.00", 10 * 60, "4", "4.00"},
        PaidCase{"NoIntervalAtTheLimit", Engine::NoInterval, 16, "", 0, "", "16.00"},
        PaidCase{"NoIntervalBelowTheLimit", Engine::NoInterval, 20, "", 0, "", "16.00"},
        PaidCase{"NoIntervalCutUndoneByAHandEdit", Engine::NoInterval, 12,
                 "1/10/2024 SYSADD Global carryover update by system. 16.00>12.00", 4 * 60, "12", "12.00", 6,
                 "10.00"},
        // Time employed: 96 hours on 31 December; this engine cuts a balance at its limit (to the same value).
        PaidCase{"TimeEmployedAboveByLessThanTheMaximum", Engine::TimeEmployed, 90,
                 "12/31/2024 SYSADD Global carryover update by system. 96.00>90.00", 6 * 60, "90", "90.00"},
        PaidCase{"TimeEmployedAboveByMoreThanTheMaximum", Engine::TimeEmployed, 80,
                 "12/31/2024 SYSADD Global carryover update by system. 96.00>80.00", 10 * 60, "80", "80.00"},
        PaidCase{"TimeEmployedAtTheLimit", Engine::TimeEmployed, 96,
                 "12/31/2024 SYSADD Global carryover update by system. 96.00>96.00", 0, "96", "96.00"},
        PaidCase{"TimeEmployedBelowTheLimit", Engine::TimeEmployed, 100, "", 0, "", "96.00"},
        PaidCase{"TimeEmployedCutUndoneByAHandEdit", Engine::TimeEmployed, 90,
                 "12/31/2024 SYSADD Global carryover update by system. 96.00>90.00", 6 * 60, "90", "90.00", 20,
                 "76.00"}),
    [](const ::testing::TestParamInfo<PaidCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace accruals::testing
