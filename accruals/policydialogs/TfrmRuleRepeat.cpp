/*
 * Shows and stores how many times, from 1 to 100, the current rule repeats. The constructor builds
 * the form and reads three key values: the rule's identifier from the current row of the rules
 * component, and the policy and pay code from the main window. It then positions the repeat
 * component on the matching row to fill the spin box. Save edits that row, or inserts one, under
 * the same three keys and closes the dialog with mrOk. A failed post is cancelled and rethrown, so
 * the dialog stays open.
 */
#include "accruals/policydialogs/TfrmRuleRepeat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/policydialogs/RuleReferences.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/SpinEdit.h"

namespace accruals {

TfrmRuleRepeat::TfrmRuleRepeat(const PolicyDialogServices& services, QWidget* owner)
    : ui::TForm(owner), services_(services) {
    SetClassName("TfrmRuleRepeat");
    SetCaption("Rule Frequency");
    SetBorderStyle(ui::bsDialog);

    edtInterval = new QLineEdit;
    edtInterval->setReadOnly(true);
    spnRepeat = new ui::SpinEdit;
    spnRepeat->SetMinValue(1);
    spnRepeat->SetMaxValue(100);
    btnSave = new QPushButton("Save");
    btnSave->setDefault(true);
    btnClose = new QPushButton("Close");
    BindModalResult(btnClose, ui::mrCancel);
    SetCancelButton(btnClose);
    ui::Connect(btnSave, &QPushButton::clicked, this, &TfrmRuleRepeat::btnSaveClick);

    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel("Interval"));
    interval->addWidget(edtInterval);
    auto* repeat = new QHBoxLayout;
    repeat->addWidget(new QLabel("Repeat "));
    repeat->addWidget(spnRepeat);
    repeat->addWidget(new QLabel("Times"));
    repeat->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(interval);
    layout->addLayout(repeat);
    layout->addLayout(buttons);

    // The rule's identifier is its from-time and from-interval, as repeat rows name time-employed rules.
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    interval_ = RuleIdentifierOfRow(rules, "AdvancedCalc");
    policy_ = services_.frame.SelectedPolicy();
    payCode_ = services_.frame.SelectedPayCode();
    edtInterval->setText(QString::fromStdString(interval_));
    // When a row exists, FindRepeat has left the component on it, so RULETime is read from that
    // row; otherwise the box starts at 1, its minimum.
    spnRepeat->SetValue(FindRepeat() ? services_.dm.tblRuleRepeat.FieldByName("RULETime")->AsInteger() : 1);
}

bool TfrmRuleRepeat::FindRepeat() {
    db::TtbTable& repeats = services_.dm.tblRuleRepeat;
    // The component opens on first use, so both the constructor and Save can call this; the key
    // values go in policy, pay code, identifier order.
    if (!repeats.Active()) repeats.Open();
    return repeats.FindKey({policy_, payCode_, interval_});
}

void TfrmRuleRepeat::btnSaveClick() {
    db::TtbTable& repeats = services_.dm.tblRuleRepeat;
    // An existing row is edited and the key fields are rewritten with the same values; otherwise a
    // new row gets them.
    if (FindRepeat())
        repeats.Edit();
    else
        repeats.Insert();
    try {
        repeats.FieldByName("POLPolicyName")->SetAsString(policy_);
        repeats.FieldByName("POLPaycode")->SetAsString(payCode_);
        repeats.FieldByName("RULEInterval")->SetAsString(interval_);
        repeats.FieldByName("RULETime")->SetAsInteger(spnRepeat->Value());
        repeats.Post();
    } catch (...) {
        // A failed Post leaves the component in edit or insert state, and Cancel drops that
        // pending row before the error goes to the caller; mrOk is then never set.
        if (repeats.State() != db::TDataSetState::dsBrowse) repeats.Cancel();
        throw;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
