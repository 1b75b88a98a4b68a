// TfrmEditRuleGlobalCarryOver ("Edit Rule Global Carry Over"): edits the list's current global carry-over row.
#pragma once

#include "accruals/extdialogs/CarryOverRuleDialog.h"

namespace accruals {

class TfrmEditRuleGlobalCarryOver : public CarryOverRuleDialog {
    Q_OBJECT
public:
    explicit TfrmEditRuleGlobalCarryOver(FeatureListWindow& window);
    void btnSaveClick() override;

protected:
    void FormShow() override;
};

}  // namespace accruals
