// TfrmRuleGlobalCarryOver ("Rule Global Carry Over information"): the global carry-over of each rule of a
// pay code (extension rows of type 2), with TfrmAddRuleGlobalCarryOver and TfrmEditRuleGlobalCarryOver.
// The main window opens it while the pay code's global carry-over is "For Each Rule", with the rules table
// on the pay code's rules; the window keeps no state of its own.
#pragma once

#include "accruals/extdialogs/FeatureListWindow.h"

namespace accruals {

class TfrmRuleGlobalCarryOver : public FeatureListWindow {
    Q_OBJECT
public:
    TfrmRuleGlobalCarryOver(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner = nullptr);

protected:
    void ShowAddDialog() override;
    void ShowEditDialog() override;
};

}  // namespace accruals
