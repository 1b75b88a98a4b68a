// TfrmEditRule ("Edit Accrual Rules"): edits the current rule of the data module's rules component in place.
// Save posts only a row that holds changes and then moves the rows that refer to the rule from its old
// identifier to the new one (extension rows, repeat row, award rows), all in one transaction; Cancel
// discards the edits. The caller creates it, shows the layout of the policy's type, shows it modally,
// re-reads the rules and frees it.
#pragma once

#include <string>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace accruals {

class RuleFieldsPanel;

class TfrmEditRule : public ui::TForm {
    Q_OBJECT
public:
    TfrmEditRule(const PolicyDialogServices& services, RuleDialogHooks hooks, QWidget* owner = nullptr);

    void btnSaveClick();
    void AwardRuleChosen();

    // The moves of the references from the old identifier to the new one (the rule's policy and pay code).
    void RenameNewFeatureReferences(const std::string& oldIdentifier, const std::string& newIdentifier);
    void RenameRuleRepeat(const std::string& oldIdentifier, const std::string& newIdentifier);
    void RenameAwardEntries(const std::string& oldIdentifier, const std::string& newIdentifier);

    // The identifier the rule had when the dialog was created.
    const std::string& OldIdentifier() const { return oldIdentifier_; }

    RuleFieldsPanel* pnlRule = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(ui::TCloseAction& action) override;

private:
    void UpdateRulePanel();
    // The repeat list by the award rule: "Time" alone for "User Date", "Yes" and "No" otherwise.
    void RepeatListForAwardRule();
    std::string WorkedType() const;

    PolicyDialogServices services_;
    RuleDialogHooks hooks_;
    std::string workedType_;
    std::string oldIdentifier_;
    bool saved_ = false;
};

}  // namespace accruals
