// The writes of the change-policy and global-assign dialogs on the current employee of the working set
// (the data module's tblEmpMaster) and the tables linked to it, apart from the widgets and the questions.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "accruals/policydialogs/PolicyDialogServices.h"

namespace accruals {

class TAccrualDataModule;
class AcrlLib;
class AcrlLibHost;

// POLPolicyName of the current employee's ACCRUAL_EMP_POLICY row; empty without a row.
std::string StoredEmployeePolicy(TAccrualDataModule& dm);

// Gives the current employee's ACCRUAL_EMP_POLICY row (inserted when the employee has none) the policy and
// posts it; a failing post is cancelled and raises. A new row or another policy makes the data module forget
// the employee's last calculation as the row is posted (AcrlStartChanges.h), so that the next run walks every
// pay code of the policy from its start.
void SetEmployeePolicyRow(TAccrualDataModule& dm, const std::string& policy);

// The distinct pay codes of the current employee's balance rows, ascending, whatever the balance filter
// shows (the filter comes back afterwards).
std::vector<std::string> EmployeeBalancePayCodes(TAccrualDataModule& dm);

// Whether the policy holds the pay code (ACCRUAL_PAYCODES by its index 0, read through a cursor of its own:
// whatever filter or position another window left on the data module's component).
bool PolicyHasPayCode(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode);

// The box of a failed first assignment of a policy: "There was an unexpected error performing the policy add."
// and, on a line of its own, the error's text (an engine error's "Btrieve Status %d - %s"); for a commit whose
// outcome the database server could not tell, also that the employee's policy may have been set.
std::string PolicyAddFailureText(const std::string& empNo, const std::exception* error);

// The first policy of the current employee, who has none (the change dialog and the global assignment): the
// policy row (SetEmployeePolicyRow), then the zero balances of the policy. "accrual policy set" (I 38000) is
// logged only once the row is stored; a refused row leaves the balances alone. Each failure is handed to
// `failed` with the text of its box (PolicyAddFailureText). Returns whether the policy row was stored.
bool AddFirstPolicy(TAccrualDataModule& dm, AcrlLibHost& host, const AddMissingBalancesFn& addMissingBalances,
                    const std::string& policy, const std::function<void(const std::string& box)>& failed);

// The end of a global assignment that left employees without the policy: "1 employee was not assigned." or
// "<count> employees were not assigned.".
std::string NotAssignedText(int count);

// HISTComments of the row that records a balance given up with a change to `newPolicy`: a hand edit that sets
// the balance to 0 ("*."), so that the engines count it as one.
std::string RemovedBalanceComment(const std::string& newPolicy);

// The change of an employee who has a policy, in one transaction: the balance rows of `deletions` are
// deleted, each with a history row on the day of the change from its balance to 0 (RemovedBalanceComment);
// the previous-calculation row and the whole history too when the employee goes from a policy to
// "NO POLICY"; the policy row gets `newPolicy` (another policy forgets the last calculation, as
// SetEmployeePolicyRow says). Any failure rolls every
// table back and raises. The pay codes of `deletions` without a balance row are returned (nothing to delete;
// the caller reports them).
std::vector<std::string> ReplaceEmployeePolicy(TAccrualDataModule& dm, AcrlLib& lib, const std::string& oldPolicy,
                                               const std::string& newPolicy, const std::vector<std::string>& deletions);

// Deletes every balance row of the current employee, whatever the balance filter shows.
void DeleteEmployeeBalances(TAccrualDataModule& dm);

// The global assignment of an employee who has a policy, in one transaction: the policy row gets `policy`
// and every balance row of the employee is deleted (also when the policy does not change); another policy
// forgets the last calculation, as SetEmployeePolicyRow says.
void ReassignEmployeePolicy(TAccrualDataModule& dm, const std::string& policy);

}  // namespace accruals
