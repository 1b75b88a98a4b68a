// A rule's identifier, the user date of the rule dialogs, and the moves of the rows that refer to a rule by
// its identifier (extension rows, repeat row, award rows) when an edit changes it.
#pragma once

#include <optional>
#include <string>

#include "accruals/engine/AcrlRuleIdentifier.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TtbTable;
}

namespace accruals {

class TAccrualDataModule;

// The user date of a text typed under the mask "MM/DD": that month and day of 1999; nothing for an empty
// text or a day 1999 lacks (29 February).
std::optional<rtl::TDateTime> UserDateOf(const std::string& monthDay);

// Every ACCRUAL_NEW_FEATURES row of the policy (cut to the table's 15 characters) and pay code whose
// NEWStrFeature1 or NEWStrFeature4 is not empty and equals `oldIdentifier` gets `newIdentifier` in that field,
// each field posted on its own. The component's filter comes back afterwards.
void RenameNewFeatureReferences(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode,
                                const std::string& oldIdentifier, const std::string& newIdentifier);
// The ACCRUAL_RULE_REP row of the policy, pay code and old identifier gets the new one.
void RenameRuleRepeat(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode,
                      const std::string& oldIdentifier, const std::string& newIdentifier);
// Every ACCRUAL_AWARD_HOURS row of the policy, pay code and old identifier gets the new one; the award
// component's filter text is empty afterwards.
void RenameAwardEntries(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode,
                        const std::string& oldIdentifier, const std::string& newIdentifier);

}  // namespace accruals
