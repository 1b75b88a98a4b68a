// TfrmPaidPaycode ("Paid PayCode"): the pay code under which a pay code's non-used hours are paid and the
// most hours paid (the extension row of type 5, at most one), chosen among all pay codes, the edited one
// included. OK replaces the stored row; a maximum of 0 stores none.
//
// The main window opens it while a pay-code node of its policy tree is selected, passing the node's text
// (the pay code) and its parent's (the policy).
#pragma once

#include "accruals/extdialogs/PayCodeListDialog.h"

namespace accruals {

class TfrmPaidPaycode : public PayCodeListDialog {
    Q_OBJECT
public:
    TfrmPaidPaycode(TAccrualDataModule& dataModule, AccrualFrame& frame, const std::string& policy,
                    const std::string& payCode, QWidget* owner = nullptr);

    void btnAddClick();     // ">"
    void btnRemoveClick();  // "<"
    void btnOKClick();

    ui::ListBox* lbPaycodesToPay = nullptr;
    QLineEdit* Edit1 = nullptr;  // "Max value "
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;

protected:
    void FormShow() override;
};

}  // namespace accruals
