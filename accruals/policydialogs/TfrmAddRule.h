// TfrmAddRule ("Add Rule"): a new rule of the selected pay code. A row is inserted into the data module's
// rules component when the dialog opens and lives until Save posts it or the dialog closes without it
// (Cancel or the close box discard it). Save checks the values, writes the policy, pay code and type, and
// shows the Rule Frequency dialog first for a rule that repeats by "Time".
//
// The caller creates it, shows the layout of the policy's type (RuleFieldsPanel::ShowLayout), shows it
// modally, moves the rules to their first row and re-reads them, and frees it.
#pragma once

#include <string>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace accruals {

class RuleFieldsPanel;

class TfrmAddRule : public ui::TForm {
    Q_OBJECT
public:
    TfrmAddRule(const PolicyDialogServices& services, RuleDialogHooks hooks, QWidget* owner = nullptr);

    void btnSaveClick();
    // The repeat list after a change of From Time, From Interval or Repeat, and after a choice of award rule.
    void UpdateRepeatList();
    void AwardRuleChosen();

    RuleFieldsPanel* pnlRule = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShow() override;
    void FormClose(ui::TCloseAction& action) override;

private:
    void UpdateRulePanel();
    // The checks of Save; each failing one shows its message. False when one failed.
    bool CheckValues(bool recordWritten);
    void TimeEmployedHoursAwardedDblClick();

    PolicyDialogServices services_;
    RuleDialogHooks hooks_;
};

}  // namespace accruals
