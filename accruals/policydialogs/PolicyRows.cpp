/*
 * Looks up and writes policy rows. It finds name clashes by the truncated extension name, fills a
 * policy's pay-code row with defaults, writes a new policy and its pay codes in one transaction,
 * and lists the choosable policies. Lookups go through a cursor of their own, so the module's
 * component keeps its position. Each post goes through PostOrCancel, so a failing post leaves no
 * row pending.
 */
#include "accruals/policydialogs/PolicyRows.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "accruals/engine/BtrTblFn.h"
#include "accruals/policydialogs/AcrlTransaction.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {
namespace {

// The policy name as an extension row keeps it: its first 15 characters, trailing blanks dropped as the
// blank-filled field drops them.
std::string ExtensionName(const std::string& name) {
    return rtl::TrimRight(rtl::Copy(name, 1, static_cast<int>(kNewFeaturesPolicyWidth)));
}

// Posts the table's pending row; a failing post is cancelled so that no half-filled row stays pending.
void PostOrCancel(db::TtbTable& table) {
    try {
        table.Post();
    } catch (...) {
        // Cancels only while the row is still being inserted or edited. The rethrow lets an
        // enclosing transaction roll back.
        if (table.State() != db::TDataSetState::dsBrowse) table.Cancel();
        throw;
    }
}

}  // namespace

// An empty name also counts as having no policy.
bool IsNoPolicy(const std::string& policy) { return policy.empty() || policy == kNoPolicy; }

// Any shown type other than the two known ones maps to an empty stored type.
std::string StoredPolicyType(const std::string& shown) {
    if (shown == kShownHoursWorked) return "HoursWorked";
    if (shown == kShownAdvancedCalc) return "AdvancedCalc";
    return "";
}

std::string ClashingPolicy(TAccrualDataModule& dm, const std::string& name) {
    const auto own = OwnCursor(dm.tblAcrlPol);
    db::TtbTable& policies = *own;
    const std::string prefix = ExtensionName(name);
    // The rows whose names begin with the prefix follow one another in key order from the nearest key.
    policies.FindNearest({prefix});
    for (; !policies.Eof(); policies.Next()) {
        const std::string existing = policies.FieldByName("POLPolicyName")->AsString();
        // An exact match clashes even when the name is longer than the extension width.
        if (existing == name) return existing;
        // Once a name no longer starts with the prefix, no later key in order can, so the walk
        // stops.
        if (rtl::Copy(existing, 1, static_cast<int>(prefix.size())) != prefix) break;
        // Two names clash when their first 15 characters agree, so "Vacation Policy A" and
        // "Vacation Policy B" both become "Vacation Policy".
        if (ExtensionName(existing) == prefix) return existing;
    }
    return "";
}

void AppendAccruedPayCode(db::TtbTable& payCodes, const std::string& policy, const std::string& payCode) {
    payCodes.Open();
    payCodes.Insert();
    payCodes.FieldByName("POLPolicyName")->SetAsString(policy);
    payCodes.FieldByName("PAYPayCode")->SetAsString(payCode);
    payCodes.FieldByName("PAYAllowNegative")->SetAsBoolean(false);
    payCodes.FieldByName("PAYMaxNegative")->SetAsInteger(0);
    payCodes.FieldByName("PAYForfeitBonus")->SetAsBoolean(false);
    payCodes.FieldByName("PAYAwardStrategy")->SetAsString("END");
    payCodes.FieldByName("PAYRequirements")->SetAsString("MINHOURS");
    payCodes.FieldByName("PAYStartingDateType")->SetAsString("HIREDATE");
    PostOrCancel(payCodes);
}

void WriteNewPolicy(TAccrualDataModule& dm, const std::string& name, const std::string& storedType,
                    const std::vector<std::string>& payCodes, bool& policyPosted) {
    // Starts false, so a raise before the policy row posts reports false. After the post it stays
    // true even if a pay-code row then raises.
    policyPosted = false;
    db::TtbTable& policies = dm.tblAcrlPol;
    policies.Open();
    // The transaction's rollback cancels and refreshes only active tables, so both tables are
    // opened before it starts.
    dm.tblAcrlPayCode.Open();
    AcrlTransaction transaction(dm);
    policies.Insert();
    policies.FieldByName("POLPolicyName")->SetAsString(name);
    policies.FieldByName("POLWorkedType")->SetAsString(storedType);
    policies.FieldByName("POLEffectiveDate")->SetAsDateTime(rtl::Date());
    policies.FieldByName("POLTerminationDate")->SetAsDateTime(rtl::Date());
    policies.FieldByName("POLAwardInUnits")->SetAsString("PARTIAL HOURS");
    // Clears all five duplicate pay-code fields, POLDupePayCode1 to POLDupePayCode5.
    for (int n = 1; n <= 5; ++n) policies.FieldByName("POLDupePayCode" + std::to_string(n))->SetAsString("");
    PostOrCancel(policies);
    policyPosted = true;
    for (const std::string& payCode : payCodes) AppendAccruedPayCode(dm.tblAcrlPayCode, name, payCode);
    // A raise from any row skips this line, and the transaction's destructor then rolls back the
    // policy row together with its pay codes.
    transaction.Commit();
}

std::vector<std::string> PolicyChoices(TAccrualDataModule& dm) {
    std::vector<std::string> list;
    GetFieldValues(*OwnCursor(dm.tblAcrlPol), list, "POLPolicyName");
    // "NO POLICY" always comes last, after the stored names.
    list.push_back(kNoPolicy);
    return list;
}

}  // namespace accruals
