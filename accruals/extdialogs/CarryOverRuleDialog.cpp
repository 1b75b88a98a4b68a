/*
 * Builds the form that the add and edit dialogs of a global carry-over row share. The constructor
 * lays out the rule, the kind of carry-over, the month/day field and the value, then sends Save to
 * the subclass's btnSaveClick. FillRules loads the rule identifiers of the list window's current
 * pay code. CheckFields then validates the fields and converts the value before the subclass
 * writes anything.
 */
#include "accruals/extdialogs/CarryOverRuleDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/extdialogs/FeatureListWindow.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/PictureEdit.h"

namespace accruals {

CarryOverRuleDialog::CarryOverRuleDialog(FeatureListWindow& window, const char* className, const char* caption)
    : ui::TForm(&window), window_(window) {
    SetClassName(className);
    SetCaption(caption);
    SetBorderStyle(ui::bsDialog);

    // The drop-down style lets a rule identifier be typed as well as picked.
    ComboBox1 = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    ComboBox2 = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    for (const char* kind : {"Date", "Hire Date", "Effective Date"}) ComboBox2->AddItem(kind);
    // The kind starts empty, so CheckFields refuses a save until a kind is chosen.
    ComboBox2->SetText("");
    lblDate = new QLabel("Date", this);
    OvcPictureField1 = new ui::PictureEdit("MM/DD", this);
    OvcPictureField1->setMaximumWidth(60);
    Edit1 = new QLineEdit(this);
    ComboBox2->OnChange = [this] { ui::Guard([this] { ComboBox2Change(); }); };

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Rule Identificator", this), 0, 0);
    fields->addWidget(ComboBox1, 0, 1);
    fields->addWidget(new QLabel("Type Of Carry Over", this), 1, 0);
    fields->addWidget(ComboBox2, 1, 1);
    fields->addWidget(lblDate, 2, 0);
    fields->addWidget(OvcPictureField1, 2, 1);
    fields->addWidget(new QLabel("Value", this), 3, 0);
    fields->addWidget(Edit1, 3, 1);

    const ui::TDialogButtons buttons =
        ui::CreateDialogButtons(*this, {.okCaption = "&Save", .cancelCaption = "&Cancel", .okDefault = false});
    btnSave = buttons.ok;
    btnCancel = buttons.cancel;
    ui::Connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.Row());
}

void CarryOverRuleDialog::ComboBox2Change() {
    const bool date = ComboBox2->Text() == "Date";
    lblDate->setEnabled(date);
    OvcPictureField1->setEnabled(date);
    // Emptying the field makes DateText return "" for every kind other than "Date".
    if (!date) OvcPictureField1->Clear();
}

void CarryOverRuleDialog::FillRules() {
    std::vector<std::string> rules;
    window_.Lib().FillRuleIntervals(window_.Policy(), window_.PayCode(), rules);
    // The typed text is saved before the items are appended and restored after them. The list is
    // not cleared, so items are added to whatever it already holds.
    const QString text = ComboBox1->Text();
    for (const std::string& rule : rules) ComboBox1->AddItem(QString::fromStdString(rule));
    ComboBox1->SetText(text);
}

std::string CarryOverRuleDialog::DateText() const {
    const std::string text = OvcPictureField1->Text().toStdString();
    // An empty mask shows only its separator, so "  /  " trims to "/" and gives "". A partial
    // entry such as "03/  " is returned unchanged.
    return rtl::Trim(text) == "/" ? std::string() : text;
}

// The value is converted last, so a non-numeric value raises only after the other three checks
// have passed. The value is set only when every check passes.
bool CarryOverRuleDialog::CheckFields(double& value) {
    const auto refuse = [](const char* text) {
        ui::MessageDlg(text, ui::mtError, {ui::mbOK});
        return false;
    };
    // The date is required only for the kind "Date"; the other kinds skip that check.
    if (ComboBox1->Text().isEmpty()) return refuse("You have to choice the rule Identificator.");
    if (ComboBox2->Text().isEmpty()) return refuse("You have the type of Carry Over.");
    if (ComboBox2->Text() == "Date" && DateText().empty()) return refuse("The date (MM/DD) is not specified.");
    value = FeatureNumber(Edit1->text().toStdString());
    return true;
}

}  // namespace accruals
