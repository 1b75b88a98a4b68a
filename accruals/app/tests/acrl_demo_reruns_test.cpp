// Recalculations of the demo installation (40 employees, a year of hours, the three demo policies), as
// "&Update Accruals To Today" runs them: any number of runs on the same day leave exactly the balances and
// history rows of one run (a run killed part-way and run again: vm8800_kill_rerun_test.cpp), and so does a
// run from a date before all data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TPasswordDlg.h"
#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/app/tests/DemoEdits.h"
#include "accruals/app/tests/PolicyMaintenanceOpening.h"
#include "accruals/app/tests/UnattendedSetup.h"
#include "accruals/engine/AcrlAccrualSteps.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "accruals/policydialogs/TfrmChangePolicy.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/SuiteTable.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/controls/ComboBox.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

struct Snapshot {
    std::vector<std::string> balances, history;
};

Snapshot Take() { return {SortedRows("ACCRUAL_DETAIL"), SortedRows("ACCRUAL_HISTORY")}; }

// A fresh program, set up as the unattended run sets it up, whose calculation run `calculate` starts.
template <class Calculate>
void WithProgram(Calculate calculate) {
    AccrualProgram program;
    TfrmAccruals frame(program);
    SetUpAsUnattended(program, frame);
    calculate(program.CalcRun());
}

// One "&Update Accruals To Today" run of a fresh program.
void Run() {
    WithProgram([](AcrlCalcRun& run) { TfrmAcrlCalc::UpdateAccrualsToToday(run); });
}

// One run from a date ("&From") of a fresh program.
void RunFrom(rtl::TDateTime date) {
    WithProgram([date](AcrlCalcRun& run) {
        auto window = ui::Create<TfrmAcrlCalc>(run);
        window->rbUpdateToToday->setChecked(false);
        window->rbFromDateToDate->setChecked(true);
        window->SetStartingDate(date);
        window->btnGoClick();
    });
}

// A fresh demo installation in a root of its own, `runs` runs made on it, and what each run left.
std::vector<Snapshot> OnDemo(int runs) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    std::vector<Snapshot> snapshots;
    for (int run = 0; run < runs; ++run) {
        Run();
        snapshots.push_back(Take());
    }
    return snapshots;
}

class DemoRerunTest : public ::testing::Test {
protected:
    rtl::ManualClock clock{rtl::EncodeDate(2026, 12, 14) + 0.4};
    rtl::ClockOverride clockOverride{clock};
};

// Among the demo's employees, 0000001001 (salaried, years past hire) shows the shape that went wrong: a rule
// with a repeat count reached years into the walk, maximum carry-over cuts and hours taken between awards.
TEST_F(DemoRerunTest, RunsOnTheSameDayLeaveWhatOneRunLeaves) {
    const std::vector<Snapshot> runs = OnDemo(3);
    ASSERT_FALSE(runs[0].balances.empty());
    for (std::size_t run = 1; run < runs.size(); ++run) {
        EXPECT_EQ(runs[run].balances, runs[0].balances) << "run " << run + 1;
        EXPECT_EQ(runs[run].history, runs[0].history) << "run " << run + 1;
    }
}

// A run from a date before all data leaves what a run from each pay code's start leaves, for the three
// engines: where an award period starts does not depend on the date a user chose (the hourly policies' weekly
// periods stay on the weekday of each hire date).
TEST_F(DemoRerunTest, ARunFromBeforeAllDataLeavesWhatAFullRunLeaves) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    accruals::testing::Run();
    const Snapshot full = Take();
    ASSERT_FALSE(full.history.empty());
    RunFrom(rtl::EncodeDate(1800, 1, 1));
    const Snapshot from = Take();
    EXPECT_EQ(from.balances, full.balances);
    EXPECT_EQ(from.history, full.history);
}

// Runs from a date inside the year ("FROMDATE=", "&From") on copies of a demo of 60 employees run in full, from
// every fifth day of the last year: each copy holds afterwards exactly the balances and history rows of the
// full run (the rows before its date as they were, those from it on written again as the full run wrote them).
// About a hundred seconds on a busy machine, too long beside the other tests, so it is run by hand:
//   build/bin/accruals_calc_driver_tests --gtest_also_run_disabled_tests --gtest_filter='*EveryFifthDay*'
TEST_F(DemoRerunTest, DISABLED_RunsFromEveryFifthDayOfTheYearLeaveWhatTheFullRunLeft) {
    testsupport::TempRoot full;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {60, 365});
    }
    accruals::testing::Run();
    const Snapshot expected = Take();
    ASSERT_FALSE(expected.history.empty());
    const int today = static_cast<int>(rtl::Date());
    int dates = 0;
    std::vector<std::string> differing;
    for (int from = today - 365; from < today; from += 5, ++dates) {
        testsupport::TempRoot copy;
        std::filesystem::copy(full.Path(), copy.Path(), std::filesystem::copy_options::recursive);
        RunFrom(from);
        const Snapshot got = Take();
        if (got.balances != expected.balances || got.history != expected.history) {
            std::vector<std::string> missing, extra;
            std::set_difference(expected.history.begin(), expected.history.end(), got.history.begin(),
                                got.history.end(), std::back_inserter(missing));
            std::set_difference(got.history.begin(), got.history.end(), expected.history.begin(),
                                expected.history.end(), std::back_inserter(extra));
            differing.push_back(rtl::DateToStr(from) + ": " + std::to_string(missing.size()) + " rows missing" +
                                (missing.empty() ? "" : " (" + missing.front() + ")") + ", " +
                                std::to_string(extra.size()) + " rows more" +
                                (extra.empty() ? "" : " (" + extra.front() + ")") +
                                (got.balances != expected.balances ? ", balances differ" : ""));
        }
    }
    EXPECT_EQ(dates, 73);
    EXPECT_EQ(differing, std::vector<std::string>{});
    std::printf("%d dates from %s, %zu differing\n", dates, rtl::DateToStr(today - 365).c_str(), differing.size());
}

// What the salaried policy of the demo shows after a run: personal days awarded every New Year from the first
// one after the start, and vacation every month, also from the rule of five years on (its repeat count and
// its start years into the walk).
TEST_F(DemoRerunTest, SalariedStaffGetPersonalDaysEveryNewYearAndVacationEveryMonth) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    accruals::testing::Run();
    std::map<std::string, std::map<std::string, std::vector<int>>> awards;  // by employee and pay code
    auto assigned = testsupport::OpenSuiteTable("ACCRUAL_EMP_POLICY");
    for (assigned->First(); !assigned->Eof(); assigned->Next())
        if (assigned->FieldByName("POLPolicyName")->AsString() == fixture::kPolicySalaried)
            awards[assigned->FieldByName("EmpNo")->AsString()];
    auto history = testsupport::OpenSuiteTable("ACCRUAL_HISTORY");
    for (history->First(); !history->Eof(); history->Next()) {
        const auto found = awards.find(history->FieldByName("EmpNo")->AsString());
        if (found == awards.end() || history->FieldByName("HISTComments")->AsString().rfind(kAccruedComment, 0) != 0)
            continue;
        found->second[history->FieldByName("HISTPayCode")->AsString()].push_back(
            static_cast<int>(history->FieldByName("HISTDate")->AsDateTime()));
    }
    ASSERT_FALSE(awards.empty());
    const int today = static_cast<int>(rtl::EncodeDate(2026, 12, 14));
    bool pastFiveYears = false;
    for (auto& [empNo, codes] : awards) {
        SCOPED_TRACE(empNo);
        std::vector<int>& personal = codes["PER"];
        std::vector<int>& vacation = codes["VAC"];
        ASSERT_FALSE(personal.empty());
        ASSERT_FALSE(vacation.empty());
        std::sort(personal.begin(), personal.end());
        std::sort(vacation.begin(), vacation.end());
        rtl::Word year, month, day;
        rtl::DecodeDate(personal.front(), year, month, day);
        for (const int award : personal)
            EXPECT_EQ(award, static_cast<int>(rtl::EncodeDate(year++, 1, 1))) << "a New Year missed";
        EXPECT_EQ(year, 2027) << "the last award is this year's";
        for (std::size_t i = 1; i < vacation.size(); ++i)
            EXPECT_LE(vacation[i] - vacation[i - 1], 31) << "a month without award before " << vacation[i];
        EXPECT_GT(vacation.back(), today - 31);
        pastFiveYears |= today - vacation.front() > 6 * 365;
    }
    EXPECT_TRUE(pastFiveYears) << "an employee under the rule of five years";
}

// The demo's absences fit its awards: after a year of hours no salaried employee has used more personal hours
// than the policy gave (0000001014 once took five personal days against the year's two).
TEST_F(DemoRerunTest, PersonalDaysTakenFitThePersonalDaysAwarded) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {16, 365});
    }
    accruals::testing::Run();
    auto balances = testsupport::OpenSuiteTable("ACCRUAL_DETAIL");
    std::map<std::string, double> personal;
    for (balances->First(); !balances->Eof(); balances->Next())
        if (balances->FieldByName("ADETPaycode")->AsString() == "PER")
            personal[balances->FieldByName("EmpNo")->AsString()] =
                std::stod(balances->FieldByName("ADETHours")->AsString());
    ASSERT_TRUE(personal.count("0000001014"));
    for (const auto& [empNo, hours] : personal) EXPECT_GE(hours, 0.0) << empNo;
}

// What the histories of the installation show: per employee and pay code the rows in calendar order, each
// row's old balance against the new balance of the row before it (only the demo's own opening rows, "Balance
// carried in *.", start a history anew), each stored balance against its pay code's last row, and the
// global carry-over rows.
struct HistoryCheck {
    int rows = 0;
    std::vector<std::string> breaks;     // rows whose old balance is not the previous row's new balance
    std::vector<std::string> differing;  // stored balances that are not their pay code's last row
    struct Cut {
        std::string empNo, date;
        double oldHours, newHours;
        std::string payCode;
    };
    std::vector<Cut> cuts;
};

HistoryCheck CheckHistories() {
    HistoryCheck check;
    auto table = testsupport::OpenSuiteTable("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
    db::TtbTable& history = *table;
    std::map<std::string, std::string> last;  // employee and pay code: the last row's new balance
    for (history.First(); !history.Eof(); history.Next(), ++check.rows) {
        const auto f = [&](const char* name) { return history.FieldByName(name)->AsString(); };
        const std::string key = f("EmpNo") + " " + f("HISTPayCode");
        const std::string date = rtl::DateToStr(history.FieldByName("HISTDate")->AsDateTime());
        const std::string row = key + " " + date + " " + f("HISTComments") + " " + f("HISTOldHoursAwarded") + ">" +
                                f("HISTNewHoursAwarded");
        const double oldHours = std::stod(f("HISTOldHoursAwarded")), newHours = std::stod(f("HISTNewHoursAwarded"));
        const auto previous = last.find(key);
        if (f("HISTComments") != "Manual edit : Balance carried in *." && previous != last.end() &&
            std::stod(previous->second) != oldHours)
            check.breaks.push_back(row + " after " + previous->second);
        if (f("HISTComments") == kGlobalCarryOverComment)
            check.cuts.push_back({rtl::Trim(f("EmpNo")), date, oldHours, newHours, f("HISTPayCode")});
        last[key] = f("HISTNewHoursAwarded");
    }
    auto balances = testsupport::OpenSuiteTable("ACCRUAL_DETAIL");
    for (balances->First(); !balances->Eof(); balances->Next()) {
        const auto f = [&](const char* name) { return balances->FieldByName(name)->AsString(); };
        const std::string key = f("EmpNo") + " " + f("ADETPaycode");
        const auto found = last.find(key);
        if (found == last.end() ? std::stod(f("ADETHours")) != 0
                                : std::stod(found->second) != std::stod(f("ADETHours")))
            check.differing.push_back(key + " " + f("ADETHours") + " " +
                                      (found == last.end() ? "no row" : found->second));
    }
    return check;
}

// After one run on the demo of 60 employees every history holds the changes of its balance in calendar order:
// each row's old balance is the new balance of the row before it, each carry-over cuts to the limit of 80
// hours the balance of its day, and the stored balance is the last row's.
TEST_F(DemoRerunTest, EveryHistoryChainsAndTheCarryOverCutsTheBalanceOfItsDay) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {60, 365});
    }
    accruals::testing::Run();
    const HistoryCheck check = CheckHistories();
    std::vector<std::string> cuts;
    for (const HistoryCheck::Cut& cut : check.cuts)
        if (cut.newHours != 80 || !(cut.oldHours > 80)) cuts.push_back(cut.empNo + " " + cut.date);
    EXPECT_GT(check.rows, 1000);
    EXPECT_GT(check.cuts.size(), 5u);
    EXPECT_EQ(check.breaks, std::vector<std::string>{});
    EXPECT_EQ(cuts, std::vector<std::string>{});
    EXPECT_EQ(check.differing, std::vector<std::string>{});
}

// The demo's payments of non-used hours against its carry-over cuts: each payment is what its cut removed
// (the balance before the cut less the limit, VAC's 80 hours or SIC's 20) up to the 100 hours paid at most,
// where `pays` says the employee's pay code is paid; no hours are paid on a day without a cut of their pay code.
// Answers the problems found; counts the payments.
std::vector<std::string> PaymentsAgainstCuts(const std::function<bool(const std::string&, const std::string&)>& pays,
                                             int& payments) {
    std::map<std::string, int> paid;  // employee, pay code and date: minutes paid
    std::vector<std::string> wrong;
    auto additions = testsupport::OpenSuiteTable("DLY_ADD");
    for (additions->First(); !additions->Eof(); additions->Next()) {
        const std::string reason = additions->FieldByName("Reason")->AsString();
        if (reason.find("ACCRUAL") == std::string::npos) continue;
        const std::string payCode = reason == NonUsedHoursReason("VAC")   ? "VAC"
                                    : reason == NonUsedHoursReason("SIC") ? "SIC"
                                                                          : "?";
        paid[rtl::Trim(additions->FieldByName("EmpNo")->AsString()) + " " + payCode + " " +
             rtl::DateToStr(additions->FieldByName("CalcDate")->AsDateTime())] +=
            additions->FieldByName("AddHour")->AsInteger();
    }
    payments = 0;
    for (const HistoryCheck::Cut& cut : CheckHistories().cuts) {
        const std::string key = cut.empNo + " " + cut.payCode + " " + cut.date;
        const double limit = cut.payCode == "SIC" ? 20 : 80;
        const int expected = pays(cut.empNo, cut.payCode)
                                 ? static_cast<int>(std::lround(std::min(cut.oldHours - limit, 100.0) * 60))
                                 : 0;
        const auto found = paid.find(key);
        const int minutes = found == paid.end() ? 0 : found->second;
        if (cut.newHours != limit || cut.oldHours < limit || minutes != expected)
            wrong.push_back(key + " " + std::to_string(cut.oldHours) + ">" + std::to_string(cut.newHours) + " paid " +
                            std::to_string(minutes) + " minutes");
        if (found != paid.end()) {
            ++payments;
            paid.erase(found);
        }
    }
    for (const auto& [key, minutes] : paid)
        wrong.push_back(key + " paid " + std::to_string(minutes) + " minutes without a cut");
    return wrong;
}

// The demo of 60 employees with non-used hours paid: HOURLY STAFF's VAC (carried over on the hire date to 80
// hours) and SIC (here also carried over on the hire date, to 20 hours) into "NUP", SALARIED STAFF's VAC (to 80
// hours on the effective date) into "PAY", each up to 100 hours. After one run each cut is paid what it
// removed, also where both pay codes cut on one day. Then the payments follow the cuts whatever changed:
// HOURLY STAFF's VAC carried over on 10/01 instead, PART TIME STAFF's SIC carried over to 20 hours without
// payment and an hourly employee moved there (its VAC, which that policy lacks, keeps its rows), the night's
// run; at last the option turned off, a run from before all data. Before each of these runs the payment rows
// are made to read as rows written before payments named their pay code: each goes as its pay code's own.
TEST_F(DemoRerunTest, EachCarryOverPaysWhatItRemoved) {
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {60, 365});
    }
    const auto paidInto = [](const char* policy, const char* payCode, const char* paidPayCode) {
        AddRow("ACCRUAL_NEW_FEATURES", [=](db::TtbTable& t) {
            Set(t, "POLPolicyName", policy);
            Set(t, "POLPaycode", payCode);
            t.FieldByName("NEWTypeOfEntry")->SetAsInteger(5);
            Set(t, "NEWStrFeature6", paidPayCode);
            SetNumber(t, "NEWFltFeature3", 100);
        });
    };
    const auto sickCarriedOverOnTheHireDate = [](const char* policy) {
        ChangeRows("ACCRUAL_PAYCODES", std::string("POLPolicyName = '") + policy + "' AND PAYPaycode = 'SIC'",
                   [](db::TtbTable& t) {
                       Set(t, "PAYStategyInterval", "Hire Date");
                       t.FieldByName("PAYGlobCarryOverHrs")->SetAsInteger(20);
                   });
        AddRow("ACCRUAL_NEW_FEATURES", [=](db::TtbTable& t) {
            Set(t, "POLPolicyName", policy);
            Set(t, "POLPaycode", "SIC");
            t.FieldByName("NEWTypeOfEntry")->SetAsInteger(2);
            t.FieldByName("NEWLogFeature2")->SetAsBoolean(true);
        });
    };
    paidInto(fixture::kPolicyHourly, "VAC", "NUP");
    paidInto(fixture::kPolicyHourly, "SIC", "NUP");
    paidInto(fixture::kPolicySalaried, "VAC", "PAY");
    sickCarriedOverOnTheHireDate(fixture::kPolicyHourly);
    AddRow("ACCRUAL_OPTIONS", [](db::TtbTable& t) {
        Set(t, "OPTName", "NONUSEDHOURS");
        t.FieldByName("OPTValue")->SetAsInteger(0);
    });
    accruals::testing::Run();
    int payments = 0;
    EXPECT_EQ(PaymentsAgainstCuts([](const std::string&, const std::string&) { return true; }, payments),
              std::vector<std::string>{});
    EXPECT_GT(payments, 20);
    std::map<std::string, std::set<std::string>> paidOn;  // employee and date: the pay codes paid
    for (const auto& row : Rows("DLY_ADD", {"EmpNo", "CalcDate", "Reason"}))
        paidOn[row.at("EmpNo") + " " + row.at("CalcDate")].insert(row.at("Reason"));
    EXPECT_TRUE(std::any_of(paidOn.begin(), paidOn.end(), [](const auto& day) {
        return day.second.count(NonUsedHoursReason("VAC")) && day.second.count(NonUsedHoursReason("SIC"));
    })) << "a day on which both pay codes are paid";
    const HistoryCheck first = CheckHistories();
    EXPECT_EQ(first.breaks, std::vector<std::string>{});
    EXPECT_EQ(first.differing, std::vector<std::string>{});

    const std::string moved = "0000001010";
    // The payments as rows written before they named their pay code read (but those of the employee moved
    // below, whose VAC is then no longer calculated and keeps its rows as they are).
    const auto untagPayments = [&] {
        ChangeRows("DLY_ADD",
                   "EmpNo <> '" + moved + "' AND (Reason = '" + NonUsedHoursReason("VAC") + "' OR Reason = '" +
                       NonUsedHoursReason("SIC") + "')",
                   [](db::TtbTable& t) { Set(t, "Reason", kNonUsedHoursReason); });
    };
    untagPayments();
    ChangeRows("ACCRUAL_PAYCODES",
               std::string("POLPolicyName = '") + fixture::kPolicyHourly + "' AND PAYPaycode = 'VAC'",
               [](db::TtbTable& t) {
                   Set(t, "PAYStategyInterval", "");
                   Set(t, "PAYGlobCarryOverMMDD", "10/01");
               });
    sickCarriedOverOnTheHireDate(fixture::kPolicyPartTime);
    ChangeRows("ACCRUAL_EMP_POLICY", "EmpNo = '" + moved + "'",
               [](db::TtbTable& t) { Set(t, "POLPolicyName", fixture::kPolicyPartTime); });
    clock.SetNow(rtl::EncodeDate(2026, 12, 15) + 0.1);
    accruals::testing::Run();
    const auto policyOf = [] {
        std::map<std::string, std::string> policies;
        for (const auto& row : Rows("ACCRUAL_EMP_POLICY", {"EmpNo", "POLPolicyName"}))
            policies[rtl::Trim(row.at("EmpNo"))] = row.at("POLPolicyName");
        return policies;
    }();
    int movedPayments = 0;
    EXPECT_EQ(PaymentsAgainstCuts(
                  [&](const std::string& empNo, const std::string& payCode) {
                      return !(policyOf.at(empNo) == fixture::kPolicyPartTime && payCode == "SIC");
                  },
                  movedPayments),
              std::vector<std::string>{});
    const std::vector<HistoryCheck::Cut> cuts = CheckHistories().cuts;
    EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(), [](const HistoryCheck::Cut& cut) {
        return cut.payCode == "VAC" && cut.date == "10/1/2026";
    })) << "VAC cut on its new carry-over date";
    EXPECT_NE(movedPayments, payments);

    untagPayments();
    ChangeRows("ACCRUAL_OPTIONS", "OPTName = 'NONUSEDHOURS'",
               [](db::TtbTable& t) { t.FieldByName("OPTValue")->SetAsInteger(1); });
    // From before all data: the time-employed pay codes too are walked from their start, not resumed from their
    // last award (a resumed walk keeps the rows before it, its payments with its carry-over rows).
    RunFrom(rtl::EncodeDate(1800, 1, 1));
    EXPECT_EQ(PaymentsAgainstCuts(
                  [&](const std::string& empNo, const std::string& payCode) {
                      return empNo == moved && payCode == "VAC";  // a pay code no longer calculated
                  },
                  payments),
              std::vector<std::string>{});
    const HistoryCheck last = CheckHistories();
    EXPECT_EQ(last.breaks, std::vector<std::string>{});
    EXPECT_EQ(last.differing, std::vector<std::string>{});
}

// An employee of the demo moved to another policy whose pay codes it shares with the old one, computed by
// another engine: the shared pay code is walked again from its start under the new policy, and the history
// explains every balance the walks store, after the night's run and after a run from a date after the move.
// With hand edits: a change of 10 hours on 11/20/2026 under the old policy, and the balance kept through the
// move by a balance set by hand on the new start's day (12/1/2026).
struct PolicyMove {
    const char* name;
    const char* policy;
    int jobDate;             // 0: the job date stays
    bool fromFirst = false;  // the run from a date comes before the night's run
    bool handEdits = false;
};

void PrintTo(const PolicyMove& move, std::ostream* os) { *os << move.name; }

class DemoPolicyMoveTest : public DemoRerunTest, public ::testing::WithParamInterface<PolicyMove> {};

TEST_P(DemoPolicyMoveTest, EveryStoredBalanceIsItsPayCodesLastRowAndEveryHistoryChains) {
    const PolicyMove& move = GetParam();
    testsupport::TempRoot root;
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    accruals::testing::Run();
    const std::string empNo = "0000001010";
    const std::string shared = move.policy == std::string(fixture::kPolicyPartTime) ? "SIC" : "VAC";
    const auto balanceOf = [&](const std::string& payCode) {
        for (const auto& row : Rows("ACCRUAL_DETAIL", {"EmpNo", "ADETPaycode", "ADETHours"}))
            if (rtl::Trim(row.at("EmpNo")) == empNo && row.at("ADETPaycode") == payCode) return row.at("ADETHours");
        return std::string("none");
    };
    // A hand edit as the edit dialog writes it, of the shared pay code.
    const auto handEdit = [&](int day, const char* comment, double oldHours, double newHours) {
        AddRow("ACCRUAL_HISTORY", [&](db::TtbTable& t) {
            Set(t, "EmpNo", empNo);
            SetDate(t, "HISTDate", day);
            Set(t, "HISTPayCode", shared);
            Set(t, "HISTUser", kHistUserEdit);
            Set(t, "HISTComments", comment);
            Set(t, "HISTOldHoursAwarded", rtl::FormatFloat("0.00", oldHours));
            Set(t, "HISTNewHoursAwarded", rtl::FormatFloat("0.00", newHours));
            Set(t, "HISTOldHoursUnawarde", "0");
            Set(t, "HISTNewHoursUnawarde", "0");
        });
    };
    int day = 15;
    if (move.handEdits) {
        // Entered under the old policy, whose next night's run counts it.
        handEdit(static_cast<int>(rtl::EncodeDate(2026, 11, 20)), kManualChangeComment, 0, 10);
        clock.SetNow(rtl::EncodeDate(2026, 12, day++) + 0.1);
        accruals::testing::Run();
    }
    ChangeRows("ACCRUAL_EMP_POLICY", "EmpNo = '" + empNo + "'", [&](db::TtbTable& t) {
        ASSERT_EQ(t.FieldByName("POLPolicyName")->AsString(), fixture::kPolicyHourly);
        Set(t, "POLPolicyName", move.policy);
        if (move.jobDate != 0) SetDate(t, "EMPJobDate", move.jobDate);
    });
    const std::string before = balanceOf(shared);
    if (move.handEdits) {
        // The balance the history shows on the new start's day, kept.
        double kept = 0;
        auto history = testsupport::OpenSuiteTable("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
        for (history->First(); !history->Eof(); history->Next())
            if (rtl::Trim(history->FieldByName("EmpNo")->AsString()) == empNo &&
                history->FieldByName("HISTPayCode")->AsString() == shared &&
                history->FieldByName("HISTDate")->AsDateTime() <= move.jobDate)
                kept = std::stod(history->FieldByName("HISTNewHoursAwarded")->AsString());
        handEdit(move.jobDate, kManualSetComment, kept, kept);
    }

    clock.SetNow(rtl::EncodeDate(2026, 12, day) + 0.1);
    for (const bool from : {move.fromFirst, !move.fromFirst}) {
        SCOPED_TRACE(from ? "after the run from 12/10/2026" : "after the night's run");
        if (from)
            accruals::testing::RunFrom(rtl::EncodeDate(2026, 12, 10));
        else
            accruals::testing::Run();
        const HistoryCheck check = CheckHistories();
        EXPECT_EQ(check.breaks, std::vector<std::string>{});
        EXPECT_EQ(check.differing, std::vector<std::string>{});
        if (!move.handEdits) {
            EXPECT_NE(balanceOf(shared), before) << "the shared pay code is walked again under the new policy";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DemoPolicyMoveTest,
    ::testing::Values(PolicyMove{"ToTimeEmployedWithANewJobDate", fixture::kPolicySalaried,
                                 static_cast<int>(rtl::EncodeDate(2026, 12, 1))},
                      PolicyMove{"ToTimeEmployedWithANewJobDateFromADateFirst", fixture::kPolicySalaried,
                                 static_cast<int>(rtl::EncodeDate(2026, 12, 1)), true},
                      PolicyMove{"ToTimeEmployedWithHandEdits", fixture::kPolicySalaried,
                                 static_cast<int>(rtl::EncodeDate(2026, 12, 1)), false, true},
                      PolicyMove{"ToTimeEmployedWithHandEditsFromADateFirst", fixture::kPolicySalaried,
                                 static_cast<int>(rtl::EncodeDate(2026, 12, 1)), true, true},
                      PolicyMove{"ToTimeEmployed", fixture::kPolicySalaried, 0},
                      PolicyMove{"ToHoursWithoutInterval", fixture::kPolicyPartTime, 0}),
    [](const ::testing::TestParamInfo<PolicyMove>& info) { return std::string(info.param.name); });

// The demo of 12 employees with the salaried vacation rules not repeating and the one-time bonus option 0 (the
// set-up of that option): the time-employed engine's nightly runs resume from the history.
void WriteResumingDemo() {
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {12, 365});
    }
    ChangeRows("ACCRUAL_POLICY_RULES",
               "POLPolicyName = '" + std::string(fixture::kPolicySalaried) + "' AND RULERepeat = 'Time'",
               [](db::TtbTable& t) { Set(t, "RULERepeat", "No"); });
    AddRow("ACCRUAL_OPTIONS", [](db::TtbTable& t) {
        Set(t, "OPTName", "BONUS");
        t.FieldByName("OPTValue")->SetAsInteger(0);
    });
}

// An hourly employee of the demo moved by "Change P&olicy" to the salaried policy, here with vacation rules that
// do not repeat and the one-time bonus option 0, so that its runs resume from the history. Sick leave, which
// the new policy lacks, is given up after the question, and its history ends on 0 on the day of the change.
// Vacation is walked from its start under the new policy by the next run and resumed from that walk's rows by
// the one after: both leave what a walk from the start leaves, as for an employee always on that policy.
TEST_F(DemoRerunTest, AChangeOfPolicyWalksTheNewPolicyFromItsStartAndRecordsWhatIsGivenUp) {
    testsupport::TempRoot root;
    WriteResumingDemo();
    accruals::testing::Run();
    const std::string empNo = "0000001010";
    const auto rowsOf = [&](const std::vector<std::string>& rows) {
        std::vector<std::string> own;
        for (const std::string& row : rows)
            if (row.find(empNo) != std::string::npos) own.push_back(row);
        return own;
    };
    // The employee's last sick-leave row as the history lists it: "date user comment old>new".
    const auto lastSickRow = [&] {
        std::string last;
        auto history = testsupport::OpenSuiteTable("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
        for (history->First(); !history->Eof(); history->Next()) {
            const auto f = [&](const char* name) { return history->FieldByName(name)->AsString(); };
            if (rtl::Trim(f("EmpNo")) == empNo && f("HISTPayCode") == "SIC")
                last = rtl::DateToStr(history->FieldByName("HISTDate")->AsDateTime()) + " " + f("HISTUser") + " " +
                       f("HISTComments") + " " + f("HISTOldHoursAwarded") + ">" + f("HISTNewHoursAwarded");
        }
        return last;
    };
    ASSERT_FALSE(lastSickRow().empty());

    clock.SetNow(rtl::EncodeDate(2026, 12, 15) + 0.1);
    {
        AccrualProgram program;
        TfrmAccruals frame(program);
        SetUpAsUnattended(program, frame);
        program.dm.tblEmpMaster.SetIndexName("0 - EmpNo");
        ASSERT_TRUE(program.dm.tblEmpMaster.FindKey({empNo}));
        ui::TGTestResponder responder;
        responder.ExpectBox(ui::mrYes).WithText(
            "This employee has accrued hours under the paycode SIC which does not exist in the new policy.  If you "
            "change the employee's policy the accrued hours in this paycode will be lost.\r\nDo you still want to "
            "change the employee's policy?");
        responder.AnswerModalAs<TfrmChangePolicy>("TfrmChangePolicy", [](TfrmChangePolicy& dialog) {
            dialog.cmbPolicy->SetText(fixture::kPolicySalaried);
            dialog.cmbPolicyChange();
            dialog.btnOK->click();
            return ui::mrNone;
        });
        frame.btnChangePolicyClick();
    }
    const std::string removed = lastSickRow();
    EXPECT_EQ(removed.substr(0, removed.find(' ')), "12/15/2026");
    EXPECT_NE(removed.find(" USEREDIT Removed with policy change to SALARIED STAFF *. "), std::string::npos) << removed;
    EXPECT_EQ(removed.substr(removed.rfind('>')), ">0") << removed;

    std::vector<std::string> resumed;
    for (const int day : {16, 17}) {
        clock.SetNow(rtl::EncodeDate(2026, 12, day) + 0.1);
        accruals::testing::Run();
        const Snapshot run = Take();
        const HistoryCheck check = CheckHistories();
        EXPECT_EQ(check.breaks, std::vector<std::string>{});
        EXPECT_EQ(check.differing, std::vector<std::string>{});
        resumed = rowsOf(run.balances);
        const std::vector<std::string> history = rowsOf(run.history);
        resumed.insert(resumed.end(), history.begin(), history.end());
    }
    EXPECT_EQ(lastSickRow(), removed) << "a pay code the policy lacks is not calculated";
    accruals::testing::RunFrom(rtl::EncodeDate(1800, 1, 1));
    const Snapshot fromStart = Take();
    std::vector<std::string> walked = rowsOf(fromStart.balances);
    const std::vector<std::string> history = rowsOf(fromStart.history);
    walked.insert(walked.end(), history.begin(), history.end());
    EXPECT_EQ(resumed, walked);
}

// The demo with the salaried vacation rules not repeating and the one-time bonus option 0 (so that the nightly
// runs resume from the history), and with the hourly vacation and the part-time sick leave counted from the
// employee's effective date as the salaried vacation is. A start moved in the main window as a user moves it,
// to 9/1/2026: an employee's "Effective Date" typed on the employee page and posted by going down to the next
// employee, or a policy's "Start Date" typed on the policy page, posted by choosing one of its pay codes and
// saved. The night's run then leaves the balances and history rows that a run from before all data leaves, in
// each engine, and so does the next night's.
enum class MovedStart { EmployeeEffectiveDate, PolicyStartDate };

struct StartMove {
    const char* name;
    MovedStart what;
    const char* policy;
};

void PrintTo(const StartMove& move, std::ostream* os) { *os << move.name; }

class DemoStartMoveTest : public DemoRerunTest, public ::testing::WithParamInterface<StartMove> {
protected:
    void TearDown() override {
        ui::Application().OnActivate = nullptr;
        ui::Application().OnException = nullptr;
        ui::Application().SetCommandLine({});
    }

    // Types a date key by key into a date field, from its first position, and leaves the field.
    static void TypeDate(QLineEdit& edit, const char* digits, QWidget& next) {
        QApplication::setActiveWindow(edit.window());
        edit.setFocus();
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, digits);
        next.setFocus();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&edit, &out);
    }
    // The first employee of a policy, by number.
    static std::string FirstEmployeeOf(const char* policy) {
        std::string first;
        for (const auto& row : Rows("ACCRUAL_EMP_POLICY", {"EmpNo", "POLPolicyName"}))
            if (row.at("POLPolicyName") == policy && (first.empty() || row.at("EmpNo") < first)) first = row.at("EmpNo");
        return rtl::Trim(first);
    }
    static QTreeWidgetItem* Node(TfrmAccruals& frame, const std::string& policy, const char* payCode) {
        for (int i = 0; i < frame.tvPolicies->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = frame.tvPolicies->topLevelItem(i);
            if (node->text(0).toStdString() != policy) continue;
            if (!payCode) return node;
            for (int j = 0; j < node->childCount(); ++j)
                if (node->child(j)->text(0).toStdString() == payCode) return node->child(j);
        }
        return nullptr;
    }
};

TEST_P(DemoStartMoveTest, TheNightsRunLeavesWhatARunFromBeforeAllDataLeaves) {
    const StartMove& move = GetParam();
    testsupport::TempRoot root;
    WriteResumingDemo();
    ChangeRows("ACCRUAL_PAYCODES",
               "(POLPolicyName = '" + std::string(fixture::kPolicyHourly) + "' AND PAYPaycode = 'VAC') OR (" +
                   "POLPolicyName = '" + fixture::kPolicyPartTime + "' AND PAYPaycode = 'SIC')",
               [](db::TtbTable& t) { Set(t, "PAYStartingDateType", "JOBDATE"); });
    accruals::testing::Run();
    const Snapshot first = Take();
    const std::string empNo = FirstEmployeeOf(move.policy);
    ASSERT_FALSE(empNo.empty());

    clock.SetNow(rtl::EncodeDate(2026, 12, 15) + 0.1);
    {
        ui::Application().SetCommandLine({"VM8800", "P"});
        AccrualProgram program;
        auto frame = ui::Create<TfrmAccruals>(program);
        frame->ShowAsMainForm();
        ui::TGTestResponder responder;
        if (move.what == MovedStart::EmployeeEffectiveDate) {
            program.dm.tblEmpMaster.SetIndexName("0 - EmpNo");
            ASSERT_TRUE(program.dm.tblEmpMaster.FindKey({empNo}));
            TypeDate(*frame->edtEffectiveDate, "09012026", *frame->grdEmployees);
            QTest::keyClick(frame->grdEmployees, Qt::Key_Down);
            EXPECT_NE(program.dm.tblEmpMaster.FieldByName("EmpNo")->AsString(), empNo);
        } else {
            ASSERT_TRUE(OpenPolicyMaintenance(responder, *frame));
            QTreeWidgetItem* policy = Node(*frame, move.policy, nullptr);
            ASSERT_NE(policy, nullptr);
            frame->tvPolicies->setCurrentItem(policy);
            TypeDate(*frame->dbedtEffectiveDate, "09012026", *frame->tvPolicies);
            frame->tvPolicies->setCurrentItem(policy->child(0));
            frame->btnSave->click();
        }
        EXPECT_EQ(responder.PendingBoxes(), 0u);
    }
    const auto storedDate = [&](const char* table, const char* key, const std::string& value, const char* field) {
        for (const auto& row : Rows(table, {key, field}))
            if (rtl::Trim(row.at(key)) == value) return row.at(field);
        return std::string("none");
    };
    if (move.what == MovedStart::EmployeeEffectiveDate)
        ASSERT_EQ(storedDate("ACCRUAL_EMP_POLICY", "EmpNo", empNo, "EMPJobDate"), "9/1/2026");
    else
        ASSERT_EQ(storedDate("ACCRUAL_POLICY", "POLPolicyName", move.policy, "POLEffectiveDate"), "9/1/2026");

    for (const int day : {16, 17}) {
        SCOPED_TRACE("the night of 12/" + std::to_string(day) + "/2026");
        clock.SetNow(rtl::EncodeDate(2026, 12, day) + 0.1);
        accruals::testing::Run();
        const Snapshot night = Take();
        EXPECT_NE(night.history, first.history);
        accruals::testing::RunFrom(rtl::EncodeDate(1800, 1, 1));
        const Snapshot fromStart = Take();
        EXPECT_EQ(night.balances, fromStart.balances);
        EXPECT_EQ(night.history, fromStart.history);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DemoStartMoveTest,
    ::testing::Values(StartMove{"EmployeeWithIntervals", MovedStart::EmployeeEffectiveDate, fixture::kPolicyHourly},
                      StartMove{"EmployeeNoInterval", MovedStart::EmployeeEffectiveDate, fixture::kPolicyPartTime},
                      StartMove{"EmployeeTimeEmployed", MovedStart::EmployeeEffectiveDate, fixture::kPolicySalaried},
                      StartMove{"PolicyWithIntervals", MovedStart::PolicyStartDate, fixture::kPolicyHourly},
                      StartMove{"PolicyNoInterval", MovedStart::PolicyStartDate, fixture::kPolicyPartTime},
                      StartMove{"PolicyTimeEmployed", MovedStart::PolicyStartDate, fixture::kPolicySalaried}),
    [](const ::testing::TestParamInfo<StartMove>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace accruals::testing
