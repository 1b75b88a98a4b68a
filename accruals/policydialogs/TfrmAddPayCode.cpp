/*
 * Builds a dialog that adds accrued pay codes to one policy, taken from the text of the tree node
 * it was given. The shared pay code picker supplies the two lists and the buttons. Each add writes
 * rows through AppendAccruedPayCode, then both lists are reloaded from the data module. After a
 * reload, the available list is all pay codes minus those the policy already has, so a code that
 * was just added moves across.
 */
#include "accruals/policydialogs/TfrmAddPayCode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/DialogHelpers.h"
#include "accruals/policydialogs/PayCodeLists.h"
#include "accruals/policydialogs/PolicyRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals {

using namespace dialogs;

TfrmAddPayCode::TfrmAddPayCode(const PolicyDialogServices& services, const std::string& policyNode, QWidget* owner)
    : ui::TForm(owner), services_(services), policyNode_(policyNode) {
    SetClassName("TfrmAddPayCode");
    SetCaption("Add PayCode to Existing Policy");
    SetBorderStyle(ui::bsDialog);

    edtPolicy = new QLineEdit;
    edtPolicy->setReadOnly(true);
    const PayCodePicker picker = BuildPayCodePicker();
    lbAvailable = picker.available;
    lbAdded = picker.added;
    btnAdd = picker.add;
    btnAddAll = picker.addAll;
    btnClose = picker.close;
    BindModalResult(btnClose, ui::mrOk);
    SetCancelButton(btnClose);
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TfrmAddPayCode::btnAddClick);
    ui::Connect(btnAddAll, &QPushButton::clicked, this, &TfrmAddPayCode::btnAddAllClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Labelled("Add PayCodes to Policy: ", edtPolicy));
    layout->addLayout(picker.lists);
    layout->addLayout(picker.buttons);
    resize(380, 320);
}

// policy_ is set from the node text at each activation, and the lists are rebuilt from the stored
// rows.
void TfrmAddPayCode::FormActivate() {
    policy_ = policyNode_;
    edtPolicy->setText(QString::fromStdString(policy_));
    UpdateListBoxes();
}

void TfrmAddPayCode::UpdateListBoxes() {
    const std::vector<std::string> added = PolicyPayCodes(services_.dm, policy_);
    SetItems(*lbAdded, added);
    SetItems(*lbAvailable, Without(AllPayCodes(services_.dm), added));
}

// With nothing selected, an error box is shown and nothing is written.
void TfrmAddPayCode::btnAddClick() {
    if (lbAvailable->SelCount() == 0) {
        ErrorBox("You have not selected a paycode to add.");
        return;
    }
    AddPayCodes(SelectedItems(*lbAvailable));
}

void TfrmAddPayCode::btnAddAllClick() { AddPayCodes(Items(*lbAvailable)); }

// Rows appended before a failing code stay stored. For example, with codes A, B, C where B fails:
// A is stored, C is not tried, and the lists are not reloaded, because the return comes before
// UpdateListBoxes.
void TfrmAddPayCode::AddPayCodes(const std::vector<std::string>& codes) {
    for (const std::string& code : codes) {
        try {
            AppendAccruedPayCode(services_.dm.tblAcrlPayCode, policy_, code);
        } catch (...) {
            ErrorBox("An unexpected error was encountered trying to add a paycode " + code + " to policy " + policy_);
            return;
        }
    }
    UpdateListBoxes();
}

}  // namespace accruals
