/*
 * Edits one pay-code entry in a dialog with pay code, zone, hours and an optional pay-in-advance
 * date. FormCreate fills the two lists from the code tables. FormShow then reads Entry, so Entry
 * has to be set before the dialog shows, as OpenPayCodeDialog does. OK builds a new entry from the
 * controls and checks the hours and the accrual balance. Then, by mode, it only returns the entry,
 * appends it to the day or replaces the day's entry of that code.
 */
#include "schedule/dialogs/TfrmAdvSchOperation.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/PictureEdit.h"
#include "schedule/dialogs/AccrualBalance.h"
#include "schedule/dialogs/CodeLists.h"
#include "schedule/dialogs/PayCodeEntries.h"
#include "schedule/dialogs/TimeText.h"

namespace schedule {

TfrmAdvSchOperation::TfrmAdvSchOperation(QWidget* owner, TSchedule& day, int mode)
    : ui::TForm(owner), day_(day), mode_(mode) {
    SetClassName("TfrmAdvSchOperation");
    setObjectName(QStringLiteral("frmAdvSchOperation"));
    SetCaption("Paycodes");
    SetBorderStyle(ui::bsDialog);

    cmbPayCode = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    cmbZoneCode = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    mskHours = new ui::PictureEdit(QStringLiteral("HH:MM"), this);
    mskHours->setFixedWidth(52);
    chkPayInAdvance = new QCheckBox(this);
    dtpPayDate = new ui::DateTimePicker(ui::DateTimeKind::Date, this);
    dtpPayDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // Stays disabled until Pay in Advance is checked; chkPayInAdvanceClick follows the check box,
    // and FormShow's setChecked in Modify reaches it through toggled.
    dtpPayDate->setEnabled(false);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Pay Code:"), cmbPayCode);
    form->addRow(QStringLiteral("Zone Code:"), cmbZoneCode);
    form->addRow(QStringLiteral("Hours:"), mskHours);
    auto* advance = new QHBoxLayout;
    advance->addWidget(chkPayInAdvance);
    advance->addWidget(dtpPayDate, 1);
    form->addRow(QStringLiteral("Pay in Advance:"), advance);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(297, 175);

    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    // OK has no bound modal result: btnOkClick decides whether to close, so a failed check can
    // keep the dialog open.
    ui::Connect(btnOk, &QPushButton::clicked, this, &TfrmAdvSchOperation::btnOkClick);
    ui::Connect(chkPayInAdvance, &QCheckBox::toggled, this, &TfrmAdvSchOperation::chkPayInAdvanceClick);
}

void TfrmAdvSchOperation::FormCreate() {
    for (const std::string& item : ReadCodeList(TCodeList::AdvancePayCode))
        cmbPayCode->AddItem(QString::fromStdString(item));
    // The first item is the default, or none on an empty list; FormShow may move the selection to
    // the entry's code.
    cmbPayCode->SetItemIndex(cmbPayCode->Count() > 0 ? 0 : -1);
    for (const std::string& item : ReadCodeList(TCodeList::ZoneName))
        cmbZoneCode->AddItem(QString::fromStdString(item));
    cmbZoneCode->SetItemIndex(cmbZoneCode->Count() > 0 ? 0 : -1);
    dtpPayDate->SetDateTime(rtl::Now());
}

void TfrmAdvSchOperation::FormShow() {
    if (mode_ == kPayCodeAdd) SetCaption("Add Hours");
    if (mode_ == kPayCodeHours) SetCaption("Hours");
    const std::string code = rtl::Trim(Entry.PayCode);
    for (int i = 0; i < cmbPayCode->Count(); ++i) {
        if (ItemCode(cmbPayCode->Items(i).toStdString()) == code) {
            cmbPayCode->SetItemIndex(i);
            break;
        }
    }
    if (mode_ == kPayCodeModify) {
        SetCaption("Modifing Pay Code - " + code);
        // Locked so the rebuilt entry keeps the code the entry was opened with.
        cmbPayCode->setEnabled(false);
        for (int i = 0; i < cmbZoneCode->Count(); ++i) {
            // The default of one below the entry's zone means an item whose code is not a number
            // never matches: for zone 3 such an item reads as 2.
            if (rtl::StrToIntDef(ItemCode(cmbZoneCode->Items(i).toStdString()), Entry.ZoneCode - 1) == Entry.ZoneCode) {
                cmbZoneCode->SetItemIndex(i);
                break;
            }
        }
        mskHours->SetValue(QString::fromStdString(HoursToMask(Entry.PayHour)));
        chkPayInAdvance->setChecked(Entry.PayMode == 1);
        dtpPayDate->SetDate(Entry.PayDate);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmAdvSchOperation::chkPayInAdvanceClick() { dtpPayDate->setEnabled(chkPayInAdvance->isChecked()); }

void TfrmAdvSchOperation::btnOkClick() {
    if (rtl::Trim(mskHours->Value().toStdString()).empty()) {
        ui::ShowMessage(kEnterValidHours);
        return;
    }
    const std::string payCode = ItemCode(cmbPayCode->Text().toStdString());
    int balance = 0;
    // The balance limits the hours only when one is found for the employee and code; too few hours
    // close the dialog with Cancel.
    if (FindAccrualBalance(day_.EmpNo(), payCode, balance) && balance < MaskToHours(mskHours->Text().toStdString())) {
        ui::MessageDlg(kNotEnoughHours, ui::mtError, {ui::mbOK});
        SetModalResult(ui::mrCancel);
        return;
    }

    TPayCodeEntry entry;
    entry.PayCode = payCode;
    entry.ZoneCode = rtl::StrToInt(ItemCode(cmbZoneCode->Text().toStdString()));
    entry.PayHour = MaskToHours(mskHours->Text().toStdString());
    entry.PayMode = chkPayInAdvance->isChecked() ? 1 : 0;
    // The schedule's own date unless the entry is paid in advance.
    entry.PayDate = chkPayInAdvance->isChecked() ? dtpPayDate->Date() : day_.SchDate();
    // Stored before the mode's step, so the caller gets the built entry back even when Add refuses
    // or Modify finds nothing.
    Entry = entry;

    switch (mode_) {
        case kPayCodeHours:
            SetModalResult(ui::mrOk);
            break;
        case kPayCodeAdd:
            // A code already on the day is refused and the dialog closes with Cancel, leaving the
            // day unchanged.
            if (DayHasPayCode(day_, entry.PayCode)) {
                ui::ShowMessage(kPayCodeExists);
                SetModalResult(ui::mrCancel);
                break;
            }
            day_.AddEntry(entry);
            SetModalResult(ui::mrOk);
            break;
        case kPayCodeModify:
            // Without an entry of the pay code nothing happens and the dialog stays open.
            if (ReplacePayCodeEntry(day_, entry)) SetModalResult(ui::mrOk);
            break;
        default:
            break;
    }
}

ui::TModalResult OpenPayCodeDialog(QWidget* owner, TSchedule& day, int mode, TPayCodeEntry& entry) {
    // The entry goes in before ShowModal because FormShow reads it, and it comes back whatever the
    // result.
    ui::FormPtr<TfrmAdvSchOperation> dialog = ui::Create<TfrmAdvSchOperation>(owner, day, mode);
    dialog->Entry = entry;
    const ui::TModalResult result = dialog->ShowModal();
    entry = dialog->Entry;
    return result;
}

}  // namespace schedule
