/*
 * Lets the user choose one pay code, from all pay codes, under which the edited pay code's hours
 * are paid, together with a maximum. The choice is stored as the single extension row of type 5.
 * FormShow fills the available list from the pay code table, loads the stored row and sets the
 * buttons. The > handler disables Add once a code is on the paid side, so that side holds at most
 * one code. OK deletes the old type-5 row and writes a new one only when a code is chosen and the
 * maximum is neither empty nor 0.
 */
#include "accruals/extdialogs/TfrmPaidPaycode.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals {

TfrmPaidPaycode::TfrmPaidPaycode(TAccrualDataModule& dataModule, AccrualFrame& frame, const std::string& policy,
                                 const std::string& payCode, QWidget* owner)
    : PayCodeListDialog(dataModule, frame, policy, payCode, owner) {
    SetClassName("TfrmPaidPaycode");
    SetCaption("Paid PayCode");
    lbPaycodesToPay = new ui::ListBox(this);
    Edit1 = new QLineEdit("0", this);
    Edit1->setMaximumWidth(80);
    btnAdd = new QPushButton(">", this);
    btnRemove = new QPushButton("<", this);
    ui::Connect(btnAdd, &QPushButton::clicked, this, &TfrmPaidPaycode::btnAddClick);
    ui::Connect(btnRemove, &QPushButton::clicked, this, &TfrmPaidPaycode::btnRemoveClick);
    ui::Connect(btnOK, &QPushButton::clicked, this, &TfrmPaidPaycode::btnOKClick);

    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel("Curent Policy ", this), 0, 0);
    keys->addWidget(edtPolicy, 0, 1);
    keys->addWidget(new QLabel("Curent Pay Code", this), 1, 0);
    keys->addWidget(edtPayCode, 1, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnAdd, btnRemove}) {
        b->setFixedWidth(40);
        moves->addWidget(b);
    }
    moves->addStretch();
    auto* paid = new QVBoxLayout;
    paid->addWidget(lbPaycodesToPay);
    auto* max = new QHBoxLayout;
    max->addWidget(new QLabel("Max value ", this));
    max->addWidget(Edit1);
    max->addStretch();
    paid->addLayout(max);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("Available PayCodes", this), 0, 0);
    lists->addWidget(new QLabel("Paid paycode", this), 0, 2);
    lists->addWidget(lbRemainingPayCodes, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addLayout(paid, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addLayout(lists);
    layout->addLayout(buttons);
}

void TfrmPaidPaycode::FormShow() {
    // The form is sized to its contents and centred on the primary screen's free area. With no
    // screen, it keeps its position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    lbRemainingPayCodes->Clear();
    lbPaycodesToPay->Clear();
    db::TtbTable& payCodes = dm_.tblPayCode;
    if (!payCodes.Active()) payCodes.Open();
    // Every pay code is offered, including the edited one.
    for (payCodes.First(); !payCodes.Eof(); payCodes.Next())
        lbRemainingPayCodes->AddItem(QString::fromStdString(payCodes.FieldByName("PayCode")->AsString()));

    std::string paidCode;
    double maxHours = 0;
    lib_.GetPaidPayCode(policy_, payCode_, paidCode, maxHours);
    // The stored maximum is shown when a code was found or when the returned number differs from
    // kNoPaymentRow. Otherwise the box keeps its text.
    if (!paidCode.empty() || maxHours != kNoPaymentRow)
        Edit1->setText(QString::fromStdString(rtl::FloatToStr(maxHours)));
    if (!paidCode.empty()) lbPaycodesToPay->AddItem(QString::fromStdString(paidCode));
    // The stored paid code is taken off the available side, so it is not listed twice.
    RemoveChosen(*lbPaycodesToPay);

    const bool available = lbRemainingPayCodes->Count() > 0;
    const bool chosen = lbPaycodesToPay->Count() > 0;
    // With a code stored, only Remove and OK are usable. With none stored but codes to choose
    // from, only Add is usable and the maximum is reset to 0. With no pay codes at all, every
    // button is off.
    if (available && chosen) {
        btnAdd->setEnabled(false);
        btnRemove->setEnabled(true);
        btnOK->setEnabled(true);
    } else if (available) {
        btnAdd->setEnabled(true);
        btnRemove->setEnabled(false);
        btnOK->setEnabled(false);
        Edit1->setText("0");
    } else {
        btnAdd->setEnabled(false);
        btnRemove->setEnabled(false);
        btnOK->setEnabled(false);
    }
}

void TfrmPaidPaycode::btnAddClick() {
    // When MoveSelected returns false, nothing moved and the buttons keep their states.
    if (!MoveSelected(*lbRemainingPayCodes, *lbPaycodesToPay)) return;
    btnAdd->setEnabled(false);
    btnRemove->setEnabled(true);
    btnOK->setEnabled(true);
}

void TfrmPaidPaycode::btnRemoveClick() {
    if (!MoveSelected(*lbPaycodesToPay, *lbRemainingPayCodes)) return;
    btnAdd->setEnabled(true);
    btnRemove->setEnabled(true);
    btnOK->setEnabled(true);
    // Removing the paid code also resets the maximum, so a later add starts from 0.
    Edit1->setText("0");
}

void TfrmPaidPaycode::btnOKClick() {
    db::TtbTable& features = dm_.tblNewFeatures;
    const std::string maxText = Edit1->text().toStdString();
    // The test is on the text. An empty box or exactly "0" deletes the row and shows the message,
    // while "0.0" reaches the branch below and is stored.
    if (lbPaycodesToPay->Count() > 0 && (maxText.empty() || maxText == "0")) {
        lib_.DeleteNewFeatureEntries(policy_, payCode_, 5);
        ui::MessageDlg("There is no need to save this rule with 0 for Max value.", ui::mtInformation, {ui::mbOK});
    } else if (lbPaycodesToPay->Count() > 0) {
        // The maximum is parsed before the transaction, outside the delete and append.
        const double maxHours = FeatureNumber(maxText);
        InFeatureTransaction(features, [&] {
            lib_.DeleteNewFeatureEntries(policy_, payCode_, 5);
            AppendFeatureRow(features, policy_, payCode_, 5);
            // Only the first item is stored. Disabling Add after a move keeps the paid side to one
            // item.
            features.FieldByName("NEWStrFeature6")->SetAsString(lbPaycodesToPay->Items(0).toStdString());
            features.FieldByName("NEWFltFeature3")->SetAsFloat(maxHours);
            features.Post();
        });
    } else {
        // With no paid code chosen, OK only removes any stored type-5 row.
        lib_.DeleteNewFeatureEntries(policy_, payCode_, 5);
    }
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
