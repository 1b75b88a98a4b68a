// TfrmRuleRepeat ("Rule Frequency"): how many times (1 to 100) the current rule of the rules component (a
// pending new row counts) repeats, kept in ACCRUAL_RULE_REP under the main window's policy and pay code and the
// rule's identifier. Opened by the add-rule dialog's Save and by the rule panel for a rule that repeats by
// "Time".
#pragma once

#include <string>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class SpinEdit;
}

namespace accruals {

class TfrmRuleRepeat : public ui::TForm {
    Q_OBJECT
public:
    explicit TfrmRuleRepeat(const PolicyDialogServices& services, QWidget* owner = nullptr);

    void btnSaveClick();

    QLineEdit* edtInterval = nullptr;   // "Interval", read-only: the rule's identifier
    ui::SpinEdit* spnRepeat = nullptr;  // between "Repeat " and "Times"
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    // Positions the repeat component on the rule's row; false when there is none.
    bool FindRepeat();

    PolicyDialogServices services_;
    std::string policy_, payCode_, interval_;
};

}  // namespace accruals
