// The policy page's destructive and copying work on the accrual tables, without widgets: deleting an
// applied pay code, a pay code, a whole policy or one rule with the rows that hang on them, and copying a
// pay code with its rules and applied pay codes to another policy.
//
// Rows are found by key or by key range on the tables' first index, never by a filter text built from a
// name, so that a name holding quotes or filter syntax deletes its own rows and nothing else; the
// library's deletes quote every value they put into a filter. Filters and ranges the page relies on
// (the rule filter of the selected pay code) come back afterwards. Per-row failures show their message
// box and the work goes on with the next row, as the window does.
#pragma once

#include <string>
#include <vector>

namespace accruals {

class AcrlLib;
class AcrlLibHost;
class TAccrualDataModule;

// One rule's values as a copy carries them: every field but the policy and pay code (the rule's type and
// hours worked too, without which a copied hours-worked rule would award nothing).
struct RuleCopy {
    std::string workedType;
    double hoursWorked = 0;
    int calcInterval = 0;
    double fromTime = 0;
    std::string fromInterval, awardInterval;
    double oneTimeBonus = 0, hoursAwarded = 0, awardEvery = 0, maxCarryOver = 0, hoursToQualify = 0, maxBalance = 0;
    std::string scriptFile, awardRule;
    double date = 0;
    std::string fromDate;
    bool computed = false;
    std::string repeat;
};

class AcrlPolicyRows {
public:
    // Refers to all three for its life; the host's log takes the deletion entries (I 40000).
    AcrlPolicyRows(TAccrualDataModule& dm, AcrlLib& lib, AcrlLibHost& host) : dm_(dm), lib_(lib), host_(host) {}

    // Deletes the applied pay code by its key; false when there is no such row.
    bool DeleteAppliedPayCode(const std::string& policy, const std::string& payCode, const std::string& applied);

    // The pay code's rules, rule repeats, award rows and extension rows of types 1 to 5. The placeholder
    // "<NONE SELECTED>" names no pay code: nothing is deleted.
    void DeletePayCodeRules(const std::string& policy, const std::string& payCode);
    // The ACCRUAL_PAYCODES row and the listed applied rows, each by key; a missing row shows its messages.
    void DeletePayCodeRows(const std::string& policy, const std::string& payCode,
                           const std::vector<std::string>& appliedPayCodes);

    // True when an employee is assigned to the policy (ACCRUAL_EMP_POLICY).
    bool PolicyHasEmployees(const std::string& policy);
    // Deletes the policy with its rule repeats, award rows, extension rows, applied pay codes, rules, pay
    // codes and its own row, logging each row; raises nothing when the policy has no rows. The caller has
    // checked PolicyHasEmployees.
    void DeletePolicy(const std::string& policy);

    // Deletes a rule's repeat and award rows by its identifier, then every extension row of the pay code
    // of types 1 to 4 (not only those of that rule).
    void DeleteRuleRows(const std::string& policy, const std::string& payCode, const std::string& ruleIdentifier);

    bool PayCodeExists(const std::string& policy, const std::string& payCode);
    // Appends a copy of the pay code's ACCRUAL_PAYCODES row, its rules and its applied pay codes under the
    // target policy; rule repeats, award rows and extension rows are not copied.
    void CopyPayCode(const std::string& source, const std::string& target, const std::string& payCode);
    void CopyRulesToPolicy(const std::string& source, const std::string& target, const std::string& payCode);
    void CopyAppliedPayCodesToPolicy(const std::string& source, const std::string& target, const std::string& payCode);

private:
    void Log(const std::string& text);

    TAccrualDataModule& dm_;
    AcrlLib& lib_;
    AcrlLibHost& host_;
};

}  // namespace accruals
