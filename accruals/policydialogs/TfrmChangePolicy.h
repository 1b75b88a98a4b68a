// TfrmChangePolicy ("Change Employee Policy"): changes the policy of the current employee of the working set.
// An employee without policy gets the new one and zero balances; an employee with one (or choosing the same
// again) gives up, after a question per pay code, the balances the new policy lacks, and going to
// "NO POLICY" also the previous-calculation row and the whole history; that change runs in one transaction.
// Opened from the employee page; the caller shows "Unexpected error in CHANGE POLICY Module." for an
// exception that leaves it.
#pragma once

#include <string>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
}

namespace accruals {

class TfrmChangePolicy : public ui::TForm {
    Q_OBJECT
public:
    TfrmChangePolicy(const PolicyDialogServices& services, AddMissingBalancesFn addMissingBalances,
                     QWidget* owner = nullptr);

    void cmbPolicyChange();
    void btnOKClick();

    QLineEdit* edtLastName = nullptr;       // "Last Name", read-only
    QLineEdit* edtFirstName = nullptr;      // "First Name", read-only
    QLabel* lblCurrentPolicy = nullptr;     // "Current Policy"
    QLineEdit* edtCurrentPolicy = nullptr;  // read-only
    ui::ComboBox* cmbPolicy = nullptr;      // "New Policy"
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormActivate() override;

private:
    void AddFirstPolicy(const std::string& newPolicy);
    void ReplacePolicy(const std::string& empNo, const std::string& oldPolicy, const std::string& newPolicy);

    PolicyDialogServices services_;
    AddMissingBalancesFn addMissingBalances_;
};

}  // namespace accruals
