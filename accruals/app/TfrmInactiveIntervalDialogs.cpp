/*
 * Builds the shared form of an inactive-period dialog and saves it into the data module's period
 * table. The form has a start date, an end date, a comment of at most 40 characters, and Save and
 * Cancel buttons. On Save, the base class checks the dates, calls the subclass's StartWrite to put
 * the table into insert or edit state, then writes the three fields and posts. The add dialog
 * appends a row carrying the current employee's EmpNo; the edit dialog loads the current row in
 * FormShow and edits it in place.
 */
#include "accruals/app/TfrmInactiveIntervalDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/Events.h"

namespace accruals {

// className and caption come from the subclass; the rest of the form is identical for both
// dialogs.
TfrmInactiveInterval::TfrmInactiveInterval(TAccrualDataModule& dataModule, const char* className, const char* caption,
                                           QWidget* owner)
    : ui::TForm(owner), dm_(dataModule) {
    SetClassName(className);
    SetCaption(caption);
    SetBorderStyle(ui::bsDialog);
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QGroupBox("Table Entry", this);
    auto* form = new QFormLayout(entry);
    dtpStartDate = new ui::DateTimePicker(ui::DateTimeKind::Date, entry);
    dtpEndDate = new ui::DateTimePicker(ui::DateTimeKind::Date, entry);
    edtComment = new QLineEdit(entry);
    edtComment->setMaxLength(40);
    edtComment->setMinimumWidth(260);
    form->addRow("Start Date", dtpStartDate);
    form->addRow("End Date", dtpEndDate);
    form->addRow("Comment", edtComment);
    layout->addWidget(entry);
    const ui::TDialogButtons buttons =
        ui::CreateDialogButtons(*this, {.okCaption = "&Save", .cancelCaption = "&Cancel", .okDefault = false});
    btnSave = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.Row());
    connect(btnSave, &QPushButton::clicked, this, [this] { ui::GuardedInvoke([this] { btnSaveClick(); }); });
    // Both dates start at today; the edit dialog overwrites them from the current row in FormShow.
    const rtl::TDateTime today = rtl::Date();
    dtpStartDate->SetDate(today);
    dtpEndDate->SetDate(today);
}

TfrmInactiveInterval::~TfrmInactiveInterval() = default;

void TfrmInactiveInterval::btnSaveClick() {
    const rtl::TDateTime start = dtpStartDate->Date();
    const rtl::TDateTime end = dtpEndDate->Date();
    // Only an end before the start is refused, so a period whose start and end fall on the same
    // day is accepted.
    if (end < start) {
        ui::MessageDlg("Start Date has to be smaller than End Date", ui::mtError, {ui::mbOK});
        return;
    }
    db::TtbTable& periods = dm_.tbIinactiveEmpl;
    // StartWrite must come first, since the field writes and Post below need the table in insert
    // or edit state.
    StartWrite();
    try {
        periods.FieldByName("INAVStartDate")->SetAsDateTime(start);
        periods.FieldByName("INAVEndDate")->SetAsDateTime(end);
        periods.FieldByName("INAVComment")->SetAsString(edtComment->text().toStdString());
        periods.Post();
    } catch (...) {
        // Nothing half-written stays behind: the error reaches the window's caller.
        if (periods.State() != db::TDataSetState::dsBrowse) periods.Cancel();
        // Rethrowing skips SetModalResult, so a failed save leaves the dialog open.
        throw;
    }
    // mrOk is set only after Post succeeded, so the caller sees OK only for a stored period.
    SetModalResult(ui::mrOk);
}

TfrmAddInactiveEmp::TfrmAddInactiveEmp(TAccrualDataModule& dataModule, QWidget* owner)
    : TfrmInactiveInterval(dataModule, "TfrmAddInactiveEmp", "Add Interval", owner) {}

void TfrmAddInactiveEmp::StartWrite() {
    db::TtbTable& periods = dm_.tbIinactiveEmpl;
    // EmpNo is taken from the employee table's current row and written into the new period, tying
    // the period to that employee.
    const std::string empNo = dm_.tblEmpMaster.FieldByName("EmpNo")->AsString();
    periods.Append();
    periods.FieldByName("EmpNo")->SetAsString(empNo);
}

TfrmEditInactiveEmp::TfrmEditInactiveEmp(TAccrualDataModule& dataModule, QWidget* owner)
    : TfrmInactiveInterval(dataModule, "TfrmEditInactiveEmp", "Edit Inactive Interval", owner) {}

void TfrmEditInactiveEmp::FormShow() {
    db::TtbTable& periods = dm_.tbIinactiveEmpl;
    // Runs on each show and replaces the constructor's today dates with the stored ones.
    dtpStartDate->SetDate(periods.FieldByName("INAVStartDate")->AsDateTime());
    dtpEndDate->SetDate(periods.FieldByName("INAVEndDate")->AsDateTime());
    edtComment->setText(QString::fromStdString(periods.FieldByName("INAVComment")->AsString()));
}

// Edit rather than Append, so Post overwrites the current period instead of adding one.
void TfrmEditInactiveEmp::StartWrite() { dm_.tbIinactiveEmpl.Edit(); }

}  // namespace accruals
