/*
 * Builds the "Add Applied PayCode" dialog around the shared pay-code picker and posts one applied
 * pay-code row per chosen code. Each row takes the main window's selected policy and pay code.
 * After every add and on each activation both lists are rebuilt from the data module, so posted
 * codes move from the available list to the added one.
 */
#include "accruals/policydialogs/TdlgAddPayCode.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/policydialogs/DialogHelpers.h"
#include "accruals/policydialogs/PayCodeLists.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals {

using namespace dialogs;

TdlgAddPayCode::TdlgAddPayCode(const PolicyDialogServices& services, QWidget* owner)
    : ui::TForm(owner), services_(services) {
    SetClassName("TdlgAddPayCode");
    SetCaption("Add Applied PayCode");
    SetBorderStyle(ui::bsDialog);

    const PayCodePicker picker = BuildPayCodePicker();
    lbAvailable = picker.available;
    lbAdded = picker.added;
    btnAdd = picker.add;
    btnAddAll = picker.addAll;
    btnClose = picker.close;
    // Close ends the dialog with mrOk and also serves as the cancel button; rows are already
    // posted when they are added.
    BindModalResult(btnClose, ui::mrOk);
    SetCancelButton(btnClose);
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TdlgAddPayCode::btnAddClick);
    ui::Connect(btnAddAll, &QPushButton::clicked, this, &TdlgAddPayCode::btnAddAllClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(picker.lists);
    layout->addLayout(picker.buttons);
    resize(380, 300);
}

// Rebuilt on each activation so the lists follow the stored rows.
void TdlgAddPayCode::FormActivate() { UpdateListBoxes(); }

void TdlgAddPayCode::UpdateListBoxes() {
    const std::vector<std::string> added = ShownAppliedPayCodes(services_.dm);
    SetItems(*lbAdded, added);
    // Available is every pay code except those already shown as applied.
    SetItems(*lbAvailable, Without(AllPayCodes(services_.dm), added));
}

bool TdlgAddPayCode::AddApplied(const std::string& code) {
    db::TtbTable& applied = services_.dm.tblAcrlAppl;
    try {
        // Opened only when needed; the failure path checks Active again because Open itself may
        // have thrown.
        if (!applied.Active()) applied.Open();
        applied.Insert();
        applied.FieldByName("APPLPolicyName")->SetAsString(services_.frame.SelectedPolicy());
        applied.FieldByName("APPLPayCode")->SetAsString(services_.frame.SelectedPayCode());
        applied.FieldByName("APPLAppliedPayCode")->SetAsString(code);
        applied.Post();
        return true;
    } catch (...) {
        // Any failure is swallowed here; a pending insert is cancelled so the component is back in
        // browse state.
        if (applied.Active() && applied.State() != db::TDataSetState::dsBrowse) applied.Cancel();
        return false;
    }
}

void TdlgAddPayCode::btnAddClick() {
    if (lbAvailable->SelCount() == 0) {
        ErrorBox("You have not selected a paycode to add.");
        return;
    }
    // Rows are posted one by one, so codes posted before a failure stay; a failing code shows its
    // own error and the loop goes on.
    for (const std::string& code : SelectedItems(*lbAvailable))
        if (!AddApplied(code)) ErrorBox("An unexpected error was encountered trying to add a paycode record.");
    UpdateListBoxes();
}

void TdlgAddPayCode::btnAddAllClick() {
    // No selection is needed; with an empty available list only the refresh runs.
    for (const std::string& code : Items(*lbAvailable))
        if (!AddApplied(code)) ui::ShowMessage("An unexpected error was encountered trying to add a record.");
    UpdateListBoxes();
}

}  // namespace accruals
