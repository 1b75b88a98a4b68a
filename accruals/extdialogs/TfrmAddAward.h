// TfrmAddAward ("Add Award"): adds an entry to the award table of the award window's rule. Save checks the
// fields and that a date entry keeps the rule's reference date, then inserts the entry.
#pragma once

#include <string>

#include "accruals/extdialogs/AwardEntryDialog.h"

namespace db {
class TtbTable;
}

namespace accruals {

// The rule identifier of the rules table's current row: "AdvancedCalc" rules the from-time as a whole
// number, a blank and the from-interval; "HoursWorked" rules the hours worked and " Hours"; else empty.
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
