// TdlgAddPolicyPaycode ("Add Policies and PayCodes"): a new policy with its type and its accrued pay codes,
// chosen among the non-worked pay codes. OK writes the policy row and its pay-code rows in one transaction.
// Opened from the policy tree; the caller reloads the tree afterwards.
#pragma once

#include <string>
#include <vector>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class ListBox;
}  // namespace ui

namespace accruals {

class TdlgAddPolicyPaycode : public ui::TForm {
    Q_OBJECT
public:
    explicit TdlgAddPolicyPaycode(const PolicyDialogServices& services, QWidget* owner = nullptr);

    void UpdateListBoxes();
    void btnAddClick();
    void btnAddAllClick();
    void btnRemoveClick();
    void btnRemoveAllClick();
    void cmbPolicyTypeChange();
    void btnOKClick();

    QLineEdit* edtPolicyName = nullptr;     // "Policy Name"
    ui::ComboBox* cmbPolicyType = nullptr;  // "Policy Type"
    ui::ListBox* lbAvailable = nullptr;     // "Available PayCodes"
    ui::ListBox* lbAccrued = nullptr;       // "Accrued Paycodes"
    QPushButton* btnAdd = nullptr;          // ">"
    QPushButton* btnAddAll = nullptr;       // ">>"
    QPushButton* btnRemove = nullptr;       // "<"
    QPushButton* btnRemoveAll = nullptr;    // "<<"
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void FormShow() override;

private:
    PolicyDialogServices services_;
};

}  // namespace accruals
