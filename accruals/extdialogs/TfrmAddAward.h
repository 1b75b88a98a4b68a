// TfrmAddAward ("Add Award"): adds an entry to the award table of the award window's rule. Save checks the
// fields and that a date entry keeps the rule's reference date, then inserts the entry.
#pragma once

#include <string>

#include "accruals/extdialogs/AwardEntryDialog.h"

namespace db {
class TtbTable;
}

namespace accruals {

// The rule identifier of the rules table's current row under its own POLWorkedType.
std::string CurrentRuleIdentifier(const db::TtbTable& rules);

class TfrmAddAward : public AwardEntryDialog {
    Q_OBJECT
public:
    explicit TfrmAddAward(TfrmAcrlAward& window);

    void btnSaveClick() override;

protected:
    void FormShow() override;
};

}  // namespace accruals
