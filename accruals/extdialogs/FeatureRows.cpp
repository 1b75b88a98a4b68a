/*
 * Provides helpers for extension rows. They append a row keyed by policy, pay code and entry type,
 * run work inside one database transaction, and convert the dialogs' numbers.
 */
#include "accruals/extdialogs/FeatureRows.h"

#include "accruals/engine/AcrlLib.h"
#include "platform/db/TField.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"

namespace accruals {

// A policy longer than the column is cut to kNewFeaturesPolicyWidth characters; a shorter one is
// kept whole.
std::string FeaturePolicyName(const std::string& policy) { return policy.substr(0, kNewFeaturesPolicyWidth); }

void AppendFeatureRow(db::TtbTable& features, const std::string& policy, const std::string& payCode, int entryType) {
    if (!features.Active()) features.Open();
    // The row stays in insert; the caller fills the rest and posts.
    features.Append();
    features.FieldByName("POLPolicyName")->SetAsString(FeaturePolicyName(policy));
    features.FieldByName("POLPayCode")->SetAsString(payCode);
    features.FieldByName("NEWTypeOfEntry")->SetAsInteger(entryType);
}

void InFeatureTransaction(db::TtbTable& features, const std::function<void()>& work) {
    if (!features.Active()) features.Open();
    db::TtbDatabase& database = *features.Database();
    // Inside an outer transaction, the work runs directly, and commit or rollback is left to the
    // transaction's owner.
    if (database.InTransaction()) return work();
    database.StartTransaction();
    try {
        work();
        database.Commit();
    } catch (...) {
        // An unposted row is cancelled and the rows are re-read, so the table shows the stored
        // state before the error is rethrown.
        if (features.State() == db::TDataSetState::dsInsert || features.State() == db::TDataSetState::dsEdit)
            features.Cancel();
        // A failed commit has ended the transaction already: its own error is the one to report.
        if (database.InTransaction()) database.Rollback();
        features.Refresh();
        throw;
    }
}

double FeatureNumber(const std::string& text) { return rtl::StrToFloat(text); }

}  // namespace accruals
