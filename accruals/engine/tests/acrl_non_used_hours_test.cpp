// The global carry-over with non-used hours paid, in each of the three engines: the hours the cut removes are
// paid as daily additions of the paid pay code (at most its maximum of 10 hours) and the balance keeps the
// limit; a balance at or under the limit pays nothing. A second run over the same day replaces the payment, and
// takes it back when a hand edit leaves nothing to cut there. Two pay codes paid into the same paid pay code
// each pay their own cut, and a run takes back only its own pay code's payments; a payment row that names no
// pay code is the pay code's whose cut on its day the history shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

using Rows = std::vector<std::string>;

enum class Engine { WithIntervals, NoInterval, TimeEmployed };

const char* EngineName(Engine engine) {
    return engine == Engine::WithIntervals ? "WithIntervals"
           : engine == Engine::NoInterval  ? "NoInterval"
                                           : "TimeEmployed";
}

void PrintTo(Engine engine, std::ostream* os) { *os << EngineName(engine); }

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

// A pay code with its global carry-over limit, paid into "PAY" up to 10 hours.
struct PaidPayCode {
    std::string payCode;
    double limit;
};

// Each engine reaches its carry-over day with a balance of its own (before the cut), the same in each of its
// pay codes: 24 hours on 1 April 2024 with intervals (8 a month), 16 on 10 January 2024 without interval (8
// for every 40 hours worked), 96 on 31 December 2024 in the time-employed engine (8 a month from 15 January).
class NonUsedHoursFixture : public AcrlEngineTest {
protected:
    static int BalanceBeforeTheCut(Engine engine) {
        return engine == Engine::WithIntervals ? 24 : engine == Engine::NoInterval ? 16 : 96;
    }
    static int CutDay(Engine engine) {
        return engine == Engine::WithIntervals ? Day(2024, 4, 1)
               : engine == Engine::NoInterval  ? Day(2024, 1, 10)
                                               : Day(2024, 12, 31);
    }
    void Install(Engine engine, const std::vector<PaidPayCode>& payCodes, bool payNonUsedHours = true) {
        AcrlEngineTest::Install();
        const bool timeEmployed = engine == Engine::TimeEmployed;
        Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", kPolicy)
            .Text("POLWorkedType", timeEmployed ? "AdvancedCalc" : "HoursWorked")
            .Day("POLEffectiveDate", Day(2024, 1, 1))
            .Day("POLTerminationDate", Day(2099, 12, 31))
            .Post();
        for (const PaidPayCode& paid : payCodes) {
            PayCodeSetup payCode;
            payCode.globCarryOverMMDD = engine == Engine::WithIntervals ? "04/01"
                                        : engine == Engine::NoInterval  ? "01/10"
                                                                        : "12/31";
            payCode.globCarryOverHrs = static_cast<int>(paid.limit);
            AddPayCode(paid.payCode, payCode);
            if (timeEmployed) {
                Table("ACCRUAL_POLICY_RULES")
                    .Text("POLPolicyName", kPolicy)
                    .Text("POLPaycode", paid.payCode)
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
            } else {
                RuleSetup rule;
                if (engine == Engine::NoInterval) {
                    rule.hoursWorked = 40;
                    rule.scriptFile = "No Interval";
                }
                AddRule(paid.payCode, rule);
            }
            Table("ACCRUAL_NEW_FEATURES")
                .Text("POLPolicyName", kPolicy)
                .Text("POLPaycode", paid.payCode)
                .Integer("NEWTypeOfEntry", 5)
                .Text("NEWStrFeature6", "PAY")
                .Number("NEWFltFeature3", 10)
                .Post();
        }
        AddEmployee("E1", timeEmployed ? Day(2024, 1, 15) : Day(2024, 1, 1));
        if (engine == Engine::NoInterval) Hours("E1", "REG", Day(2024, 1, 1), {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
        Table("ACCRUAL_OPTIONS").Text("OPTName", "NONUSEDHOURS").Integer("OPTValue", payNonUsedHours ? 0 : 1).Post();
        Commit();
        SetToday(engine == Engine::WithIntervals ? Day(2024, 4, 2)
                 : engine == Engine::NoInterval  ? Day(2024, 1, 11)
                                                 : Day(2025, 1, 10));
    }
    // One run of the pay codes in the driver's order.
    void RunEngine(Engine engine, const std::vector<std::string>& payCodes = {"VAC"}) {
        ++window.run;
        for (const std::string& payCode : payCodes) {
            if (engine == Engine::WithIntervals)
                RunInt("E1", payCode);
            else if (engine == Engine::NoInterval)
                RunNoInt("E1", payCode, true);
            else
                Run(advCalc, "E1", payCode);
        }
    }
    // Edits the rows of `table` that `filter` passes (a cursor of the test's host).
    void ChangeRows(AcrlComponent component, const std::string& filter, const std::function<void(db::TtbTable&)>& change) {
        db::TtbTable& table = host.Component(component);
        if (!table.Active()) table.Open();
        table.SetFilter(filter);
        table.SetFiltered(true);
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            change(table);
            table.Post();
        }
        table.SetFilter("");
    }
    static int EditDay(Engine engine) {
        return engine == Engine::WithIntervals ? Day(2024, 3, 15)
               : engine == Engine::NoInterval  ? Day(2024, 1, 9)
                                               : Day(2024, 12, 20);
    }
    void AddAddition(int day, int serial, const std::string& payCode, int minutes, const std::string& reason) {
        Table("DLY_ADD")
            .Text("EmpNo", "E1")
            .Day("CalcDate", day)
            .Integer("ShiftMode", 0)
            .Integer("SerialNo", serial)
            .Text("PayCode", payCode)
            .Integer("ZoneCode", 1)
            .Integer("AddHour", minutes)
            .Text("Reason", reason)
            .Post();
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
    Rows CutRows(const std::string& payCode) {
        Rows cuts;
        for (const std::string& row : History("E1", payCode))
            if (row.find(kGlobalCarryOverComment) != std::string::npos) cuts.push_back(row);
        return cuts;
    }

    TfrmAcrlAdvCalc advCalc{context};
};

class NonUsedHoursTest : public NonUsedHoursFixture, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(NonUsedHoursTest, TheCutsRemovedHoursArePaidAndTheBalanceKeepsTheLimit) {
    const PaidCase& c = GetParam();
    Install(c.engine, {{"VAC", static_cast<double>(c.limit)}});
    const std::string cutDay = DateToText(CutDay(c.engine));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool edited = run == 2 && c.editedOff != 0;
        if (edited) {
            HandEdit("E1", EditDay(c.engine), "VAC", kManualChangeComment, c.editedOff, 0);
            Commit();
        }
        RunEngine(c.engine);
        EXPECT_EQ(CutRows("VAC"), *c.cutRow && !edited ? Rows{c.cutRow} : Rows{});
        EXPECT_EQ(ChainBreaks(History("E1", "VAC")), "");
        EXPECT_EQ(Additions(), c.paidMinutes && !edited ? Rows{cutDay + " PAY " + std::to_string(c.paidMinutes) + " " +
                                                               NonUsedHoursReason("VAC")}
                                                        : Rows{});
        EXPECT_EQ(Balance("E1", "VAC"), edited ? c.rerunBalance : c.balance);
    }
    const Rows kept = Logged("system add");
    EXPECT_EQ(kept, *c.kept
                        ? Rows(c.editedOff != 0 ? 1 : 2, "I12301 #E1 VAC GLOBAL CARRY OVER applied but system add " +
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
                 "4/1/2024 SYSADD Global carryover update by system. 24.00>20.00", 4 * 60, "20", "28.00", 10, "22.00"},
        // Without interval: 16 hours on 10 January, nothing awarded after it.
        PaidCase{"NoIntervalAboveByLessThanTheMaximum", Engine::NoInterval, 12,
                 "1/10/2024 SYSADD Global carryover update by system. 16.00>12.00", 4 * 60, "12", "12.00"},
        PaidCase{"NoIntervalAboveByMoreThanTheMaximum", Engine::NoInterval, 4,
                 "1/10/2024 SYSADD Global carryover update by system. 16.00>4.00", 10 * 60, "4", "4.00"},
        PaidCase{"NoIntervalAtTheLimit", Engine::NoInterval, 16, "", 0, "", "16.00"},
        PaidCase{"NoIntervalBelowTheLimit", Engine::NoInterval, 20, "", 0, "", "16.00"},
        PaidCase{"NoIntervalCutUndoneByAHandEdit", Engine::NoInterval, 12,
                 "1/10/2024 SYSADD Global carryover update by system. 16.00>12.00", 4 * 60, "12", "12.00", 6, "10.00"},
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

// VAC and SIC paid into "PAY", run in that order on a day that holds an earlier run's rows: a row from before
// the payments named their pay code (999 minutes), SIC's payment of another amount, VAC's payment of the day
// before (a carry-over day the walk no longer meets) under a pay code it is no longer paid into, and a hand
// addition. Each pay code's payment is what its own cut removed, whatever the other one cut; the earlier
// rows of the walked days are gone, the hand addition stays; a second run leaves the same rows.
struct TwoCodesCase {
    const char* name;
    Engine engine;
    double vacRemoved, sicRemoved;  // hours each cut removes (0: its limit is above the balance)
    bool payNonUsedHours = true;
};

void PrintTo(const TwoCodesCase& c, std::ostream* os) { *os << c.name; }

class TwoPayCodesTest : public NonUsedHoursFixture, public ::testing::WithParamInterface<TwoCodesCase> {};

TEST_P(TwoPayCodesTest, EachPaymentIsWhatItsOwnCutRemoved) {
    const TwoCodesCase& c = GetParam();
    const double balance = BalanceBeforeTheCut(c.engine);
    const auto limit = [&](double removed) { return removed > 0 ? balance - removed : balance + 4; };
    Install(c.engine, {{"VAC", limit(c.vacRemoved)}, {"SIC", limit(c.sicRemoved)}}, c.payNonUsedHours);
    const int cutDay = CutDay(c.engine);
    const std::string day = DateToText(cutDay);
    AddAddition(cutDay, 1, "PAY", 60, "Manual addition");
    AddAddition(cutDay, 2, "PAY", 999, kNonUsedHoursReason);
    AddAddition(cutDay, 3, "PAY", 77, NonUsedHoursReason("SIC"));
    AddAddition(cutDay - 1, 1, "OLD", 55, NonUsedHoursReason("VAC"));
    Commit();

    Rows expected{day + " PAY 60 Manual addition"};
    for (const auto& [payCode, removed] : {std::pair{"VAC", c.vacRemoved}, std::pair{"SIC", c.sicRemoved}})
        if (removed > 0 && c.payNonUsedHours)
            expected.push_back(day + " PAY " + std::to_string(static_cast<int>(std::min(removed, 10.0) * 60)) + " " +
                               NonUsedHoursReason(payCode));
    std::sort(expected.begin(), expected.end());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunEngine(c.engine, {"VAC", "SIC"});
        Rows rows = Additions();
        std::sort(rows.begin(), rows.end());
        // Without payment the row that names no pay code is replaced where a payment is taken back (a day that
        // cuts nothing), and goes as a pay code's own once the history shows the cuts it paid: in the second run.
        Rows withOldRow = expected;
        withOldRow.push_back(day + " PAY 999 " + kNonUsedHoursReason);
        std::sort(withOldRow.begin(), withOldRow.end());
        const bool oldRowStays = !c.payNonUsedHours && run == 1;
        EXPECT_EQ(rows, oldRowStays ? withOldRow : expected);
        for (const auto& [payCode, removed] : {std::pair{"VAC", c.vacRemoved}, std::pair{"SIC", c.sicRemoved}})
            EXPECT_EQ(CutRows(payCode).size(), removed > 0 ? 1u : 0u) << payCode;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoPayCodesTest,
                         ::testing::Values(TwoCodesCase{"IntervalsBothCut", Engine::WithIntervals, 4, 12},
                                           TwoCodesCase{"IntervalsOneCuts", Engine::WithIntervals, 4, 0},
                                           TwoCodesCase{"IntervalsNoneCuts", Engine::WithIntervals, 0, 0},
                                           TwoCodesCase{"IntervalsNotPaid", Engine::WithIntervals, 4, 12, false},
                                           TwoCodesCase{"NoIntervalBothCut", Engine::NoInterval, 4, 12},
                                           TwoCodesCase{"NoIntervalOneCuts", Engine::NoInterval, 4, 0},
                                           TwoCodesCase{"NoIntervalNoneCuts", Engine::NoInterval, 0, 0},
                                           TwoCodesCase{"NoIntervalNotPaid", Engine::NoInterval, 4, 12, false},
                                           TwoCodesCase{"TimeEmployedBothCut", Engine::TimeEmployed, 4, 12},
                                           TwoCodesCase{"TimeEmployedOneCuts", Engine::TimeEmployed, 4, 0},
                                           TwoCodesCase{"TimeEmployedNoneCuts", Engine::TimeEmployed, 0, 0},
                                           TwoCodesCase{"TimeEmployedNotPaid", Engine::TimeEmployed, 4, 12, false}),
                         [](const ::testing::TestParamInfo<TwoCodesCase>& info) {
                             return std::string(info.param.name);
                         });

// A database with payment rows that name no pay code (written before payments named their pay code): the
// rows of a first run of VAC and SIC, both cut on the same day into "PAY", made to read "ACCRUAL: Pay non-used
// hours.", and one such row on a day that no cut explains. Then VAC's carry-over date moved (five days back, which
// may cut too), or the option turned off: each old row goes as its pay code's own, the run pays what the
// history's cuts now remove and nothing twice; the unexplained row stays, and each run's log names it once.
enum class Change { CarryOverDateMoved, OptionTurnedOff };

struct OldRowsCase {
    Engine engine;
    Change change;
};

std::string OldRowsCaseName(const OldRowsCase& c) {
    return std::string(EngineName(c.engine)) + (c.change == Change::CarryOverDateMoved ? "DateMoved" : "OptionOff");
}

void PrintTo(const OldRowsCase& c, std::ostream* os) { *os << OldRowsCaseName(c); }

class OldPaymentRowsTest : public NonUsedHoursFixture, public ::testing::WithParamInterface<OldRowsCase> {
protected:
    // The payments the history's cuts call for: "date PAY minutes reason" of each cut, up to 10 hours.
    Rows PaymentsOfTheCuts(bool paid) {
        Rows rows;
        if (!paid) return rows;
        for (const char* payCode : {"VAC", "SIC"})
            for (const std::string& cut : CutRows(payCode)) {
                const std::string change = cut.substr(cut.rfind(' ') + 1);
                const double removed =
                    std::stod(change.substr(0, change.find('>'))) - std::stod(change.substr(change.find('>') + 1));
                if (!(removed > 0)) continue;  // a cut at the limit pays nothing
                rows.push_back(cut.substr(0, cut.find(' ')) + " PAY " +
                               std::to_string(static_cast<int>(std::lround(std::min(removed, 10.0) * 60))) + " " +
                               NonUsedHoursReason(payCode));
            }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(OldPaymentRowsTest, EachOldRowIsItsPayCodesOwnAndNoHoursArePaidTwice) {
    const OldRowsCase& c = GetParam();
    const double balance = BalanceBeforeTheCut(c.engine);
    Install(c.engine, {{"VAC", balance - 4}, {"SIC", balance - 12}});
    RunEngine(c.engine, {"VAC", "SIC"});
    ASSERT_EQ(Additions().size(), 2u);
    ChangeRows(AcrlComponent::tbDailyAdd, "",
               [](db::TtbTable& t) { t.FieldByName("Reason")->SetAsString(kNonUsedHoursReason); });
    const int strayDay = CutDay(c.engine) - 2;
    const std::string stray = DateToText(strayDay) + " PAY 30 " + kNonUsedHoursReason;
    AddAddition(strayDay, 1, "PAY", 30, kNonUsedHoursReason);
    Commit();

    if (c.change == Change::CarryOverDateMoved) {
        const std::string day = DateToText(CutDay(c.engine) - 5);
        ChangeRows(AcrlComponent::tblAcrlPayCode, "PAYPaycode = 'VAC'", [&](db::TtbTable& t) {
            t.FieldByName("PAYGlobCarryOverMMDD")->SetAsString(day.substr(0, day.rfind('/')));
        });
    } else {
        ChangeRows(AcrlComponent::tbAcrlOptions, "OPTName = 'NONUSEDHOURS'",
                   [](db::TtbTable& t) { t.FieldByName("OPTValue")->SetAsInteger(1); });
    }
    const std::string named = "W12302 #E1 Daily addition 1 of " + DateToText(strayDay) +
                              " (0.5 hours of PAY, \"ACCRUAL: Pay non-used hours.\") pays no carry-over cut the "
                              "history shows: it stays.";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunEngine(c.engine, {"VAC", "SIC"});
        Rows expected = PaymentsOfTheCuts(c.change != Change::OptionTurnedOff);
        expected.push_back(stray);
        std::sort(expected.begin(), expected.end());
        Rows rows = Additions();
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(Logged("Daily addition"), Rows(run, named));
    }
    const std::string oldDay = DateToText(CutDay(c.engine)) + " ";
    for (const std::string& cut : CutRows("VAC"))
        EXPECT_EQ(cut.rfind(oldDay, 0) == 0, c.change == Change::OptionTurnedOff) << cut;
    EXPECT_EQ(CutRows("SIC").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OldPaymentRowsTest,
                         ::testing::Values(OldRowsCase{Engine::WithIntervals, Change::CarryOverDateMoved},
                                           OldRowsCase{Engine::WithIntervals, Change::OptionTurnedOff},
                                           OldRowsCase{Engine::NoInterval, Change::CarryOverDateMoved},
                                           OldRowsCase{Engine::NoInterval, Change::OptionTurnedOff},
                                           OldRowsCase{Engine::TimeEmployed, Change::CarryOverDateMoved},
                                           OldRowsCase{Engine::TimeEmployed, Change::OptionTurnedOff}),
                         [](const ::testing::TestParamInfo<OldRowsCase>& info) { return OldRowsCaseName(info.param); });

// A run from a date writes nothing before it: with the option turned off since the payments were made, a run
// from the day after the carry-over day keeps them, a run from the carry-over day takes them back.
class PaymentsAndAFromDateTest : public NonUsedHoursFixture, public ::testing::WithParamInterface<Engine> {};

TEST_P(PaymentsAndAFromDateTest, OnlyTheDaysTheRunWritesLoseTheirPayments) {
    const Engine engine = GetParam();
    const double balance = BalanceBeforeTheCut(engine);
    Install(engine, {{"VAC", balance - 4}, {"SIC", balance - 12}});
    RunEngine(engine, {"VAC", "SIC"});
    const Rows paid = Additions();
    ASSERT_EQ(paid.size(), 2u);
    db::TtbTable& options = host.Component(AcrlComponent::tbAcrlOptions);
    if (!options.Active()) options.Open();
    ASSERT_TRUE(options.FindKey({"NONUSEDHOURS"}));
    options.Edit();
    options.FieldByName("OPTValue")->SetAsInteger(1);
    options.Post();

    window.fromDate = true;
    window.startingDate = CutDay(engine) + 1;
    RunEngine(engine, {"VAC", "SIC"});
    EXPECT_EQ(Additions(), paid);
    window.startingDate = CutDay(engine);
    RunEngine(engine, {"VAC", "SIC"});
    EXPECT_EQ(Additions(), Rows{});
}

INSTANTIATE_TEST_SUITE_P(Engines, PaymentsAndAFromDateTest,
                         ::testing::Values(Engine::WithIntervals, Engine::NoInterval, Engine::TimeEmployed),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return std::string(EngineName(info.param));
                         });

}  // namespace
}  // namespace accruals::testing
