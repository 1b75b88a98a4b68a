/*
 * Builds the form that the add and edit dialogs of an award row share, and moves its values into
 * the award table. The constructor lays out the key fields, the condition group and Save/Cancel,
 * then fixes the mode-dependent controls once from the window's mode. Save goes to the subclass's
 * btnSaveClick, which is expected to call ReadNumbers before WriteEntryFields so that a bad number
 * stops the save before any field changes. WriteEntryFields writes only the fields of the dialog's
 * kind, which leaves an existing edit mark in place for ReplaceAwardEditMark.
 */
#include "accruals/extdialogs/AwardEntryDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/extdialogs/FeatureRows.h"
#include "accruals/extdialogs/TfrmAcrlAward.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace accruals {
namespace {

// The preset is set after the items are added, so it names one of them; for example, cbStartReq
// starts on ">=".
ui::ComboBox* Combo(QWidget* parent, std::initializer_list<const char*> items, const char* preset) {
    auto* combo = new ui::ComboBox(parent);
    for (const char* item : items) combo->AddItem(item);
    combo->SetText(preset);
    return combo;
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

AwardEntryDialog::AwardEntryDialog(TfrmAcrlAward& window, const char* className, const char* caption)
    : ui::TForm(&window), window_(window), hoursMode_(window.HoursColumnsShown()) {
    SetClassName(className);
    SetCaption(caption);
    SetBorderStyle(ui::bsDialog);

    edtPolicy = ReadOnlyEdit(this);
    edtPayCode = ReadOnlyEdit(this);
    edtRule = ReadOnlyEdit(this);
    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel("Policy", this), 0, 0);
    keys->addWidget(edtPolicy, 0, 1);
    keys->addWidget(new QLabel("PayCode", this), 1, 0);
    keys->addWidget(edtPayCode, 1, 1);
    keys->addWidget(new QLabel("Rule", this), 2, 0);
    keys->addWidget(edtRule, 2, 1);

    gbAward = new QGroupBox(this);
    lblUserDate = new QLabel("User Date", gbAward);
    cbUserDate = Combo(gbAward, {"Hire Date", "Effective Date", "User Date"}, "Hire Date");
    const std::initializer_list<const char*> comparisons = {"= ", "<", ">", "<=", ">="};
    cbStartReq = Combo(gbAward, comparisons, ">=");
    cbEndReq = Combo(gbAward, comparisons, "<=");
    cbConnector = Combo(gbAward, {"AND", "OR", "NONE"}, "AND");
    dtpStartDate = new ui::DateTimePicker(ui::DateTimeKind::Date, gbAward);
    dtpEndDate = new ui::DateTimePicker(ui::DateTimeKind::Date, gbAward);
    lblBegHours = new QLabel("Begin Hours", gbAward);
    edtBegHours = new QLineEdit(gbAward);
    lblEndHours = new QLabel("End Hours", gbAward);
    edtEndHours = new QLineEdit(gbAward);
    // Only the award starts with a value, so an untouched award field converts to 0.
    edtAward = new QLineEdit("0", gbAward);

    auto* grid = new QGridLayout(gbAward);
    grid->addWidget(lblUserDate, 0, 0);
    grid->addWidget(cbUserDate, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Start", gbAward), 1, 0);
    grid->addWidget(cbStartReq, 1, 1);
    grid->addWidget(dtpStartDate, 1, 2);
    grid->addWidget(lblBegHours, 1, 3);
    grid->addWidget(edtBegHours, 1, 4);
    grid->addWidget(new QLabel("Connector", gbAward), 2, 0);
    grid->addWidget(cbConnector, 2, 1);
    grid->addWidget(new QLabel("End", gbAward), 3, 0);
    grid->addWidget(cbEndReq, 3, 1);
    grid->addWidget(dtpEndDate, 3, 2);
    grid->addWidget(lblEndHours, 3, 3);
    grid->addWidget(edtEndHours, 3, 4);
    grid->addWidget(new QLabel("Award", gbAward), 4, 0);
    grid->addWidget(edtAward, 4, 1, 1, 2);

    // Hours mode only disables the reference date and keeps it visible; date mode hides the hours
    // controls. Both date pickers stay in both modes, but WriteEntryFields ignores them in hours
    // mode.
    if (hoursMode_) {
        gbAward->setTitle("Award based on Interval Hours worked");
        cbUserDate->setEnabled(false);
        lblUserDate->setEnabled(false);
    } else {
        gbAward->setTitle("Award based on Date");
        for (QWidget* w : {static_cast<QWidget*>(lblBegHours), static_cast<QWidget*>(edtBegHours),
                           static_cast<QWidget*>(lblEndHours), static_cast<QWidget*>(edtEndHours)})
            w->setVisible(false);
    }
    // The handler is not run at construction; the preset "AND" already agrees with the end
    // controls, which are created enabled.
    cbConnector->OnChange = [this] { ui::Guard([this] { cbConnectorChange(); }); };

    const ui::TDialogButtons buttons =
        ui::CreateDialogButtons(*this, {.okCaption = "&Save", .cancelCaption = "Cancel", .okDefault = false});
    btnSave = buttons.ok;
    btnCancel = buttons.cancel;
    // Save only dispatches to the subclass's btnSaveClick; checking, writing and closing are left
    // to it.
    ui::Connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addWidget(gbAward);
    layout->addLayout(buttons.Row());
}

void AwardEntryDialog::cbConnectorChange() {
    // Only the exact text "NONE" disables the end condition; "AND" and "OR" enable it. The
    // disabled controls keep their values, and WriteEntryFields still writes them.
    const bool endCondition = cbConnector->Text() != "NONE";
    cbEndReq->setEnabled(endCondition);
    edtEndHours->setEnabled(endCondition);
    dtpEndDate->setEnabled(endCondition);
}

// Every number is converted here, before anything is written, so a conversion error leaves the
// table buffer unchanged. In date mode, begHours and endHours stay 0 and are never written. For
// example, an award field holding "2.5" gives award 2.5.
AwardEntryDialog::Numbers AwardEntryDialog::ReadNumbers() const {
    Numbers n;
    if (hoursMode_) {
        n.begHours = FeatureNumber(edtBegHours->text().toStdString());
        n.endHours = FeatureNumber(edtEndHours->text().toStdString());
    }
    n.award = FeatureNumber(edtAward->text().toStdString());
    return n;
}

// The caller must already have the table in edit or insert and must post afterwards. Hours mode
// never touches AWDStartDate, and date mode never touches AWDBegHoursInterval. Whatever edit mark
// those fields hold therefore survives until ReplaceAwardEditMark overwrites it.
void AwardEntryDialog::WriteEntryFields(db::TtbTable& awards, const Numbers& numbers) {
    awards.FieldByName("AWDPolicy")->SetAsString(edtPolicy->text().toStdString());
    awards.FieldByName("AWDPayCode")->SetAsString(edtPayCode->text().toStdString());
    awards.FieldByName("AWDRuleIdentifier")->SetAsString(edtRule->text().toStdString());
    awards.FieldByName("AWDStartDateReq")->SetAsString(cbStartReq->Text().toStdString());
    awards.FieldByName("AWDEndDateReq")->SetAsString(cbEndReq->Text().toStdString());
    awards.FieldByName("AWDConnector")->SetAsString(cbConnector->Text().toStdString());
    awards.FieldByName("AWDHoursToAward")->SetAsFloat(numbers.award);
    if (hoursMode_) {
        awards.FieldByName("AWDRuleType")->SetAsString("HoursType");
        awards.FieldByName("AWDBegHoursInterval")->SetAsFloat(numbers.begHours);
        awards.FieldByName("AWDEndHoursInterval")->SetAsFloat(numbers.endHours);
    } else {
        awards.FieldByName("AWDRuleType")->SetAsString("DateType");
        awards.FieldByName("AWDUserDate")->SetAsString(cbUserDate->Text().toStdString());
        awards.FieldByName("AWDStartDate")->SetAsDateTime(dtpStartDate->Date());
        awards.FieldByName("AWDEndDate")->SetAsDateTime(dtpEndDate->Date());
    }
}

void AwardEntryDialog::Refuse(const std::string& text) { ui::ErrorDlg(text); }

}  // namespace accruals
