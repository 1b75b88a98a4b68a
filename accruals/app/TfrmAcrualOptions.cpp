/*
 * Builds the options dialog and moves values between its controls and AcrlOptions. The constructor
 * lays out six groups in a three-by-two grid and sets their defaults. Values reads the controls
 * into an OptionValues and Apply writes one back. ShowOptions passes the controls' values to
 * AcrlOptions::ShowOptions and then shows them; OK passes them to WriteOptions and shows what it
 * returns. A mouse press on "Pay un-used hours" shows a reminder through the event filter.
 */
#include "accruals/app/TfrmAcrualOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/SpinEdit.h"

namespace accruals {
namespace {

// The controls are created without a parent, so Group reparents each one into the new box and
// stacks them vertically; the box then owns them.
QGroupBox* Group(const char* caption, QWidget* parent, std::initializer_list<QWidget*> controls) {
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    for (QWidget* control : controls) {
        control->setParent(group);
        layout->addWidget(control);
    }
    return group;
}

}  // namespace

TfrmAcrualOptions::TfrmAcrualOptions(AcrlOptions& options, QWidget* owner) : ui::TForm(owner), options_(options) {
    SetClassName("TfrmAcrualOptions");
    SetCaption("Options");
    SetBorderStyle(ui::bsDialog);

    // These defaults stand until Apply replaces them: Active only, 2 digits, active and inactive
    // time, and unused hours not paid.
    chkActive = new QCheckBox("Active");
    chkActive->setChecked(true);
    chkInactive = new QCheckBox("Inactive");
    auto* digits = new QWidget;
    auto* digitRow = new QHBoxLayout(digits);
    digitRow->setContentsMargins(0, 0, 0, 0);
    digitRow->addWidget(new QLabel("Number of digit(s) :", digits));
    spnDigit = new ui::SpinEdit(digits);
    // The digit count is limited to the range 0 to 5.
    spnDigit->SetMinValue(0);
    spnDigit->SetMaxValue(5);
    spnDigit->SetValue(2);
    digitRow->addWidget(spnDigit);
    chkOneTimeBonus = new QCheckBox("From Date");
    rdbActiveTime = new QRadioButton("Active time only");
    rdbActiveInactive = new QRadioButton("Active and Inactive time");
    rdbActiveInactive->setChecked(true);
    chkLogInfo = new QCheckBox("Disable");
    rdbPayNonusedHours = new QRadioButton("Pay un-used hours");
    rdbNotPayHours = new QRadioButton("Not pay un-used hours");
    rdbNotPayHours->setChecked(true);
    // Because the filter sees the press before the button does, the reminder appears before the
    // button is checked. Choosing it with the keyboard shows no reminder.
    rdbPayNonusedHours->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(Group("Employees to process", this, {chkActive, chkInactive}), 0, 0);
    grid->addWidget(Group("Calculation Digits", this, {digits}), 0, 1);
    grid->addWidget(Group("One Time Bonus Date", this, {chkOneTimeBonus}), 1, 0);
    grid->addWidget(Group("Time Employed", this, {rdbActiveTime, rdbActiveInactive}), 1, 1);
    grid->addWidget(Group("Calculation Log Information", this, {chkLogInfo}), 2, 0);
    grid->addWidget(Group("Non Used hours", this, {rdbPayNonusedHours, rdbNotPayHours}), 2, 1);

    BitBtn1 = new QPushButton("OK", this);
    BitBtn2 = new QPushButton("Cancel", this);
    BindModalResult(BitBtn1, ui::mrOk);
    BindModalResult(BitBtn2, ui::mrCancel);
    SetCancelButton(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

OptionValues TfrmAcrualOptions::Values() const {
    OptionValues v;
    v.active = chkActive->isChecked();
    v.inactive = chkInactive->isChecked();
    v.digit = spnDigit->Value();
    v.bonusFromDate = chkOneTimeBonus->isChecked();
    v.activeTimeOnly = rdbActiveTime->isChecked();
    v.logDisabled = chkLogInfo->isChecked();
    v.payNonUsedHours = rdbPayNonusedHours->isChecked();
    return v;
}

void TfrmAcrualOptions::Apply(const OptionValues& v) {
    chkActive->setChecked(v.active);
    chkInactive->setChecked(v.inactive);
    spnDigit->SetValue(v.digit);
    chkOneTimeBonus->setChecked(v.bonusFromDate);
    (v.activeTimeOnly ? rdbActiveTime : rdbActiveInactive)->setChecked(true);
    chkLogInfo->setChecked(v.logDisabled);
    (v.payNonUsedHours ? rdbPayNonusedHours : rdbNotPayHours)->setChecked(true);
}

void TfrmAcrualOptions::ShowOptions() {
    OptionValues values = Values();
    // values is shown as it stands after the call.
    options_.ShowOptions(values);
    Apply(values);
}

// The values that WriteOptions returns, not the values read from the controls, end up in the
// controls.
void TfrmAcrualOptions::BitBtn1Click() { Apply(options_.WriteOptions(Values())); }

void TfrmAcrualOptions::rdbPayNonusedHoursMouseDown() {
    ui::MessageDlg(
        "You need to reset the GLOBAL CARRY OVER to zero for \n\rthe PayCode that you want to pay the "
        "remaining hours",
        ui::mtInformation, {ui::mbOK});
}

bool TfrmAcrualOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rdbPayNonusedHours && event->type() == QEvent::MouseButtonPress) rdbPayNonusedHoursMouseDown();
    // The press is then passed on to the base filter, so the radio button still receives it and
    // becomes checked.
    return ui::TForm::eventFilter(watched, event);
}

}  // namespace accruals
