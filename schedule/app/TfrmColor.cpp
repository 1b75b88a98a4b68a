/*
 * Dialog of four colour combo boxes, one per kind of day cell, set out in pairs under their
 * labels. FormCreate fills them from the stored colours. OK writes all four back with WriteColors
 * and closes with mrOk. Cancel closes with mrCancel without writing. The main window reads the
 * colours again only after mrOk.
 */
#include "schedule/app/TfrmColor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ColorComboBox.h"
#include "schedule/grid/GridSettings.h"

namespace schedule {

TfrmColor::TfrmColor(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmColor");
    SetCaption("Color Settings...");
    SetBorderStyle(ui::bsDialog);
    lblRegular = new QLabel("Regular", this);
    lblScheduledTimeOff = new QLabel("Scheduled Time Off", this);
    lblHoliday = new QLabel("Holiday", this);
    lblMultipleSchedules = new QLabel("Multiple Schedules", this);
    cmbRegularColor = new ui::ColorComboBox(this);
    cmbScheduledTimeOffColor = new ui::ColorComboBox(this);
    cmbHolidayColor = new ui::ColorComboBox(this);
    cmbMultpleSchedulesColor = new ui::ColorComboBox(this);
    // Cancel's automatic result is mrNone, so the dialog closes only when btnCancelClick sets
    // mrCancel.
    const ui::TDialogButtons buttons =
        ui::CreateDialogButtons(*this, {.okCaption = "&Ok", .cancelCaption = "&Cancel", .cancelResult = ui::mrNone});
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    // Two columns: each label row sits above its combo row, and the button row spans both columns
    // at the bottom.
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblRegular, 0, 0);
    layout->addWidget(lblScheduledTimeOff, 0, 1);
    layout->addWidget(cmbRegularColor, 1, 0);
    layout->addWidget(cmbScheduledTimeOffColor, 1, 1);
    layout->addWidget(lblHoliday, 2, 0);
    layout->addWidget(lblMultipleSchedules, 2, 1);
    layout->addWidget(cmbHolidayColor, 3, 0);
    layout->addWidget(cmbMultpleSchedulesColor, 3, 1);
    layout->addLayout(buttons.Row(), 4, 0, 1, 2);

    ui::Connect(btnOk, &QPushButton::clicked, this, &TfrmColor::btnOkClick);
    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmColor::btnCancelClick);
}

// Runs when the form is created, so the combos open on the colours stored now rather than on
// defaults.
void TfrmColor::FormCreate() {
    const TScheduleColors colors = ReadColors();
    cmbRegularColor->SetSelected(colors.RegularColor);
    cmbScheduledTimeOffColor->SetSelected(colors.TimeOffColor);
    cmbHolidayColor->SetSelected(colors.HolidayColor);
    cmbMultpleSchedulesColor->SetSelected(colors.MultipleColor);
}

// All four colours are written together, then mrOk tells the caller to read them again.
void TfrmColor::btnOkClick() {
    TScheduleColors colors;
    colors.RegularColor = cmbRegularColor->Selected();
    colors.TimeOffColor = cmbScheduledTimeOffColor->Selected();
    colors.HolidayColor = cmbHolidayColor->Selected();
    colors.MultipleColor = cmbMultpleSchedulesColor->Selected();
    WriteColors(colors);
    SetModalResult(ui::mrOk);
}

void TfrmColor::btnCancelClick() { SetModalResult(ui::mrCancel); }

}  // namespace schedule
