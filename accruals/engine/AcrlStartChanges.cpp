/*
 * Decides whether a row about to be posted moves a pay code's start, and deletes the
 * ACCRUAL_PREVIOUS rows of the employees concerned. MovesStart reads the stored copy through the
 * cursor OwnCursor returns for the given index and compares it with the posting row's values.
 */
#include "accruals/engine/AcrlStartChanges.h"

#include <memory>

#include "accruals/engine/AcrlLibSupport.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "platform/db/TField.h"

namespace accruals {

using namespace detail;

bool MovesStart(const db::TtbTable& posting, const StartFields& fields) {
    // Any state other than edit, such as insert, counts as a move.
    if (posting.State() != db::TDataSetState::dsEdit) return true;
    const auto stored = OwnCursor(posting, fields.index);
    std::vector<db::Variant> key;
    for (const char* field : fields.keys) key.emplace_back(posting.FieldByName(field)->AsString());
    // If no stored row has the key, the row counts as a move. Start fields are compared as
    // strings.
    if (!stored->FindKey(key)) return true;
    for (const char* field : fields.starts)
        if (stored->FieldByName(field)->AsString() != posting.FieldByName(field)->AsString()) return true;
    return false;
}

void ForgetLastCalculation(const db::TtbTable& like, const std::string& empNo) {
    const auto previous = OwnCursor(like, "ACCRUAL_PREVIOUS", " 0 - EmpNo");
    // If the employee has no row, nothing is deleted.
    if (previous->FindKey({empNo})) previous->Delete();
}

void ForgetLastCalculationsOfPolicy(const db::TtbTable& like, const std::string& policy) {
    const auto assigned = OwnCursor(like, "ACCRUAL_EMP_POLICY", " 0 - EmpNo");
    const auto previous = OwnCursor(like, "ACCRUAL_PREVIOUS", " 0 - EmpNo");
    FilterOn(*assigned, "POLPolicyName = " + Q(policy));
    // The loop starts wherever FilterOn leaves the cursor; it calls no First of its own.
    for (; !assigned->Eof(); assigned->Next())
        if (previous->FindKey({Str(*assigned, "EmpNo")})) previous->Delete();
}

}  // namespace accruals
