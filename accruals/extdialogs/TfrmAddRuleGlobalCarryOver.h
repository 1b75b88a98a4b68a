// TfrmAddRuleGlobalCarryOver ("Add Rule Global Carry Over"): adds a rule's global carry-over row.
#pragma once

#include "accruals/extdialogs/CarryOverRuleDialog.h"

namespace accruals {

class TfrmAddRuleGlobalCarryOver : public CarryOverRuleDialog {
    Q_OBJECT
public:
    explicit TfrmAddRuleGlobalCarryOver(FeatureListWindow& window);
    void btnSaveClick() override;

protected:
    void FormCreate() override;
};

}  // namespace accruals
