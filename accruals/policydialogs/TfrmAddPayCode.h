// TfrmAddPayCode ("Add PayCode to Existing Policy"): adds accrued pay codes to the policy of the selected tree
// node, one row per pay code as it is added. Opened from the policy tree with a policy node selected; the
// caller reloads the tree afterwards.
#pragma once

#include <string>

#include "accruals/policydialogs/PolicyDialogServices.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ListBox;
}

namespace accruals {

class TfrmAddPayCode : public ui::TForm {
    Q_OBJECT
public:
    // policyNode: the text of the selected policy node.
    TfrmAddPayCode(const PolicyDialogServices& services, const std::string& policyNode, QWidget* owner = nullptr);

    void UpdateListBoxes();
    void btnAddClick();
    void btnAddAllClick();

    QLineEdit* edtPolicy = nullptr;      // "Add PayCodes to Policy: ", read-only
    ui::ListBox* lbAvailable = nullptr;  // "Available Paycodes"
    ui::ListBox* lbAdded = nullptr;      // "Added Paycodes"
    QPushButton* btnAdd = nullptr;       // ">"
    QPushButton* btnAddAll = nullptr;    // ">>"
    QPushButton* btnClose = nullptr;     // "Close"

protected:
    void FormActivate() override;

private:
    // Adds the pay codes one by one; the first failure ends the run.
    void AddPayCodes(const std::vector<std::string>& codes);

    PolicyDialogServices services_;
    std::string policyNode_;
    std::string policy_;
};

}  // namespace accruals
