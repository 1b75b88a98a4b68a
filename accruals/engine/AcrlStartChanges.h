// A change of where a pay code's walk starts, stored through the data module: the employee's effective date
// or policy (ACCRUAL_EMP_POLICY: EMPJobDate, POLPolicyName; a new assignment), a policy's effective date
// (ACCRUAL_POLICY.POLEffectiveDate) or a pay code's starting date (ACCRUAL_PAYCODES: PAYStartingDateType,
// PAYUserStartDate). Before such a row is stored the last calculation (ACCRUAL_PREVIOUS) of every employee it
// moves is deleted, so that the next run of every engine walks the employee's pay codes from their start, as a
// run from before all data does: the time-employed engine resumes a walk only from the last calculation's
// rows, which a walk from the old start wrote. Should the deletion fail, the row is not stored either.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TtbTable.h"

namespace accruals {

// The fields of a row that hold a start, and the index whose leading fields (`keys`) find the row stored.
struct StartFields {
    const char* index;
    std::vector<const char*> keys;
    std::vector<const char*> starts;
};

inline const StartFields kEmployeeStart{" 0 - EmpNo", {"EmpNo"}, {"EMPJobDate", "POLPolicyName"}};
inline const StartFields kPolicyStart{" 0 - POLPolicyName", {"POLPolicyName"}, {"POLEffectiveDate"}};
inline const StartFields kPayCodeStart{
    " 0 - POLPolicyName+PAYPaycode", {"POLPolicyName", "PAYPaycode"}, {"PAYStartingDateType", "PAYUserStartDate"}};

// Whether the row `posting` is about to store (in edit or insert state) moves a start: a new row does, an
// edited one when a start field differs from the row stored under its key (or none is stored there).
bool MovesStart(const db::TtbTable& posting, const StartFields& fields);

// Deletes the ACCRUAL_PREVIOUS row of the employee, or of every employee assigned to the policy, in the
// database of `like`.
void ForgetLastCalculation(const db::TtbTable& like, const std::string& empNo);
void ForgetLastCalculationsOfPolicy(const db::TtbTable& like, const std::string& policy);

}  // namespace accruals
