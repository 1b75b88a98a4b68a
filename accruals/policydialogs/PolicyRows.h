// The rows the policy and pay-code dialogs write, and the checks before them, apart from the widgets.
#pragma once

#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace accruals {

class TAccrualDataModule;

// The policy name of an employee without policy; an empty name means the same.
inline constexpr const char* kNoPolicy = "NO POLICY";
bool IsNoPolicy(const std::string& policy);

// The new-policy dialog's policy types: the text shown and the POLWorkedType stored.
inline constexpr const char* kShownHoursWorked = "Hours Worked";
inline constexpr const char* kShownAdvancedCalc = "Advanced Calc";
// "HoursWorked" or "AdvancedCalc" for a shown type; empty for any other text.
std::string StoredPolicyType(const std::string& shown);

// The new-policy dialog's longest name (the name field's limit).
inline constexpr int kPolicyNameLength = 19;

// The name of an existing policy that a new policy named `name` may not stand beside: its own name, or one
// whose first 15 characters (the width ACCRUAL_NEW_FEATURES keeps) equal the new name's, since the two would
// share and, on delete, remove each other's extension rows. Empty when there is none. Positions the
// data module's policy component.
std::string ClashingPolicy(TAccrualDataModule& dm, const std::string& name);

// Inserts and posts an accrued pay-code row with the defaults of a new pay code into `payCodes`
// (ACCRUAL_PAYCODES); a failing post is cancelled and raises.
void AppendAccruedPayCode(db::TtbTable& payCodes, const std::string& policy, const std::string& payCode);

// The policy row of a new policy with its defaults and, in list order, its accrued pay-code rows, in one
// transaction: a failing row leaves none of them. Raises the data layer's error; `policyPosted` tells the
// caller whether the policy row itself was posted before the failure.
void WriteNewPolicy(TAccrualDataModule& dm, const std::string& name, const std::string& storedType,
                    const std::vector<std::string>& payCodes, bool& policyPosted);

// The policy lists of the change and global-assign dialogs: the distinct policy names in ascending order,
// then "NO POLICY".
std::vector<std::string> PolicyChoices(TAccrualDataModule& dm);

}  // namespace accruals
