#include "accruals/policydialogs/TdlgAddPayCode.h"

#include <QHBoxLayout>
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

    lbAvailable = new ui::ListBox;
    lbAvailable->SetMultiSelect(true);
    lbAdded = new ui::ListBox;
    btnAdd = new QPushButton(">");
    btnAddAll = new QPushButton(">>");
    btnClose = new QPushButton("Close");
    BindModalResult(btnClose, ui::mrOk);
    SetCancelButton(btnClose);
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TdlgAddPayCode::btnAddClick);
    ui::Connect(btnAddAll, &QPushButton::clicked, this, &TdlgAddPayCode::btnAddAllClick);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {btnAdd, btnAddAll}) {
        button->setFixedWidth(40);
        moves->addWidget(button);
    }
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(Labelled("Available Paycodes", lbAvailable));
    lists->addLayout(moves);
    lists->addWidget(Labelled("Added Paycodes", lbAdded));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(380, 300);
}

void TdlgAddPayCode::FormActivate() { UpdateListBoxes(); }

void TdlgAddPayCode::UpdateListBoxes() {
    const std::vector<std::string> added = ShownAppliedPayCodes(services_.dm);
    SetItems(*lbAdded, added);
    SetItems(*lbAvailable, Without(AllPayCodes(services_.dm), added));
}

bool TdlgAddPayCode::AddApplied(const std::string& code) {
    db::TtbTable& applied = services_.dm.tblAcrlAppl;
    try {
        if (!applied.Active()) applied.Open();
        applied.Insert();
        applied.FieldByName("APPLPolicyName")->SetAsString(services_.frame.SelectedPolicy());
        applied.FieldByName("APPLPayCode")->SetAsString(services_.frame.SelectedPayCode());
        applied.FieldByName("APPLAppliedPayCode")->SetAsString(code);
        applied.Post();
        return true;
    } catch (...) {
        if (applied.Active() && applied.State() != db::TDataSetState::dsBrowse) applied.Cancel();
        return false;
    }
}

void TdlgAddPayCode::btnAddClick() {
    if (lbAvailable->SelCount() == 0) {
        ErrorBox("You have not selected a paycode to add.");
        return;
    }
    for (const std::string& code : SelectedItems(*lbAvailable))
        if (!AddApplied(code)) ErrorBox("An unexpected error was encountered trying to add a paycode record.");
    UpdateListBoxes();
}

void TdlgAddPayCode::btnAddAllClick() {
    for (const std::string& code : Items(*lbAvailable))
        if (!AddApplied(code)) ui::ShowMessage("An unexpected error was encountered trying to add a record.");
    UpdateListBoxes();
}

}  // namespace accruals
