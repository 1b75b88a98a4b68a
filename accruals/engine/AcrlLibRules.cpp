// Helpers over the rules table, the policy-setup check and the routines that touch no table.
#include <set>
#include <string>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "platform/rtl/Conversions.h"

namespace accruals {

using namespace detail;

namespace {

// Builds the filter for one policy's rules under one pay code; Q quotes each value and doubles any
// quote inside it, so a name containing a quote still yields a valid filter text.
std::string RulesFilter(const std::string& policy, const std::string& payCode) {
    return "POLPolicyName = " + Q(policy) + " AND " + "POLPayCode = " + Q(payCode);
}

}  // namespace

// Appends one display text per rule of the policy and pay code, in the table's order under the
// filter; items is not cleared first, and no matching row appends nothing. A rule whose
// POLWorkedType is "HoursWorked" shows its RULEHoursWorked value followed by " Hours". Any other
// rule shows RULEFromTime and RULEFromInterval separated by a space.
void AcrlLib::FillRuleIntervals(const std::string& policy, const std::string& payCode,
                                std::vector<std::string>& items) {
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    // Only the filter text is put back on return; FilterOn has switched filtering on, and it stays
    // on.
    FilterRestore restore(rules);
    FilterOn(rules, RulesFilter(policy, payCode));
    for (; !rules.Eof(); rules.Next()) {
        if (Str(rules, "POLWorkedType") != "HoursWorked")
            items.push_back(rtl::FloatToStr(rules.FieldByName("RULEFromTime")->AsFloat()) + " " +
                            Str(rules, "RULEFromInterval"));
        else
            items.push_back(rtl::FloatToStr(rules.FieldByName("RULEHoursWorked")->AsFloat()) + " Hours");
    }
}

// Counts by walking the filtered rows to Eof, so the result is 0 when the policy has no rule for
// the pay code.
int AcrlLib::CountRules(const std::string& policy, const std::string& payCode) {
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    FilterRestore restore(rules);
    FilterOn(rules, "POLPolicyName=" + Q(policy) + " AND " + "POLPayCode=" + Q(payCode));
    int count = 0;
    for (; !rules.Eof(); rules.Next()) ++count;
    return count;
}

// Compares the last row under whatever filter is already set (none is set here) with the given
// interval and from time, using exact floating-point equality. An empty table gives false. The
// cursor is left on the last row.
bool AcrlLib::IsLastRule(const std::string& interval, double fromTime) {
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    // Detaching bound controls keeps them from following the cursor's jump to the last row; they
    // are attached again before returning.
    rules.DisableControls();
    rules.Last();
    const bool last = !rules.IsEmpty() && rules.FieldByName("RULEFromTime")->AsFloat() == fromTime &&
                      Str(rules, "RULEFromInterval") == interval;
    rules.EnableControls();
    return last;
}

// Zero rules, or more than one, count as using intervals. Only a single rule whose RULEScriptFile
// is "No Interval" gives false. FilterOn leaves the cursor on that single row, which Str then
// reads.
bool AcrlLib::PayCodeUsesIntervals(const std::string& policy, const std::string& payCode) {
    if (CountRules(policy, payCode) != 1) return true;
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    FilterOn(rules, "POLPolicyName=" + Q(policy) + " AND " + "POLPayCode=" + Q(payCode));
    return Str(rules, "RULEScriptFile") != "No Interval";
}

// Removes every rule row that lacks a policy name or a pay code, with the filter text cleared so
// that all rows are seen.
void AcrlLib::DeleteIncompleteRules() {
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    FilterRestore restore(rules);
    FilterOn(rules, "");
    while (!rules.Eof()) {
        // Delete leaves the cursor on the following row, so Next runs only after a kept row;
        // advancing after a delete as well would skip the row behind each deleted one.
        if (Str(rules, "POLPolicyName").empty() || Str(rules, "POLPaycode").empty())
            rules.Delete();
        else
            rules.Next();
    }
}

// Scans both the policy's pay codes (PAYStartingDateType) and its rules (RULEFromDate), then codes
// the result as 0 for neither, 1 for hire date only, 2 for job/effective date only and 3 for both.
// For example, one pay code with "HIREDATE" and one rule with "Effective" gives 3.
int AcrlLib::GetPolicyReferenceDates(const std::string& policy) {
    bool hire = false, effective = false;
    {
        db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
        OpenIfClosed(payCodes);
        FilterRestore restore(payCodes);
        FilterOn(payCodes, "POLPolicyName=" + Q(policy));
        for (; !payCodes.Eof(); payCodes.Next()) {
            const std::string type = Str(payCodes, "PAYStartingDateType");
            hire = hire || type == "HIREDATE";
            effective = effective || type == "JOBDATE";
        }
    }
    {
        db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
        OpenIfClosed(rules);
        FilterRestore restore(rules);
        FilterOn(rules, "POLPolicyName=" + Q(policy));
        for (; !rules.Eof(); rules.Next()) {
            const std::string from = Str(rules, "RULEFromDate");
            hire = hire || from == "Hire";
            effective = effective || from == "Effective";
        }
    }
    return hire && effective ? 3 : hire ? 1 : effective ? 2 : 0;
}

// Empty codes are skipped; any repeat among the others gives false. Comparison is exact, with case
// and spaces significant. For example, "A", "", "A" fails at the second "A", because set::insert
// reports that it was already present.
bool AcrlLib::PayCodesDistinct(const std::string& code1, const std::string& code2, const std::string& code3,
                               const std::string& code4, const std::string& code5) {
    std::set<std::string> seen;
    for (const std::string* code : {&code1, &code2, &code3, &code4, &code5})
        if (!code->empty() && !seen.insert(*code).second) return false;
    return true;
}

// Returns the index-th field, counting from 1. A field counts only when a delimiter follows it.
// For "a,b,c" with ",", index 2 gives "b" (start 0, first comma at 1, start becomes 2, next comma
// at 3). Index 3 gives "" because no comma follows "c". An index of 0 or below, a text under two
// characters or an empty delimiter also gives "".
void AcrlLib::GetDelimitedField(const std::string& text, const std::string& delimiter, int index, std::string& field) {
    field.clear();
    if (index <= 0 || text.size() < 2 || delimiter.empty()) return;
    std::size_t start = 0;
    for (int n = 1;; ++n) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::string::npos) return;
        if (n == index) {
            field = text.substr(start, end - start);
            return;
        }
        start = end + delimiter.size();
    }
}

// Appends every PayCode from the row the cursor already stands on to Eof. First is not called, so
// a table that was already open and moved is only partly listed.
void AcrlLib::FillNonWorkedPayCodes(std::vector<std::string>& items) {
    db::TtbTable& payCodes = T(AcrlComponent::tblNonWorkedPayCode);
    OpenIfClosed(payCodes);
    for (; !payCodes.Eof(); payCodes.Next()) items.push_back(Str(payCodes, "PayCode"));
}

bool AcrlLib::CheckPolicySetup() {
    // Tests emptiness of the whole table, with filtering switched off, then puts the Filtered flag
    // and filter text back. The cursor is left on the first row.
    auto empty = [this](AcrlComponent component) {
        db::TtbTable& table = T(component);
        OpenIfClosed(table);
        const std::string previous = table.Filter();
        const bool filtered = table.Filtered();
        table.SetFiltered(false);
        table.First();
        const bool isEmpty = table.IsEmpty();
        table.SetFiltered(filtered);
        table.SetFilter(previous);
        return isEmpty;
    };
    std::string message;
    // Policies, then pay codes, then rules are checked in that order; only the first empty table
    // is reported.
    if (empty(AcrlComponent::tblAcrlPol))
        message = "There is no Poliy Defined.";
    else if (empty(AcrlComponent::tblAcrlPayCode))
        message = "There is no Pay Code Defined.";
    else if (empty(AcrlComponent::tblAcrlRules))
        message = "There is no Rule Defined.";
    else
        return true;
    // A missing setup disables recalculation and logs error 60000 of kind 'E' with the message,
    // then returns false.
    host_.EnableRecalculate(false);
    host_.AddLogEntry('E', 60000, message);
    return false;
}

}  // namespace accruals
