// Writing extension rows of ACCRUAL_NEW_FEATURES from the dialogs: the key fields every new row carries.
// The table keeps policy names in 15 characters, and the library cuts them so for every read, filter and
// delete; rows written here carry the same cut name, so that a longer policy name finds them again.
#pragma once

#include <functional>
#include <string>

namespace db {
class TtbTable;
}

namespace accruals {

// The policy name as the extension rows store it.
std::string FeaturePolicyName(const std::string& policy);

// Appends a row to the table and sets its policy (cut), pay code and entry type; the caller sets the
// entry's own fields and posts.
void AppendFeatureRow(db::TtbTable& features, const std::string& policy, const std::string& payCode, int entryType);

// Runs work (a delete and the rows that replace them) in one transaction of the table's database, so that
// a failure leaves the stored rows as they were; the error then leaves here.
void InFeatureTransaction(db::TtbTable& features, const std::function<void()>& work);

// Text to number for the values these dialogs store; raises the conversion error for anything else.
double FeatureNumber(const std::string& text);

}  // namespace accruals
