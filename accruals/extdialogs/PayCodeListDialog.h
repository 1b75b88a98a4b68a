// What the deduct and paid pay-code dialogs share: the policy and pay code of the selected node of the
// main window's policy tree (the node's text is the pay code, its parent's the policy) shown read-only,
// the list of available pay codes beside the chosen ones, and moving codes between the two lists.
#pragma once

#include <string>

#include "accruals/engine/AcrlLib.h"
#include "accruals/extdialogs/ExtDialogHost.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ListBox;
}

namespace accruals {

class PayCodeListDialog : public ui::TForm {
    Q_OBJECT
public:
    const std::string& Policy() const { return policy_; }
    const std::string& PayCode() const { return payCode_; }

    QLineEdit* edtPolicy = nullptr;   // "Curent Policy "
    QLineEdit* edtPayCode = nullptr;  // "Curent Pay Code"
    ui::ListBox* lbRemainingPayCodes = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    PayCodeListDialog(TAccrualDataModule& dataModule, AccrualFrame& frame, const std::string& policy,
                      const std::string& payCode, QWidget* owner);

    // Moves the selected items of `from` to the end of `to`; false (after the message) when none is selected.
    static bool MoveSelected(ui::ListBox& from, ui::ListBox& to);
    // Takes each item of `chosen` out of the available list.
    void RemoveChosen(const ui::ListBox& chosen);

    TAccrualDataModule& dm_;
    ExtDialogHost host_;
    AcrlLib lib_;
    std::string policy_;
    std::string payCode_;
};

}  // namespace accruals
