/*
 * Builds the form shared by the add and edit dialogs for a rule's hours to qualify. It has a rule
 * box filled from the library for the owning list window's policy and pay code, an hours field,
 * and Save and Cancel buttons. Save goes to the subclass's btnSaveClick, which here calls
 * CheckFields before it writes a row. FillRules and the subclasses read window_, so the list
 * window must outlive the dialog.
 */
#include "accruals/extdialogs/HoursToQualifyDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/extdialogs/FeatureListWindow.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"

namespace accruals {

HoursToQualifyDialog::HoursToQualifyDialog(FeatureListWindow& window, const char* className, const char* caption)
    : ui::TForm(&window), window_(window) {
    SetClassName(className);
    SetCaption(caption);
    SetBorderStyle(ui::bsDialog);

    ComboBox1 = new ui::ComboBox(this, ui::ComboStyle::DropDown);
    edtHoursToCompute = new QLineEdit(this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Rule Identificator", this), 0, 0);
    fields->addWidget(ComboBox1, 0, 1);
    fields->addWidget(new QLabel("Hours to compute", this), 1, 0);
    fields->addWidget(edtHoursToCompute, 1, 1);

    const ui::TDialogButtons buttons =
        ui::CreateDialogButtons(*this, {.okCaption = "&Save", .cancelCaption = "&Cancel", .okDefault = false});
    btnSave = buttons.ok;
    btnCancel = buttons.cancel;
    // Only Save is connected here, and its click goes to the subclass's btnSaveClick.
    ui::Connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.Row());
}

void HoursToQualifyDialog::FillRules() {
    std::vector<std::string> rules;
    // The library fills rules with the rule identifiers of the window's current policy and pay
    // code.
    window_.Lib().FillRuleIntervals(window_.Policy(), window_.PayCode(), rules);
    // The box text is saved and then restored around the additions, so a typed or chosen rule
    // survives. The new items are appended after any items already in the list.
    const QString text = ComboBox1->Text();
    for (const std::string& rule : rules) ComboBox1->AddItem(QString::fromStdString(rule));
    ComboBox1->SetText(text);
}

bool HoursToQualifyDialog::CheckFields(double& hours) {
    const auto refuse = [](const char* text) {
        ui::MessageDlg(text, ui::mtError, {ui::mbOK});
        return false;
    };
    // The checks run in order, rule first, so only the first missing field is reported. On a false
    // return, hours keeps whatever value the caller gave it.
    if (ComboBox1->Text().isEmpty()) return refuse("You have to choice the rule Identificator.");
    if (edtHoursToCompute->text().isEmpty()) return refuse("You have to enter Applied Hours to qualify value.");
    // Text that is not a number raises an error from here instead of returning false.
    hours = FeatureNumber(edtHoursToCompute->text().toStdString());
    return true;
}

}  // namespace accruals
