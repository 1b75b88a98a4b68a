// TfrmDeductPaycode ("Add PayCode to Deduct"): the pay codes whose hours are deducted from a pay code's
// balance (extension rows of type 4, one per code), chosen among the non-worked pay codes other than the
// pay code itself. OK replaces the stored rows by the chosen list.
//
// The main window opens it while a pay-code node of its policy tree is selected, passing the node's text
// (the pay code) and its parent's (the policy).
#pragma once

#include "accruals/extdialogs/PayCodeListDialog.h"

namespace accruals {

class TfrmDeductPaycode : public PayCodeListDialog {
    Q_OBJECT
public:
    TfrmDeductPaycode(TAccrualDataModule& dataModule, AccrualFrame& frame, const std::string& policy,
                      const std::string& payCode, QWidget* owner = nullptr);

    void btnAddClick();        // ">"
    void btnAddAllClick();     // ">>"
    void btnRemoveClick();     // "<"
    void btnRemoveAllClick();  // "<<"
    void btnOKClick();

    ui::ListBox* lbPaycodesToDeduct = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnAddAll = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnRemoveAll = nullptr;

protected:
    void FormShow() override;

private:
    // Every non-worked pay code but the edited one, less those on the deduct side.
    void FillAvailable();
};

}  // namespace accruals
