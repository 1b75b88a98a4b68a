// The settings checker's rules over the demo installation: each check on an installation that breaks exactly
// that check (its log entry with code and text, the counters, the verdict, "SETTINGS_READY" and the
// recalculation commands), the repair of hours-worked rules without a rule kind, a setup without pay codes,
// the order of a run over selected checks and the duplicate counting of the unique-rule check.
#include <gtest/gtest.h>

#include <sstream>

#include "accruals/app/AcrlSettingsChecker.h"
#include "accruals/app/tests/DemoEdits.h"
#include "accruals/engine/tests/AcrlTestHost.h"
#include "platform/db/FilterQuote.h"

namespace accruals {
namespace {

using testing::LogEntry;
using testing::RowEdit;

// Short names for the demo's three policies.
constexpr const char* kHourly = fixture::kPolicyHourly;
constexpr const char* kPartTime = fixture::kPolicyPartTime;
constexpr const char* kSalaried = fixture::kPolicySalaried;

// One equality term of a table filter, with the value passed through QuoteFilterValue.
std::string Where(const std::string& field, const std::string& value) {
    return field + " = " + db::QuoteFilterValue(value);
}
// The rules table names its pay-code field POLPaycode while the pay-code table uses PAYPaycode, so
// the two helpers cannot be swapped.
std::string RuleOf(const std::string& policy, const std::string& payCode) {
    return Where("POLPolicyName", policy) + " AND " + Where("POLPaycode", payCode);
}
std::string PayCodeOf(const std::string& policy, const std::string& payCode) {
    return Where("POLPolicyName", policy) + " AND " + Where("PAYPaycode", payCode);
}

// Every check point, in the order CheckPoints() lists them; Run uses this list by default.
std::vector<CheckPoint> AllPoints() {
    std::vector<CheckPoint> all;
    for (const CheckPointTexts& p : CheckPoints()) all.push_back(p.point);
    return all;
}

// Each entry becomes one "<kind><code> <text>" line, for example "W50002 < Policy: ...". A whole
// log then compares as one string, and a failure prints every line.
std::string Show(const std::vector<LogEntry>& entries) {
    std::ostringstream out;
    for (const LogEntry& e : entries) out << e.kind << e.code << " " << e.text << "\n";
    return out.str();
}

class SettingsCheckerTest : public testing::CheckedDemoTest {
public:
    // The base's demo installation is set up first; the host is created on top of it.
    void SetUp() override {
        CheckedDemoTest::SetUp();
        host = std::make_unique<testing::AcrlTestHost>();
        // The whole staff as the working set, as for a user without restrictions.
        host->module.tblEmpMaster.SetTableName("EMP_MASTER");
    }
    void TearDown() override { host.reset(); }

    // The first employee assigned to the policy.
    std::string EmployeeOf(const std::string& policy) {
        // The raw table is read directly, not through the checker's module, so the tables the
        // checker uses keep their filters.
        auto table = testing::OpenRaw("ACCRUAL_EMP_POLICY");
        table->SetFilter(Where("POLPolicyName", policy));
        table->SetFiltered(true);
        table->First();
        // A non-fatal check: a demo policy with no employee marks the test failed.
        EXPECT_FALSE(table->Eof());
        return table->FieldByName("EmpNo")->AsString();
    }

    // The log and the recalculation flags are cleared, and a new checker is built each time, so
    // the findings, the counters and the last flag all belong to this run alone.
    SettingsVerdict Run(const std::vector<CheckPoint>& points = AllPoints()) {
        host->log.clear();
        host->recalculateEnabled.clear();
        checker = std::make_unique<AcrlSettingsChecker>(*host);
        return checker->Run(points);
    }
    // The entries other than the checks' start and end entries.
    std::vector<LogEntry> Findings() const {
        std::vector<LogEntry> findings;
        for (const LogEntry& e : host->log)
            if (e.code != 50000 && e.code != 50001) findings.push_back(e);
        return findings;
    }
    // Looks SETTINGS_READY up through the OPTName index. Returns -1 when the row is missing, so
    // "never written" is told apart from 0.
    int SettingsReady() {
        auto options = testing::OpenRaw("ACCRUAL_OPTIONS");
        options->SetIndexName(" 1 - OPTName");
        return options->FindKey({"SETTINGS_READY"}) ? options->FieldByName("OPTValue")->AsInteger() : -1;
    }

    std::unique_ptr<testing::AcrlTestHost> host;
    std::unique_ptr<AcrlSettingsChecker> checker;
};

TEST_F(SettingsCheckerTest, TheCheckedDemoPassesEveryCheckAndEnablesRecalculation) {
    // On failure, the whole log is printed.
    EXPECT_EQ(Run(), SettingsVerdict::Clean) << Show(host->log);
    EXPECT_EQ(Show(Findings()), "");
    EXPECT_EQ(checker->Errors(), 0);
    EXPECT_EQ(checker->Warnings(), 0);
    EXPECT_EQ(SettingsReady(), 1);
    // recalculateEnabled records every call, and the last value is the state the checker left.
    ASSERT_FALSE(host->recalculateEnabled.empty());
    EXPECT_TRUE(host->recalculateEnabled.back());
}

// One way of breaking the demo setup and the findings it must give, as "<kind><code> <text>" lines.
struct BreakCase {
    const char* name;
    // Edits the freshly copied demo data and returns the findings the edit must cause, in log
    // order.
    std::function<std::vector<std::string>(SettingsCheckerTest&)> breakSetup;
    SettingsVerdict verdict;
    // Expected counter values; a finding's kind letter does not by itself decide which counter it
    // goes to.
    int errors;
    int warnings;
};

// gtest's printing hook: a failing case is shown by its name instead of as raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

// Each case runs on its own fresh demo through the full fixture.
class SettingsCheckerBreakTest : public SettingsCheckerTest, public ::testing::WithParamInterface<BreakCase> {};

// The "< Policy" text is opened but not closed here; each expected finding adds its own " > ..."
// part.
std::string PayCodeText(const std::string& policy, const std::string& payCode) {
    return "< Policy: \"" + policy + "\", PayCode: \"" + payCode + "\"";
}
std::string RuleText(const std::string& policy, const std::string& payCode, const std::string& rule) {
    return PayCodeText(policy, payCode) + " Rule: \"" + rule + "\"";
}
// The salaried vacation rule from 3 months, and the hourly sick-leave rule.
const std::string kSalariedVac3Months = RuleOf(kSalaried, "VAC") + " AND RULEFromInterval = 'Months'";
// Matches exactly one demo rule: the repair case clears its kind and reports "for 1 Rules".
const std::string kHourlySic = RuleOf(kHourly, "SIC");

// Adds an inactive period running from fromDay to toDay in March 2024.
void AddInactivePeriod(const std::string& empNo, int fromDay, int toDay) {
    testing::AddRow("ACCRUAL_INACTIVE_EMP", [&](db::TtbTable& t) {
        testing::Set(t, "EmpNo", empNo);
        testing::SetDate(t, "INAVStartDate", rtl::EncodeDate(2024, 3, fromDay));
        testing::SetDate(t, "INAVEndDate", rtl::EncodeDate(2024, 3, toDay));
    });
}

const BreakCase kBreakCases[] = {
    {"PolicyTerminatingOnItsEffectiveDate",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // Setting termination equal to effective is enough, because the check fires on >=. It
         // gives a warning and leaves the settings ready.
         testing::ChangeRows("ACCRUAL_POLICY", Where("POLPolicyName", kSalaried), [](db::TtbTable& t) {
             testing::SetDate(t, "POLTerminationDate", t.FieldByName("POLEffectiveDate")->AsDateTime());
         });
         return {"W50002 < Policy: \"SALARIED STAFF\" > Your Policy Effective Date is >= than your Termination Date."};
     },
     SettingsVerdict::Warnings, 0, 1},
    {"PolicyWithoutTerminationDate",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // A termination date of 0 gives the same warning as an equal date.
         testing::ChangeRows("ACCRUAL_POLICY", Where("POLPolicyName", kHourly),
                             [](db::TtbTable& t) { testing::SetDate(t, "POLTerminationDate", 0); });
         return {"W50002 < Policy: \"HOURLY STAFF\" > Your Policy Effective Date is >= than your Termination Date."};
     },
     SettingsVerdict::Warnings, 0, 1},
    {"AwardOnADateWithoutTheDate",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // The DATE award strategy with no award date is an error.
         testing::ChangeRows("ACCRUAL_PAYCODES", PayCodeOf(kHourly, "SIC"), [](db::TtbTable& t) {
             testing::Set(t, "PAYAwardStrategy", "DATE");
             testing::SetDate(t, "PAYAwardDate", 0);
         });
         return {"E50003 " + PayCodeText(kHourly, "SIC") + " > You have to enter a Date in your Award Strategy."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"NegativeBalanceAllowedWithAPositiveLimit",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // The entry carries kind E, yet this case expects it counted as a warning with a Warnings
         // verdict, so SETTINGS_READY becomes 1.
         testing::ChangeRows("ACCRUAL_PAYCODES", PayCodeOf(kSalaried, "PER"), [](db::TtbTable& t) {
             t.FieldByName("PAYAllowNegative")->SetAsBoolean(true);
             testing::SetNumber(t, "PAYMaxNegative", 5);
         });
         return {"E50004 " + PayCodeText(kSalaried, "PER") +
                 " > You have to enter a negative value for Allow negative Balance."};
     },
     SettingsVerdict::Warnings, 0, 1},
    {"UserDefinedStartWithoutTheDate",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         testing::ChangeRows("ACCRUAL_PAYCODES", PayCodeOf(kHourly, "SIC"), [](db::TtbTable& t) {
             testing::Set(t, "PAYStartingDateType", "USERDATE");
             testing::SetDate(t, "PAYUserStartDate", 0);
         });
         return {"E50005 " + PayCodeText(kHourly, "SIC") + " > You have to enter a Date in User Defined."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"TwoAdvancedRulesFromTheSameTime",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // The copy changes only the hours awarded, so the from time and interval repeat. The
         // finding names them as "3 Months".
         testing::CopyRow("ACCRUAL_POLICY_RULES", kSalariedVac3Months,
                          [](db::TtbTable& t) { testing::SetNumber(t, "RULEHoursAwarded", 7); });
         return {"E50006 " + PayCodeText(kSalaried, "VAC") +
                 " > Advanced Calc: Duplicate 3 Months From Time And Interval Rule."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"ThreeHoursWorkedRulesOfTheSameHoursGiveThreeFindings",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // Two copies make three rules of 40 hours. Each of the three is reported, giving 3
         // identical lines and 3 errors.
         for (double awarded : {2.0, 3.0})
             testing::CopyRow("ACCRUAL_POLICY_RULES", kHourlySic,
                              [&](db::TtbTable& t) { testing::SetNumber(t, "RULEHoursAwarded", awarded); });
         const std::string finding =
             "E50007 " + PayCodeText(kHourly, "SIC") + " > Hours Worked: Duplicate 40 Hours To work Rule.";
         return {finding, finding, finding};
     },
     SettingsVerdict::Errors, 3, 0},
    {"HoursWorkedRuleWithoutAwardInterval",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         testing::ChangeRows("ACCRUAL_POLICY_RULES", kHourlySic,
                             [](db::TtbTable& t) { testing::Set(t, "RULEAwardInterval", ""); });
         return {"E50008 " + PayCodeText(kHourly, "SIC") + " > Hours Worked: Rule(s) have no Award Interval."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"AdvancedRuleWithoutFromAndAwardInterval",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // Blanking both intervals gives two entries, the from interval's first, and two errors.
         testing::ChangeRows("ACCRUAL_POLICY_RULES", kSalariedVac3Months, [](db::TtbTable& t) {
             testing::Set(t, "RULEFromInterval", "");
             testing::Set(t, "RULEAwardInterval", "");
         });
         return {"E50008 " + PayCodeText(kSalaried, "VAC") + " > Advanced Calc: Rule(s) have no From Interval.",
                 "E50008 " + PayCodeText(kSalaried, "VAC") + " > Advanced Calc: Rule(s) have no Award Interval."};
     },
     SettingsVerdict::Errors, 2, 0},
    {"AdvancedRuleWithoutRuleType",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // The finding names the salaried PER rule "0 Days".
         testing::ChangeRows("ACCRUAL_POLICY_RULES", RuleOf(kSalaried, "PER"),
                             [](db::TtbTable& t) { testing::Set(t, "RULEAwardRule", ""); });
         return {"E50009 " + RuleText(kSalaried, "PER", "0 Days") +
                 " > Advanced Calc: Type of this Rule is not defined."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"UserDateRuleWithoutFromDateType",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         testing::ChangeRows("ACCRUAL_POLICY_RULES", kSalariedVac3Months,
                             [](db::TtbTable& t) { testing::Set(t, "RULEFromDate", ""); });
         return {"E50009 " + RuleText(kSalaried, "VAC", "3 Months") +
                 " > Advanced Calc: From Date Type is not defined."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"AdvancedRuleQualifyingWithoutAppliedPayCodes",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // Ten hours to qualify, with no applied pay codes on the salaried policy, gives an E50010
         // that is counted as a warning.
         testing::ChangeRows("ACCRUAL_POLICY_RULES", kSalariedVac3Months,
                             [](db::TtbTable& t) { testing::SetNumber(t, "RULEHoursToQualify", 10); });
         return {"E50010 " + RuleText(kSalaried, "VAC", "3 Months") +
                 " > Advanced Calc: Applied PayCode(s) not defined."};
     },
     SettingsVerdict::Warnings, 0, 1},
    {"HoursWorkedRuleQualifyingWithoutAppliedPayCodes",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // All of the part-time policy's applied rows are removed first, so its rule "30" has
         // none.
         testing::RemoveRows("ACCRUAL_APPLIED_PAY", Where("APPLPolicyName", kPartTime));
         testing::ChangeRows("ACCRUAL_POLICY_RULES", RuleOf(kPartTime, "SIC"),
                             [](db::TtbTable& t) { testing::SetNumber(t, "RULEHoursToQualify", 10); });
         return {"E50010 " + RuleText(kPartTime, "SIC", "30") + " > Hours Worked: Applied PayCode(s) not defined."};
     },
     SettingsVerdict::Warnings, 0, 1},
    {"QualifyingRuleWithAppliedPayCodesIsInOrder",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // The hourly policy has applied pay codes, so the same 10 qualifying hours produce no
         // finding.
         testing::ChangeRows("ACCRUAL_POLICY_RULES", kHourlySic,
                             [](db::TtbTable& t) { testing::SetNumber(t, "RULEHoursToQualify", 10); });
         return {};
     },
     SettingsVerdict::Clean, 0, 0},
    {"InactivePeriodStartingOnThePreviousEnd",
     [](SettingsCheckerTest& test) -> std::vector<std::string> {
         const std::string empNo = test.EmployeeOf(kHourly);
         // 1–10 followed by 10–20 overlap on day 10, and the third period overlaps again.
         AddInactivePeriod(empNo, 1, 10);
         AddInactivePeriod(empNo, 10, 20);
         AddInactivePeriod(empNo, 15, 25);  // the employee is reported once
         return {"E50011 Employee #  " + empNo + " Inactive Time Rules Sequence is not correct."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"InactivePeriodsInSequence",
     [](SettingsCheckerTest& test) -> std::vector<std::string> {
         const std::string empNo = test.EmployeeOf(kHourly);
         // A period starting the day after the previous one ends counts as in sequence.
         AddInactivePeriod(empNo, 1, 10);
         AddInactivePeriod(empNo, 11, 20);
         return {};
     },
     SettingsVerdict::Clean, 0, 0},
    {"EmployeeWithoutPolicyIsReportedAndNotAskedForDates",
     [](SettingsCheckerTest& test) -> std::vector<std::string> {
         const std::string empNo = test.EmployeeOf(kPartTime);
         testing::ChangeRows("ACCRUAL_EMP_POLICY", Where("EmpNo", empNo),
                             [](db::TtbTable& t) { testing::Set(t, "POLPolicyName", "NO POLICY"); });
         // The hire date is cleared as well, so the absence of an E50014 line shows that dates are
         // not checked for an employee with no policy.
         testing::ChangeRows("EMP_MASTER", Where("EmpNo", empNo),
                             [](db::TtbTable& t) { testing::SetDate(t, "HireDate", 0); });
         return {"E50012 Employee # " + empNo +
                 " is not Assigned to a Policy. Accrual Engine will only Calc for employee who is assigned to a "
                 "Policy. You Should Filter and select only assigned employee."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"HourlyEmployeeWithoutHireDate",
     [](SettingsCheckerTest& test) -> std::vector<std::string> {
         const std::string empNo = test.EmployeeOf(kHourly);
         testing::ChangeRows("EMP_MASTER", Where("EmpNo", empNo),
                             [](db::TtbTable& t) { testing::SetDate(t, "HireDate", 0); });
         // The text is matched exactly, including two spaces after "#", where E50012 has one.
         return {"E50014 Employee #  " + empNo +
                 " Doesn't Have an Hire Date. You need to enter one according to your settings"};
     },
     SettingsVerdict::Errors, 1, 0},
    {"SalariedEmployeeWithoutHireAndEffectiveDate",
     [](SettingsCheckerTest& test) -> std::vector<std::string> {
         const std::string empNo = test.EmployeeOf(kSalaried);
         testing::ChangeRows("EMP_MASTER", Where("EmpNo", empNo),
                             [](db::TtbTable& t) { testing::SetDate(t, "HireDate", 0); });
         testing::ChangeRows("ACCRUAL_EMP_POLICY", Where("EmpNo", empNo),
                             [](db::TtbTable& t) { testing::SetDate(t, "EMPJobDate", 0); });
         // The hire-date entry comes before the effective-date entry, and each is a separate
         // error.
         return {"E50014 Employee #  " + empNo +
                     " Doesn't Have an Hire Date. You need to enter one according to your settings",
                 "E50013 Employee #  " + empNo +
                     " Doesn't Have an Effetive Date. You need to enter one according to your settings"};
     },
     SettingsVerdict::Errors, 2, 0},
    {"TimeEmployedPolicy",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // The same TimeEmployed value is tagged [Policy] when it sits on a policy and [Policy
         // Rules] when it sits on a rule.
         testing::ChangeRows("ACCRUAL_POLICY", Where("POLPolicyName", kPartTime),
                             [](db::TtbTable& t) { testing::Set(t, "POLWorkedType", "TimeEmployed"); });
         return {"E50015 [Policy] TimeEmployed Type of Policy is no longer Valid. Please Upgrade your Accrual."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"TimeEmployedRule",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         testing::ChangeRows("ACCRUAL_POLICY_RULES", RuleOf(kPartTime, "SIC"),
                             [](db::TtbTable& t) { testing::Set(t, "POLWorkedType", "TimeEmployed"); });
         return {
             "E50015 [Policy Rules] TimeEmployed Type of Policy is no longer Valid. Please Upgrade your "
             "Accrual."};
     },
     SettingsVerdict::Errors, 1, 0},
    {"HoursWorkedRuleWithoutRuleKindIsRepaired",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // A blank rule kind is repaired rather than reported as an error. The two W lines count
         // as one warning.
         testing::ChangeRows("ACCRUAL_POLICY_RULES", kHourlySic,
                             [](db::TtbTable& t) { testing::Set(t, "RULEScriptFile", ""); });
         return {"W50016  The system update Hours Worked Rules Type,",
                 "W50016  from empty data to <Interval> for 1 Rules ."};
     },
     SettingsVerdict::Warnings, 0, 1},
    {"NoPayCodeAtAll",
     [](SettingsCheckerTest&) -> std::vector<std::string> {
         // An empty filter removes every pay code. The E60000 line moves neither counter, the
         // verdict is Incomplete, and SETTINGS_READY becomes 0.
         testing::RemoveRows("ACCRUAL_PAYCODES", "");
         return {"E60000 There is no Pay Code Defined."};
     },
     SettingsVerdict::Incomplete, 0, 0},
};

TEST_P(SettingsCheckerBreakTest, FindsWhatTheSetupBreaksAndDecidesTheSettings) {
    const BreakCase& c = GetParam();
    std::vector<std::string> expected = c.breakSetup(*this);
    // Stops before running if a setup helper failed fatally.
    ASSERT_FALSE(HasFatalFailure());
    const SettingsVerdict verdict = Run();
    std::string lines;
    // The expected lines are joined with the same trailing newline that Show writes.
    for (const std::string& line : expected) lines += line + "\n";
    EXPECT_EQ(Show(Findings()), lines);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(checker->Errors(), c.errors);
    EXPECT_EQ(checker->Warnings(), c.warnings);
    // Clean and Warnings both leave the settings ready; Errors and Incomplete do not.
    const bool ready = c.verdict == SettingsVerdict::Clean || c.verdict == SettingsVerdict::Warnings;
    EXPECT_EQ(SettingsReady(), ready ? 1 : 0);
    ASSERT_FALSE(host->recalculateEnabled.empty());
    EXPECT_EQ(host->recalculateEnabled.back(), ready) << "the recalculation commands follow the verdict";
}

// Cases are named by their name field.
INSTANTIATE_TEST_SUITE_P(EachCheck, SettingsCheckerBreakTest, ::testing::ValuesIn(kBreakCases),
                         [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST_F(SettingsCheckerTest, SelectedChecksRunInTheirOrderBetweenStartAndEndEntries) {
    std::vector<std::pair<CheckPoint, std::size_t>> marked;
    host->log.clear();
    checker = std::make_unique<AcrlSettingsChecker>(*host);
    // Listed in another order than the run's.
    checker->Run({CheckPoint::PolicyType, CheckPoint::InactiveTime, CheckPoint::PolicyDate},
                 [&](CheckPoint point) { marked.emplace_back(point, host->log.size()); });
    // The run order is fixed by the checker, not by the list. A "Correct Data" pair runs after the
    // selected checks even though no point selects it.
    EXPECT_EQ(Show(host->log),
              "I50000 * Start Policy Date Checking ...\n"
              "I50001 End Policy Date Checking.\n"
              "I50000 * Start Inactive Time Rule Checking ...\n"
              "I50001 End Inactive Time Rule Checking.\n"
              "I50000 * Start Policy Type Checking ...\n"
              "I50001 End Policy Type Checking.\n"
              "I50000 * Start Correct Data ...\n"
              "I50001 * End Correct Data ...\n");
    // Each item is marked as its check starts; the inactive-time item when its check has ended.
    const std::vector<std::pair<CheckPoint, std::size_t>> expected = {
        {CheckPoint::PolicyDate, 0}, {CheckPoint::InactiveTime, 4}, {CheckPoint::PolicyType, 4}};
    // The indexes: PolicyDate is marked at 0, before its start entry. InactiveTime is marked at 4,
    // after its end entry at index 3. PolicyType is also marked at 4, before its start entry.
    EXPECT_EQ(marked, expected);
}

TEST_F(SettingsCheckerTest, TheRepairIsCountedOnceAndTheSameRunStillSeesTheRuleUnrepaired) {
    testing::ChangeRows("ACCRUAL_POLICY_RULES", kHourlySic, [](db::TtbTable& t) {
        testing::Set(t, "RULEScriptFile", "");
        testing::Set(t, "RULEAwardInterval", "");
    });
    EXPECT_EQ(Run(), SettingsVerdict::Errors);
    // The missing-interval error comes before the repair's two lines. The rule is checked before
    // it is repaired within the same run.
    EXPECT_EQ(Show(Findings()), "E50008 " + PayCodeText(kHourly, "SIC") +
                                    " > Hours Worked: Rule(s) have no Award Interval.\n"
                                    "W50016  The system update Hours Worked Rules Type,\n"
                                    "W50016  from empty data to <Interval> for 1 Rules .\n");
    EXPECT_EQ(checker->Warnings(), 1);
    // Reads the raw table to see the value the repair wrote.
    auto rules = testing::OpenRaw("ACCRUAL_POLICY_RULES");
    rules->SetFilter(kHourlySic);
    rules->SetFiltered(true);
    rules->First();
    EXPECT_EQ(rules->FieldByName("RULEScriptFile")->AsString(), "Interval");

    // The next run finds the interval missing still, and nothing left to repair.
    EXPECT_EQ(Run(), SettingsVerdict::Errors);
    EXPECT_EQ(Show(Findings()),
              "E50008 " + PayCodeText(kHourly, "SIC") + " > Hours Worked: Rule(s) have no Award Interval.\n");
    EXPECT_EQ(checker->Warnings(), 0);
    EXPECT_EQ(checker->Errors(), 1) << "each run counts from 0";
}

TEST_F(SettingsCheckerTest, PolicyChecksSeeTheShownRowsAndTheUniqueRuleCheckSeesAllAndKeepsTheFilter) {
    testing::ChangeRows("ACCRUAL_POLICY", Where("POLPolicyName", kSalaried),
                        [](db::TtbTable& t) { testing::SetDate(t, "POLTerminationDate", 0); });
    // A copy with no edits gives an exact duplicate of the 3-month rule.
    testing::CopyRow("ACCRUAL_POLICY_RULES", kSalariedVac3Months, [](db::TtbTable&) {});
    // Filters are set on the very tables the checker's module uses, with the hourly policy and the
    // hourly SIC rule.
    db::TtbTable& policies = host->module.tblAcrlPol;
    db::TtbTable& rules = host->module.tblAcrlRules;
    policies.Open();
    policies.SetFilter(Where("POLPolicyName", kHourly));
    policies.SetFiltered(true);
    rules.Open();
    rules.SetFilter(kHourlySic);
    rules.SetFiltered(true);

    // The salaried termination date of 0 would give W50002 if that policy were seen. Only the
    // duplicate-rule error is expected.
    Run({CheckPoint::PolicyDate, CheckPoint::UniqueRules});
    EXPECT_EQ(Show(Findings()), "E50006 " + PayCodeText(kSalaried, "VAC") +
                                    " > Advanced Calc: Duplicate 3 Months From Time And Interval Rule.\n")
        << "the salaried policy is filtered out of the policy check, not out of the unique-rule check";
    // Both filters are expected back exactly as they were set.
    EXPECT_EQ(rules.Filter(), kHourlySic);
    EXPECT_EQ(policies.Filter(), Where("POLPolicyName", kHourly));

    // The policy-type check clears the policy filter for good.
    Run({CheckPoint::PolicyType});
    EXPECT_EQ(policies.Filter(), "");
}

}  // namespace
}  // namespace accruals
