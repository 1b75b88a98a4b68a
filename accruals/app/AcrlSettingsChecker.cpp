/*
 * Runs the selected consistency checks over the accrual policies, pay codes, rules, inactive
 * periods and employee assignments, then always repairs hours-worked rules with an empty script
 * and computes the verdict. Run resets both counters and calls the checks through a member-pointer
 * table in enum order. Each check walks a table component from the host and writes its findings to
 * the host's log. Error and Warning add to errors_ and warnings_, which Verdict reads at the end.
 * Three walks lift the rules filter with a FilterCleared guard and restore it when the guard's
 * scope ends, but the policy-type check leaves the policies filter empty.
 */
#include "accruals/app/AcrlSettingsChecker.h"

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"

namespace accruals {
namespace {

// POLWorkedType values that pick a rule's key text, the interval test and the type-of-rule test.
constexpr const char* kAdvanced = "AdvancedCalc";
constexpr const char* kHoursWorked = "HoursWorked";

// Log codes for the opening and closing entry that every check writes around its findings.
constexpr int kStart = 50000;
constexpr int kEnd = 50001;

using detail::Str;

double Num(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsFloat(); }
// A date field that reads as 0 counts as not entered; any other value, even a negative one, counts
// as a date.
bool NoDate(const db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsFloat() == 0; }

// Clears a table's filter text for a walk over all its rows and puts the text back when the walk ends.
class FilterCleared {
public:
    // The filter text is saved before it is cleared, so the destructor restores exactly what the
    // caller had.
    explicit FilterCleared(db::TtbTable& table) : table_(table), text_(table.Filter()) { table_.SetFilter(""); }
    ~FilterCleared() {
        try {
            table_.SetFilter(text_);
        } catch (...) {
            // The text parsed when it was first set; a destructor cannot report.
        }
    }
    // Copying is disabled so that only one guard restores a given saved text.
    FilterCleared(const FilterCleared&) = delete;
    FilterCleared& operator=(const FilterCleared&) = delete;

private:
    db::TtbTable& table_;
    std::string text_;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Findings start with these prefixes, for example PayCodePrefix("P1", "VAC") gives `< Policy:
// "P1", PayCode: "VAC"`.
std::string PolicyPrefix(const std::string& policy) { return "< Policy: " + Quoted(policy); }

std::string PayCodePrefix(const std::string& policy, const std::string& payCode) {
    return PolicyPrefix(policy) + "," + " PayCode: " + Quoted(payCode);
}

std::string RulePrefix(const std::string& policy, const std::string& payCode, const std::string& rule) {
    return PayCodePrefix(policy, payCode) + " Rule: " + Quoted(rule);
}

// A rule as the findings show it: from-time and interval for an advanced rule, hours worked otherwise.
std::string AdvancedRuleText(const db::TtbTable& rules) {
    // The from-time is rounded to a whole number before the interval is appended, so 40.4 and 39.6
    // both give "40 Days" and count as the same rule in the unique-rule check.
    return std::to_string(rtl::Round(Num(rules, "RULEFromTime"))) + " " + Str(rules, "RULEFromInterval");
}
std::string HoursWorkedRuleText(const db::TtbTable& rules) { return rtl::FloatToStr(Num(rules, "RULEHoursWorked")); }

std::string PayCodeOfRule(const db::TtbTable& rules) { return Str(rules, "POLPaycode"); }

}  // namespace

// The entries follow the CheckPoint order; the last text of each entry is the label of the group
// its box belongs to.
const std::vector<CheckPointTexts>& CheckPoints() {
    static const std::vector<CheckPointTexts> points = {
        {CheckPoint::PolicyDate, "Policy Date info", "Check Policy Date info", "Policy setting check "},
        {CheckPoint::AwardStrategy, "Award Strategy", "Check Award Strategy", "Pay Code setting check "},
        {CheckPoint::NegativeBalance, "Allow Negative Balance", "Check Allow Negative Balance",
         "Pay Code setting check "},
        {CheckPoint::UserDefinedDate, "User Define Date", "Check User Defined Date", "Pay Code setting check "},
        {CheckPoint::UniqueRules, "Unique Rules", "Check Unique Rules", "Rule setting check "},
        {CheckPoint::Intervals, "Intervals", "Check Intervals", "Rule setting check "},
        {CheckPoint::TypeOfRule, "Type Of Rule and From Date", "Check Type Of Rule", "Rule setting check "},
        {CheckPoint::HoursToQualify, "Apply Hours To Qualify", "Check Apply Hours To Qualify", "Rule setting check "},
        {CheckPoint::InactiveTime, "Inactive Time Rules for Each Employee", "Check Inactive Time Rule",
         "Rule setting check "},
        {CheckPoint::AssignmentStatus, "Assignment Status", "Check Assignment Status", "Employee Assigned Info"},
        {CheckPoint::DateType, "PayCode, Rule Date Type", "Check Date Type With PayCode, Rule",
         "Employee Assigned Info"},
        {CheckPoint::PolicyType, "Type of Policy", "Check Policy Type", "Upgrade Information"},
    };
    return points;
}

// The engine library is built over the same host, so it sees the same components that the checks
// walk.
AcrlSettingsChecker::AcrlSettingsChecker(AcrlLibHost& host) : host_(host), lib_(std::make_unique<AcrlLib>(host)) {}

AcrlSettingsChecker::~AcrlSettingsChecker() = default;

// Logs without counting; the start and end entries and some findings go through here.
void AcrlSettingsChecker::Log(char kind, int code, const std::string& text) { host_.AddLogEntry(kind, code, text); }

void AcrlSettingsChecker::Error(int code, const std::string& text) {
    Log('E', code, text);
    ++errors_;
}

// The kind is logged as given, but the entry always counts as a warning, whatever its kind.
void AcrlSettingsChecker::Warning(char kind, int code, const std::string& text) {
    Log(kind, code, text);
    ++warnings_;
}

// For 2 errors and 1 warning this gives "The system found : 2 errors and 1 warnings."; with an
// Incomplete verdict the counts are ignored.
std::string AcrlSettingsChecker::StatusText(SettingsVerdict verdict, int errors, int warnings) {
    if (verdict == SettingsVerdict::Incomplete) return "You Have to define at least 1 Policy, 1 Paycode and 1 Rule";
    return "The system found : " + std::to_string(errors) + " errors and " + std::to_string(warnings) + " warnings.";
}

SettingsVerdict AcrlSettingsChecker::Run(const std::vector<CheckPoint>& selected, const MarkDone& markDone) {
    errors_ = 0;
    warnings_ = 0;
    using Check = void (AcrlSettingsChecker::*)();
    // The table is indexed by the CheckPoint value, so its order must match the enum and hold
    // kCheckPointCount entries.
    static const Check checks[kCheckPointCount] = {
        &AcrlSettingsChecker::CheckPolicyDates,     &AcrlSettingsChecker::CheckAwardStrategy,
        &AcrlSettingsChecker::CheckNegativeBalance, &AcrlSettingsChecker::CheckUserDefinedDate,
        &AcrlSettingsChecker::CheckUniqueRules,     &AcrlSettingsChecker::CheckIntervals,
        &AcrlSettingsChecker::CheckTypeOfRule,      &AcrlSettingsChecker::CheckHoursToQualify,
        &AcrlSettingsChecker::CheckInactiveTime,    &AcrlSettingsChecker::CheckAssignmentStatus,
        &AcrlSettingsChecker::CheckDateTypes,       &AcrlSettingsChecker::CheckPolicyType,
    };
    for (int i = 0; i < kCheckPointCount; ++i) {
        const auto point = static_cast<CheckPoint>(i);
        bool wanted = false;
        // A linear search of the selection, so a point listed twice still runs only once.
        for (CheckPoint p : selected) wanted = wanted || p == point;
        if (!wanted) continue;
        // The inactive-time check marks its item when it ends, every other one as it starts.
        if (markDone && point != CheckPoint::InactiveTime) markDone(point);
        (this->*checks[i])();
        if (markDone && point == CheckPoint::InactiveTime) markDone(point);
    }
    // The repair and the verdict run even when nothing was selected, and the repair's warnings
    // count toward the verdict.
    CorrectData();
    return Verdict();
}

void AcrlSettingsChecker::CheckPolicyDates() {
    Log('I', kStart, "* Start Policy Date Checking ...");
    db::TtbTable& policies = host_.Component(AcrlComponent::tblAcrlPol);
    policies.Open();
    // Walks only the rows the current filter shows; equal effective and termination dates are
    // flagged too.
    for (policies.First(); !policies.Eof(); policies.Next())
        if (Num(policies, "POLTerminationDate") <= Num(policies, "POLEffectiveDate"))
            Warning('W', 50002,
                    PolicyPrefix(Str(policies, "POLPolicyName")) +
                        " > Your Policy Effective Date is >= than your Termination Date.");
    Log('I', kEnd, "End Policy Date Checking.");
}

void AcrlSettingsChecker::CheckAwardStrategy() {
    Log('I', kStart, "* Start Award Startegy Checking ...");
    db::TtbTable& payCodes = host_.Component(AcrlComponent::tblAcrlPayCode);
    payCodes.Open();
    for (payCodes.First(); !payCodes.Eof(); payCodes.Next())
        if (Str(payCodes, "PAYAwardStrategy") == "DATE" && NoDate(payCodes, "PAYAwardDate"))
            Error(50003, PayCodePrefix(Str(payCodes, "POLPolicyName"), Str(payCodes, "PAYPaycode")) +
                             " > You have to enter a Date in your Award Strategy.");
    Log('I', kEnd, "End Award Startegy Checking.");
}

void AcrlSettingsChecker::CheckNegativeBalance() {
    Log('I', kStart, "* Start Allow Negative Balance Checking ...");
    db::TtbTable& payCodes = host_.Component(AcrlComponent::tblAcrlPayCode);
    payCodes.Open();
    // Flagged when negative balances are allowed but the maximum is positive; the finding is
    // logged with kind 'E' yet counted as a warning.
    for (payCodes.First(); !payCodes.Eof(); payCodes.Next())
        if (payCodes.FieldByName("PAYAllowNegative")->AsBoolean() && Num(payCodes, "PAYMaxNegative") > 0)
            Warning('E', 50004,
                    PayCodePrefix(Str(payCodes, "POLPolicyName"), Str(payCodes, "PAYPaycode")) +
                        " > You have to enter a negative value for Allow negative Balance.");
    Log('I', kEnd, "End Allow Negative Balance Checking.");
}

void AcrlSettingsChecker::CheckUserDefinedDate() {
    Log('I', kStart, "* Start User Defined Date Checking ...");
    db::TtbTable& payCodes = host_.Component(AcrlComponent::tblAcrlPayCode);
    payCodes.Open();
    for (payCodes.First(); !payCodes.Eof(); payCodes.Next())
        if (Str(payCodes, "PAYStartingDateType") == "USERDATE" && NoDate(payCodes, "PAYUserStartDate"))
            Error(50005, PayCodePrefix(Str(payCodes, "POLPolicyName"), Str(payCodes, "PAYPaycode")) +
                             " > You have to enter a Date in User Defined.");
    Log('I', kEnd, "End User Defined Date Checking.");
}

void AcrlSettingsChecker::CheckUniqueRules() {
    Log('I', kStart, "* Start Unique Rule Checking ...");
    // The key lists are cleared so that keys from a previous run are not compared again.
    advancedKeys_.clear();
    hoursWorkedKeys_.clear();
    db::TtbTable& rules = host_.Component(AcrlComponent::tblAcrlRules);
    rules.Open();
    {
        // With the filter lifted, duplicates are searched over all rules, not only over the rows
        // the window currently shows.
        FilterCleared all(rules);
        for (rules.First(); !rules.Eof(); rules.Next()) {
            const std::string type = Str(rules, "POLWorkedType");
            // A key looks like "P1#VAC#40 Days#" for an advanced rule or "P1#VAC#8#" for an
            // hours-worked rule; a rule of any other type gets no key.
            const std::string head = Str(rules, "POLPolicyName") + "#" + PayCodeOfRule(rules) + "#";
            if (type == kAdvanced)
                advancedKeys_.push_back(head + AdvancedRuleText(rules) + "#");
            else if (type == kHoursWorked)
                hoursWorkedKeys_.push_back(head + HoursWorkedRuleText(rules) + "#");
        }
    }
    // Runs after the guard's scope has closed, so the filter is already back when the findings are
    // logged.
    ReportDuplicates(advancedKeys_, true);
    ReportDuplicates(hoursWorkedKeys_, false);
    Log('I', kEnd, "End Unique Rule Checking.");
}

// Compares every pair, O(n²) in the number of keys: for equal keys at positions 0, 1 and 2 the
// pairs are (0,1), (0,2) and (1,2).
void AcrlSettingsChecker::ReportDuplicates(const std::vector<std::string>& keys, bool advanced) {
    // Every pair of equal keys is one finding: three equal keys give three.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[i] != keys[j]) continue;
            std::string policy, payCode, rule;
            // The fields read at positions 1 to 3 are the policy, pay code and rule text in the
            // order CheckUniqueRules joined them.
            AcrlLib::GetDelimitedField(keys[i], "#", 1, policy);
            AcrlLib::GetDelimitedField(keys[i], "#", 2, payCode);
            AcrlLib::GetDelimitedField(keys[i], "#", 3, rule);
            if (advanced)
                Error(50006, PayCodePrefix(policy, payCode) + " > Advanced Calc: Duplicate " + rule +
                                 " From Time And Interval Rule.");
            else
                Error(50007,
                      PayCodePrefix(policy, payCode) + " > Hours Worked: Duplicate " + rule + " Hours To work Rule.");
        }
}

void AcrlSettingsChecker::CheckIntervals() {
    Log('I', kStart, "* Start Rule Intevals Checking ...");
    db::TtbTable& rules = host_.Component(AcrlComponent::tblAcrlRules);
    rules.Open();
    for (rules.First(); !rules.Eof(); rules.Next()) {
        const std::string type = Str(rules, "POLWorkedType");
        const std::string prefix = PayCodePrefix(Str(rules, "POLPolicyName"), PayCodeOfRule(rules));
        const bool noAwardInterval = Str(rules, "RULEAwardInterval").empty();
        // Only an advanced rule whose award rule is "User Date" needs both intervals; the two
        // missing intervals are two separate errors with the same code.
        if (type == kAdvanced && Str(rules, "RULEAwardRule") == "User Date") {
            if (Str(rules, "RULEFromInterval").empty())
                Error(50008, prefix + " > Advanced Calc: Rule(s) have no From Interval.");
            if (noAwardInterval) Error(50008, prefix + " > Advanced Calc: Rule(s) have no Award Interval.");
        } else if (type == kHoursWorked && noAwardInterval) {
            const std::string script = Str(rules, "RULEScriptFile");
            if (script == "Interval" || script.empty())
                Error(50008, prefix + " > Hours Worked: Rule(s) have no Award Interval.");
        }
    }
    Log('I', kEnd, "End Rule Intevals Checking.");
}

void AcrlSettingsChecker::CheckTypeOfRule() {
    Log('I', kStart, "* Start Type Of Rule Checking ...");
    db::TtbTable& rules = host_.Component(AcrlComponent::tblAcrlRules);
    rules.Open();
    for (rules.First(); !rules.Eof(); rules.Next()) {
        // Only advanced rules have a rule type to check; the prefix names the rule by its
        // from-time and interval text.
        if (Str(rules, "POLWorkedType") != kAdvanced) continue;
        const std::string prefix =
            RulePrefix(Str(rules, "POLPolicyName"), PayCodeOfRule(rules), AdvancedRuleText(rules));
        const std::string awardRule = Str(rules, "RULEAwardRule");
        if (awardRule.empty())
            Error(50009, prefix + " > Advanced Calc: Type of this Rule is not defined.");
        else if (awardRule == "User Date" && Str(rules, "RULEFromDate").empty())
            Error(50009, prefix + " > Advanced Calc: From Date Type is not defined.");
    }
    Log('I', kEnd, "End Type Of Rules Checking.");
}

void AcrlSettingsChecker::CheckHoursToQualify() {
    Log('I', kStart, "* Start Hours To Qualify Checking ...");
    db::TtbTable& rules = host_.Component(AcrlComponent::tblAcrlRules);
    db::TtbTable& applied = host_.Component(AcrlComponent::tblAcrlAppl);
    rules.Open();
    applied.Open();
    for (rules.First(); !rules.Eof(); rules.Next()) {
        // A rule with no positive hours-to-qualify needs no applied pay codes.
        if (Num(rules, "RULEHoursToQualify") <= 0) continue;
        const std::string policy = Str(rules, "POLPolicyName");
        const std::string payCode = PayCodeOfRule(rules);
        // The applied pay codes are keyed policy + pay code + applied code: the first two find any of them.
        if (applied.FindKey({policy, payCode})) continue;
        const std::string type = Str(rules, "POLWorkedType");
        if (type == kAdvanced)
            Log('E', 50010,
                RulePrefix(policy, payCode, AdvancedRuleText(rules)) +
                    " > Advanced Calc: Applied PayCode(s) not defined.");
        else if (type == kHoursWorked)
            Log('E', 50010,
                RulePrefix(policy, payCode, HoursWorkedRuleText(rules)) +
                    " > Hours Worked: Applied PayCode(s) not defined.");
        // A rule of another type is counted without an entry.
        ++warnings_;
    }
    Log('I', kEnd, "End Hours To Qualify Checking.");
}

void AcrlSettingsChecker::CheckInactiveTime() {
    Log('I', kStart, "* Start Inactive Time Rule Checking ...");
    db::TtbTable& periods = host_.Component(AcrlComponent::tbIinactiveEmpl);
    periods.Open();
    bool anyPeriod = false;
    {
        // Whether the table holds any row at all, whatever filter the last run left on it.
        const bool filtered = periods.Filtered();
        // Filtering is switched off only for this probe and then restored, so the per-employee
        // loop below sets up its own filter.
        periods.SetFiltered(false);
        periods.First();
        anyPeriod = !periods.IsEmpty();
        periods.SetFiltered(filtered);
    }
    if (anyPeriod) {
        db::TtbTable& employees = host_.Component(AcrlComponent::tblEmpMaster);
        employees.Open();
        for (employees.First(); !employees.Eof(); employees.Next()) {
            const std::string empNo = Str(employees, "EmpNo");
            // Each employee's EmpNo is quoted into the filter text, so only that employee's
            // periods are shown; the last employee's filter stays set afterwards.
            periods.SetFilter("EmpNo = " + db::QuoteFilterValue(empNo));
            periods.SetFiltered(true);
            periods.First();
            if (periods.Eof()) continue;
            // Periods in start-date order: each must start after the previous one ended.
            double previousEnd = Num(periods, "INAVEndDate");
            for (periods.Next(); !periods.Eof(); periods.Next()) {
                // For example a period ending on day 10 followed by one starting on day 10 fails,
                // since an equal start counts as overlap; the break means at most one error per
                // employee.
                if (Num(periods, "INAVStartDate") <= previousEnd) {
                    Error(50011, "Employee #  " + empNo + " Inactive Time Rules Sequence is not correct.");
                    break;
                }
                previousEnd = Num(periods, "INAVEndDate");
            }
        }
        // Leaves the employee cursor on the first row after the walk.
        employees.First();
    }
    Log('I', kEnd, "End Inactive Time Rule Checking.");
}

void AcrlSettingsChecker::CheckAssignmentStatus() {
    Log('I', kStart, "* Start Assignment Status Checking ...");
    db::TtbTable& assigned = host_.Component(AcrlComponent::tblEmpPolicyAll);
    assigned.Open();
    for (assigned.First(); !assigned.Eof(); assigned.Next()) {
        const std::string policy = Str(assigned, "POLPolicyName");
        // "NO POLICY" and an empty name both count as unassigned.
        if (policy == "NO POLICY" || policy.empty())
            Error(50012, "Employee # " + Str(assigned, "EmpNo") + " is not Assigned to a Policy." +
                             " Accrual Engine will only Calc for employee who is assigned to a Policy." +
                             " You Should Filter and select only assigned employee.");
    }
    assigned.First();
    Log('I', kEnd, "End Assignment Status Checking.");
}

void AcrlSettingsChecker::CheckDateTypes() {
    Log('I', kStart, "* Start Hire Date PayCode and Rule Checking ...");
    db::TtbTable& employees = host_.Component(AcrlComponent::tblEmpMaster);
    db::TtbTable& ownPolicy = host_.Component(AcrlComponent::tblEmpPolicy);  // linked to the employee
    employees.Open();
    ownPolicy.Open();
    for (employees.First(); !employees.Eof(); employees.Next()) {
        // Moving the employee cursor moves the linked policy rows, so this reads the current
        // employee's policy; no row means no policy.
        const std::string policy = ownPolicy.IsEmpty() ? "" : Str(ownPolicy, "POLPolicyName");
        if (policy == "NO POLICY" || policy.empty()) continue;
        const std::string empNo = Str(employees, "EmpNo");
        // The reference value decides which dates are required: 1 needs a hire date, 2 needs
        // EMPJobDate, 3 needs both, and any other value needs neither.
        const int reference = lib_->GetPolicyReferenceDates(policy);
        if ((reference == 1 || reference == 3) && NoDate(employees, "HireDate"))
            Error(50014, "Employee #  " + empNo +
                             " Doesn't Have an Hire Date. You need to enter one according to your settings");
        if ((reference == 2 || reference == 3) && NoDate(ownPolicy, "EMPJobDate"))
            Error(50013, "Employee #  " + empNo +
                             " Doesn't Have an Effetive Date. You need to enter one according to your settings");
    }
    employees.First();
    Log('I', kEnd, "End Hire Date PayCode and Rule Checking.");
}

void AcrlSettingsChecker::CheckPolicyType() {
    Log('I', kStart, "* Start Policy Type Checking ...");
    db::TtbTable& policies = host_.Component(AcrlComponent::tblAcrlPol);
    policies.Open();
    // The policies filter is cleared and not restored, unlike the rules filter below.
    policies.SetFilter("");  // stays cleared
    for (policies.First(); !policies.Eof(); policies.Next())
        if (Str(policies, "POLWorkedType") == "TimeEmployed")
            Error(50015, "[Policy] TimeEmployed Type of Policy is no longer Valid. Please Upgrade your Accrual.");
    db::TtbTable& rules = host_.Component(AcrlComponent::tblAcrlRules);
    rules.Open();
    {
        FilterCleared all(rules);
        for (rules.First(); !rules.Eof(); rules.Next())
            if (Str(rules, "POLWorkedType") == "TimeEmployed")
                Error(50015,
                      "[Policy Rules] TimeEmployed Type of Policy is no longer Valid. Please Upgrade your Accrual.");
    }
    Log('I', kEnd, "End Policy Type Checking.");
}

void AcrlSettingsChecker::CorrectData() {
    Log('I', kStart, "* Start Correct Data ...");
    db::TtbTable& rules = host_.Component(AcrlComponent::tblAcrlRules);
    rules.Open();
    int repaired = 0;
    {
        FilterCleared all(rules);
        // Filtering is switched on while the filter text is still the empty one set by the guard;
        // the guard puts the caller's text back afterwards.
        rules.SetFiltered(true);
        // Posting a rule may move it in key order (its sort key is computed again), so each repair starts
        // the walk afresh; a repaired rule no longer matches.
        for (bool found = true; found;) {
            found = false;
            for (rules.First(); !rules.Eof(); rules.Next())
                if (Str(rules, "POLWorkedType") == kHoursWorked && Str(rules, "RULEScriptFile").empty()) {
                    found = true;
                    break;
                }
            if (!found) break;
            rules.Edit();
            rules.FieldByName("RULEScriptFile")->SetAsString("Interval");
            rules.Post();
            ++repaired;
            // Each repaired rule also counts as a warning, so an otherwise clean setup with, say,
            // two repaired rules ends as Warnings and logs "for 2 Rules .".
            ++warnings_;
        }
    }
    if (repaired > 0) {
        Log('W', 50016, " The system update Hours Worked Rules Type,");
        Log('W', 50016, " from empty data to <Interval> for " + std::to_string(repaired) + " Rules .");
    }
    Log('I', kEnd, "* End Correct Data ...");
}

SettingsVerdict AcrlSettingsChecker::Verdict() {
    // When the policy setup is incomplete, the verdict returns before the recalculation commands
    // are changed and the counts are left as they are.
    if (!lib_->CheckPolicySetup()) {
        lib_->SetSettingsReady(0);
        return SettingsVerdict::Incomplete;
    }
    // Warnings never block.
    const bool ready = errors_ == 0;
    host_.EnableRecalculate(ready);
    lib_->SetSettingsReady(ready ? 1 : 0);
    if (!ready) return SettingsVerdict::Errors;
    return warnings_ > 0 ? SettingsVerdict::Warnings : SettingsVerdict::Clean;
}

}  // namespace accruals
