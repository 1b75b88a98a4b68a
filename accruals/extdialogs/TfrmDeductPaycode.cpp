/*
 * Lets the user pick, from the non-worked pay codes, the codes whose hours are deducted from the
 * edited pay code, and stores that choice as extension rows of type 4. Two multi-select lists sit
 * side by side with four move buttons between them. FormShow loads the stored codes into the
 * right-hand list before FillAvailable rebuilds the left-hand one. The bulk buttons also end in
 * FillAvailable, so the left list is recomputed from the table rather than edited item by item. OK
 * rewrites every type-4 row of the policy and pay code from the right-hand list.
 */
#include "accruals/extdialogs/TfrmDeductPaycode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals {

TfrmDeductPaycode::TfrmDeductPaycode(TAccrualDataModule& dataModule, AccrualFrame& frame, const std::string& policy,
                                     const std::string& payCode, QWidget* owner)
    : PayCodeListDialog(dataModule, frame, policy, payCode, owner) {
    SetClassName("TfrmDeductPaycode");
    SetCaption("Add PayCode to Deduct");
    // Both lists allow several selected items, so one click of > or < moves all of them.
    lbRemainingPayCodes->SetMultiSelect(true);
    lbPaycodesToDeduct = new ui::ListBox(this);
    lbPaycodesToDeduct->SetMultiSelect(true);
    btnAdd = new QPushButton(">", this);
    btnAdd->setToolTip("Add selected paycodes");
    btnAddAll = new QPushButton(">>", this);
    btnAddAll->setToolTip("Add all paycodes");
    btnRemove = new QPushButton("<", this);
    btnRemove->setToolTip("Removed selected paycodes");
    btnRemoveAll = new QPushButton("<<", this);
    btnRemoveAll->setToolTip("Remove selected paycodes");
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TfrmDeductPaycode::btnAddClick);
    ui::Connect(btnAddAll, &QPushButton::clicked, this, &TfrmDeductPaycode::btnAddAllClick);
    ui::Connect(btnRemove, &QPushButton::clicked, this, &TfrmDeductPaycode::btnRemoveClick);
    ui::Connect(btnRemoveAll, &QPushButton::clicked, this, &TfrmDeductPaycode::btnRemoveAllClick);
    ui::Connect(btnOK, &QPushButton::clicked, this, &TfrmDeductPaycode::btnOKClick);

    // The policy and pay code go at the top, the two lists with the move buttons between them in
    // the middle, and OK and Cancel at the bottom right.
    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel("Curent Policy ", this), 0, 0);
    keys->addWidget(edtPolicy, 0, 1);
    keys->addWidget(new QLabel("Curent Pay Code", this), 1, 0);
    keys->addWidget(edtPayCode, 1, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnAdd, btnAddAll, btnRemove, btnRemoveAll}) {
        b->setFixedWidth(40);
        moves->addWidget(b);
    }
    moves->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("Available PayCodes", this), 0, 0);
    lists->addWidget(new QLabel("Paycodes To deduct", this), 0, 2);
    lists->addWidget(lbRemainingPayCodes, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(lbPaycodesToDeduct, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addLayout(lists);
    layout->addLayout(buttons);
}

void TfrmDeductPaycode::FillAvailable() {
    lbRemainingPayCodes->Clear();
    db::TtbTable& payCodes = dm_.tblNonWorkedPayCode;
    // The table is opened on first use, so the walk below works even when no other window has
    // opened it.
    if (!payCodes.Active()) payCodes.Open();
    for (payCodes.First(); !payCodes.Eof(); payCodes.Next()) {
        const std::string code = payCodes.FieldByName("PayCode")->AsString();
        // The edited pay code is skipped, so with VAC being edited, VAC never appears on either
        // side.
        if (code != payCode_) lbRemainingPayCodes->AddItem(QString::fromStdString(code));
    }
    RemoveChosen(*lbPaycodesToDeduct);
}

void TfrmDeductPaycode::FormShow() {
    std::vector<std::string> stored;
    // The stored codes go to the deduct side first, and FillAvailable then leaves them out of the
    // available side.
    lib_.GetDeductingPayCodes(policy_, payCode_, stored);
    lbPaycodesToDeduct->Clear();
    for (const std::string& code : stored) lbPaycodesToDeduct->AddItem(QString::fromStdString(code));
    FillAvailable();
}

void TfrmDeductPaycode::btnAddClick() { MoveSelected(*lbRemainingPayCodes, *lbPaycodesToDeduct); }

void TfrmDeductPaycode::btnAddAllClick() {
    // The items are copied, not moved. FillAvailable then rebuilds the left list, which comes out
    // empty because every non-worked code except the edited one is now on the right.
    for (int i = 0; i < lbRemainingPayCodes->Count(); ++i) lbPaycodesToDeduct->AddItem(lbRemainingPayCodes->Items(i));
    FillAvailable();
}

void TfrmDeductPaycode::btnRemoveClick() { MoveSelected(*lbPaycodesToDeduct, *lbRemainingPayCodes); }

void TfrmDeductPaycode::btnRemoveAllClick() {
    // Clearing the right list and then rebuilding makes every non-worked code except the edited
    // one available again.
    lbPaycodesToDeduct->Clear();
    FillAvailable();
}

void TfrmDeductPaycode::btnOKClick() {
    db::TtbTable& features = dm_.tblNewFeatures;
    // The old type-4 rows are deleted and the new ones appended in the same InFeatureTransaction
    // call, so the rows end up matching the list. With SIC and PER listed, two rows are posted;
    // with the list empty, only the deletion happens.
    InFeatureTransaction(features, [&] {
        lib_.DeleteNewFeatureEntries(policy_, payCode_, 4);
        for (int i = 0; i < lbPaycodesToDeduct->Count(); ++i) {
            AppendFeatureRow(features, policy_, payCode_, 4);
            // Each code is stored on its own in NEWStrFeature5 of its own row.
            features.FieldByName("NEWStrFeature5")->SetAsString(lbPaycodesToDeduct->Items(i).toStdString());
            features.Post();
        }
    });
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
