/*
 * Builds the "Add Policies and PayCodes" dialog. The two lists are only in memory: the add and
 * remove buttons move codes between them, and nothing is written until OK. OK checks the name and
 * type, rejects a clashing name, then writes the policy and its accrued pay codes through
 * WriteNewPolicy and closes with mrOk.
 */
#include "accruals/policydialogs/TdlgAddPolicyPaycode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/policydialogs/DialogHelpers.h"
#include "accruals/policydialogs/PayCodeLists.h"
#include "accruals/policydialogs/PolicyRows.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals {

using namespace dialogs;

TdlgAddPolicyPaycode::TdlgAddPolicyPaycode(const PolicyDialogServices& services, QWidget* owner)
    : ui::TForm(owner), services_(services) {
    SetClassName("TdlgAddPolicyPaycode");
    SetCaption("Add Policies and PayCodes");
    SetBorderStyle(ui::bsDialog);

    edtPolicyName = new QLineEdit;
    // At most kPolicyNameLength (19) characters can be typed.
    edtPolicyName->setMaxLength(kPolicyNameLength);
    cmbPolicyType = new ui::ComboBox(nullptr, ui::ComboStyle::DropDown);
    cmbPolicyType->AddItem(kShownHoursWorked);
    cmbPolicyType->AddItem(kShownAdvancedCalc);
    // Starts empty so a type must be chosen. The change handler clears any text StoredPolicyType
    // does not map, so the box holds "Hours Worked", "Advanced Calc" or nothing.
    cmbPolicyType->SetText("");
    cmbPolicyType->OnChange = [this] { ui::Guard([this] { cmbPolicyTypeChange(); }); };
    lbAvailable = new ui::ListBox;
    lbAvailable->SetMultiSelect(true);
    lbAccrued = new ui::ListBox;
    lbAccrued->SetMultiSelect(true);
    btnAdd = new QPushButton(">");
    btnAddAll = new QPushButton(">>");
    btnRemove = new QPushButton("<");
    btnRemoveAll = new QPushButton("<<");
    btnOK = new QPushButton("OK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel");
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TdlgAddPolicyPaycode::btnAddClick);
    ui::Connect(btnAddAll, &QPushButton::clicked, this, &TdlgAddPolicyPaycode::btnAddAllClick);
    ui::Connect(btnRemove, &QPushButton::clicked, this, &TdlgAddPolicyPaycode::btnRemoveClick);
    ui::Connect(btnRemoveAll, &QPushButton::clicked, this, &TdlgAddPolicyPaycode::btnRemoveAllClick);
    ui::Connect(btnOK, &QPushButton::clicked, this, &TdlgAddPolicyPaycode::btnOKClick);

    auto* top = new QHBoxLayout;
    top->addWidget(Labelled("Policy Name", edtPolicyName));
    top->addWidget(Labelled("Policy Type", cmbPolicyType));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {btnAdd, btnAddAll, btnRemove, btnRemoveAll}) {
        button->setFixedWidth(40);
        moves->addWidget(button);
    }
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(Labelled("Available PayCodes", lbAvailable));
    lists->addLayout(moves);
    lists->addWidget(Labelled("Accrued Paycodes", lbAccrued));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(420, 320);
}

void TdlgAddPolicyPaycode::FormShow() {
    // Accrued is cleared first so the refresh offers every non-worked pay code again.
    lbAccrued->Clear();
    UpdateListBoxes();
    edtPolicyName->clear();
    edtPolicyName->setFocus();
}

void TdlgAddPolicyPaycode::UpdateListBoxes() {
    // Available is the non-worked pay codes minus those already accrued, so no code appears in
    // both lists.
    SetItems(*lbAvailable, Without(NonWorkedPayCodes(services_.dm), Items(*lbAccrued)));
}

void TdlgAddPolicyPaycode::btnAddClick() {
    if (lbAvailable->SelCount() == 0) {
        ui::ShowMessage("You have not selected a paycode to add.");
        return;
    }
    // Only the lists change; nothing is written until OK.
    MoveSelected(*lbAvailable, *lbAccrued);
}

void TdlgAddPolicyPaycode::btnAddAllClick() {
    // After the refresh every code is in the accrued list and the available list is empty.
    for (const std::string& code : Items(*lbAvailable)) lbAccrued->AddItem(QString::fromStdString(code));
    UpdateListBoxes();
}

void TdlgAddPolicyPaycode::btnRemoveClick() {
    // Unlike adding, removing with nothing selected is silent.
    if (lbAccrued->SelCount() == 0) return;
    MoveSelected(*lbAccrued, *lbAvailable);
}

void TdlgAddPolicyPaycode::btnRemoveAllClick() {
    lbAccrued->Clear();
    UpdateListBoxes();
}

void TdlgAddPolicyPaycode::cmbPolicyTypeChange() {
    if (StoredPolicyType(cmbPolicyType->Text().toStdString()).empty()) cmbPolicyType->SetText("");
}

void TdlgAddPolicyPaycode::btnOKClick() {
    const std::string name = edtPolicyName->text().toStdString();
    const std::string shownType = cmbPolicyType->Text().toStdString();
    // Every check that fails shows the message.
    bool failed = false;
    // The message shows once per failing check. For example, an empty name with no type fails all
    // three checks and shows it three times; a name of spaces with a valid type shows it once.
    for (bool fails : {name.empty(), rtl::Trim(name).empty(), StoredPolicyType(shownType).empty()}) {
        if (!fails) continue;
        ui::ShowMessage("You must enter a policy name and select policy type.");
        failed = true;
    }
    if (failed) return;
    // Same name or same first 15 characters as an existing policy; the message quotes the typed
    // name.
    if (!ClashingPolicy(services_.dm, name).empty()) {
        ui::ShowMessage("There is already an existing policy with the name " + name + ".");
        return;
    }
    bool policyPosted = false;
    try {
        WriteNewPolicy(services_.dm, name, StoredPolicyType(shownType), Items(*lbAccrued), policyPosted);
    } catch (...) {
        // Nothing of the policy stays either way.
        if (policyPosted) throw;  // a pay-code row failed: the data layer's message
        // The policy row itself failed: a generic error, and the dialog stays open for another
        // try.
        ErrorBox("There was an unexpected error saving the policy. \r\nThe policy can not be added.");
        return;
    }
    // The successful write closes the dialog with mrOk.
    UpdateListBoxes();
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
