/*
 * Edits the hours of the data module's current balance row. FormShow captures the row's pay code
 * and hours text into payCode_, oldText_ and oldBalance_, which Recompute, NewValue,
 * BalanceAllowed and WriteHistory all read, so the dialog must be shown before any of them runs.
 * Recompute only refreshes the displayed new value and the Update button. btnUpdateClick then
 * validates the amount, checks the pay code's negative-balance rule, and edits and posts
 * ADETHours. Only after a successful post does it append the history row and log entries through
 * WriteHistory.
 */
#include "accruals/app/TdlgEditHours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/db/StringPadding.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Events.h"

namespace accruals {
namespace {

// Shown for any exception caught in btnUpdateClick and for a failure reading the last history row,
// so it also covers errors that have nothing to do with the number typed.
constexpr const char* kNotNumeric =
    "That is not a valid numeric value for the hours.  Manual adjustments were cancelled.";

// The number a text holds as a whole; false when it holds none.
bool TryFloat(const std::string& text, double& value) {
    // Trims first, so " 2.5 " reads as 2.5; any exception from StrToFloat means "no number", and
    // value is assigned only on success, so a failed call leaves it unchanged.
    try {
        value = rtl::StrToFloat(rtl::Trim(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Unreadable hours text, such as "" or "abc", counts as a balance of 0.
double FloatOrZero(const std::string& text) {
    double value = 0;
    return TryFloat(text, value) ? value : 0;
}

// Both dsEdit and dsInsert count as pending changes; callers use this to decide whether Edit must
// be called before writing or Cancel after a failure.
bool Editing(db::TtbTable& table) {
    return table.State() == db::TDataSetState::dsEdit || table.State() == db::TDataSetState::dsInsert;
}

}  // namespace

// policy_ is half of the ACCRUAL_PAYCODES key that BalanceAllowed looks up; the other half is the
// pay code FormShow reads.
TdlgEditHours::TdlgEditHours(TAccrualDataModule& dataModule, AcrlLibHost& host, std::string policy, QWidget* owner)
    : ui::TForm(owner), dm_(dataModule), host_(host), policy_(std::move(policy)) {
    SetClassName("TdlgEditHours");
    SetCaption("Enter new hours for this paycode");
    SetBorderStyle(ui::bsDialog);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtPaycode = new QLineEdit(this);
    edtPaycode->setReadOnly(true);
    edtOldHours = new QLineEdit(this);
    edtOldHours->setReadOnly(true);
    // The new value is shown, not written: the balance row changes only when "Update" posts it.
    edtNewHours = new QLineEdit(this);
    edtNewHours->setReadOnly(true);
    cmbOperation = new QComboBox(this);
    cmbOperation->addItems({kOperationAdd, kOperationSubtract});
    edtAmount = new QLineEdit("0", this);
    edtComment = new QLineEdit(this);
    chkInitialBalance = new QCheckBox("Initial Balance", this);
    form->addRow("Paycode", edtPaycode);
    form->addRow("Hours (old value)", edtOldHours);
    form->addRow("Operation", cmbOperation);
    form->addRow("Amount", edtAmount);
    form->addRow("Hours (new value)", edtNewHours);
    form->addRow("Comment", edtComment);
    form->addRow("", chkInitialBalance);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnUpdate = new QPushButton("Update", this);
    // Update stays disabled until Recompute sees a non-empty amount.
    btnUpdate->setEnabled(false);
    btnCancel = new QPushButton("Cancel", this);
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    SetCancelButton(btnCancel);

    // textEdited and activated fire only for user actions, not for the setText and setCurrentIndex
    // calls in FormShow, so showing the dialog does not run Recompute.
    connect(edtAmount, &QLineEdit::textEdited, this, [this] { ui::GuardedInvoke([this] { Recompute(); }); });
    connect(cmbOperation, &QComboBox::activated, this, [this] { ui::GuardedInvoke([this] { Recompute(); }); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { btnUpdateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { btnCancelClick(); }); });
}

TdlgEditHours::~TdlgEditHours() = default;

// Every showing starts fresh: amount "0", operation Add, Update disabled. The new-value field
// shows the row's text unformatted.
void TdlgEditHours::FormShow() {
    db::TtbTable& balances = dm_.tblAcrlDet;
    payCode_ = balances.FieldByName("ADETPaycode")->AsString();
    oldText_ = balances.FieldByName("ADETHours")->AsString();
    oldBalance_ = FloatOrZero(oldText_);
    edtPaycode->setText(QString::fromStdString(payCode_));
    edtOldHours->setText(QString::fromStdString(oldText_));
    edtNewHours->setText(QString::fromStdString(oldText_));
    edtAmount->setText("0");
    cmbOperation->setCurrentIndex(0);
    btnUpdate->setEnabled(false);
}

// Index 0 is kOperationAdd and index 1 kOperationSubtract, by the addItems order; any other index
// falls back to Add.
HoursOperation TdlgEditHours::Operation() const {
    return cmbOperation->currentIndex() == 1 ? HoursOperation::Subtract : HoursOperation::Add;
}

bool TdlgEditHours::NewValue(double& newBalance) const {
    double amount = 0;
    // Both the amount itself and the resulting balance must pass HoursWithinField; the amount is
    // checked before NewBalance is computed.
    if (!TryFloat(edtAmount->text().toStdString(), amount) || !HoursWithinField(amount)) return false;
    newBalance = NewBalance(oldBalance_, amount, Operation());
    return HoursWithinField(newBalance);
}

void TdlgEditHours::Recompute() {
    const std::string amountText = edtAmount->text().toStdString();
    // Clearing the amount restores the old text in the new-value field and disables Update again.
    if (amountText.empty()) {
        edtNewHours->setText(QString::fromStdString(oldText_));
        btnUpdate->setEnabled(false);
        return;
    }
    btnUpdate->setEnabled(true);
    // An amount that is no number of hours (yet) is refused by Update; meanwhile the new value stays as it was.
    double newBalance = 0;
    if (!NewValue(newBalance)) return;
    // Uses the same AcrlLib formatting that btnUpdateClick writes to the row, so the shown value
    // matches what would be posted.
    edtNewHours->setText(QString::fromStdString(AcrlLib(host_).FormatHours(newBalance)));
}

// Opens a fresh ACCRUAL_PAYCODES table on each call, after switching on space padding of strings.
// rule is reset to its defaults first, so a policy/pay-code pair without a row is judged by the
// default settings. The verdict itself comes from the free function accruals::BalanceAllowed.
bool TdlgEditHours::BalanceAllowed(double newBalance, NegativeBalanceRule& rule) {
    db::SetStringPaddedSpaces(true);
    db::TtbTable payCodes;
    payCodes.SetDatabaseName("Time & Attendance");
    payCodes.SetTableName("ACCRUAL_PAYCODES");
    payCodes.SetIndexName(" 0 - POLPolicyName+PAYPaycode");
    payCodes.Open();
    rule = NegativeBalanceRule{};
    // The key values follow the index's order: policy name, then pay code.
    if (payCodes.FindKey({policy_, payCode_})) {
        rule.allowNegative = payCodes.FieldByName("PAYAllowNegative")->AsBoolean();
        rule.maxNegative = payCodes.FieldByName("PAYMaxNegative")->AsInteger();
    }
    return accruals::BalanceAllowed(newBalance, rule);
}

void TdlgEditHours::btnUpdateClick() {
    db::TtbTable& balances = dm_.tblAcrlDet;
    AcrlLib lib(host_);
    double newBalance = 0;
    try {
        // This EConvertError is caught by the catch below like any other exception, so the user
        // sees kNotNumeric and the dialog closes with mrCancel.
        if (!NewValue(newBalance))
            throw rtl::EConvertError("'" + edtAmount->text().toStdString() + "' is not a valid floating point value");
        const std::string newText = lib.FormatHours(newBalance);
        NegativeBalanceRule rule;
        // A refused balance shows the maximum negative allowed; no edit has been started, so there
        // is nothing to cancel.
        if (!BalanceAllowed(newBalance, rule)) {
            ui::MessageDlg(MaxBalanceMessage(payCode_, rule.maxNegative, newText), ui::mtInformation, {ui::mbOK});
            return;  // the dialog stays open
        }
        if (!Editing(balances)) balances.Edit();
        balances.FieldByName("ADETHours")->SetAsString(newText);
        balances.Post();
    } catch (const std::exception&) {
        ui::ShowMessage(kNotNumeric);
        // Cancels an edit that Post failed on, so the balance row is not left in edit state.
        if (Editing(balances)) balances.Cancel();
        SetModalResult(ui::mrCancel);
        return;
    }
    // Runs only after the balance row has been posted.
    WriteHistory(newBalance);
    SetModalResult(ui::mrOk);
}

// Failures while reading and appending history are caught inside. A read failure shows kNotNumeric
// and writes no history row, even though the balance is already posted.
void TdlgEditHours::WriteHistory(double newBalance) {
    const std::string empNo = dm_.tblEmpMaster.FieldByName("EmpNo")->AsString();
    AcrlLib lib(host_);
    db::TtbTable& history = dm_.tblAcrlHist;
    LastHistoryRow last;
    try {
        if (!history.Active()) history.Open();
        history.Last();
        // On an empty table last.exists stays false and MakeManualEditHistory gets no previous
        // row.
        if (!history.IsEmpty()) {
            last.exists = true;
            last.newHoursAwarded = rtl::Trim(history.FieldByName("HISTNewHoursAwarded")->AsString());
            last.oldHoursUnawarded = FloatOrZero(history.FieldByName("HISTOldHoursUnawarde")->AsString());
        }
    } catch (const std::exception&) {
        ui::ShowMessage(kNotNumeric);
        return;
    }
    const ManualEditHistory row = MakeManualEditHistory(
        empNo, rtl::Date(), payCode_, oldBalance_, newBalance, last, edtComment->text().toStdString(),
        chkInitialBalance->isChecked(), [&lib](double hours) { return lib.FormatHours(hours); });
    try {
        history.Append();
        history.FieldByName("EmpNo")->SetAsString(row.empNo);
        history.FieldByName("HISTDate")->SetAsDateTime(row.date);
        history.FieldByName("HISTPayCode")->SetAsString(row.payCode);
        history.FieldByName("HISTOldHoursAwarded")->SetAsString(row.oldHoursAwarded);
        history.FieldByName("HISTNewHoursAwarded")->SetAsString(row.newHoursAwarded);
        // Both unawarded columns receive the same row.hoursUnawarded value.
        history.FieldByName("HISTOldHoursUnawarde")->SetAsString(row.hoursUnawarded);
        history.FieldByName("HISTNewHoursUnawarde")->SetAsString(row.hoursUnawarded);
        history.FieldByName("HISTUser")->SetAsString(kHistUserEdit);
        history.FieldByName("HISTComments")->SetAsString(row.comments);
        history.Post();
        host_.AddLogEntry('I', 37000, "#" + empNo + " " + payCode_ + " was manually edited.");
        host_.AddLogEntry('I', 14010, "#" + empNo + " " + "history was updated.");
    } catch (const std::exception&) {
        if (Editing(history)) history.Cancel();
        host_.AddLogEntry('E', 14011, "Error updating history for employee " + empNo + ".");
    }
}

void TdlgEditHours::btnCancelClick() {
    // Discards any edit still pending on the balance row before closing.
    if (Editing(dm_.tblAcrlDet)) dm_.tblAcrlDet.Cancel();
    SetModalResult(ui::mrCancel);
}

}  // namespace accruals
