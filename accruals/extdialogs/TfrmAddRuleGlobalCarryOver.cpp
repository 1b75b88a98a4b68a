/*
 * Adds a rule's global carry over as a new type-2 extension row, after the shared carry-over
 * dialog's checks pass.
 */
#include "accruals/extdialogs/TfrmAddRuleGlobalCarryOver.h"

#include <QLineEdit>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureListWindow.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/controls/ComboBox.h"

namespace accruals {

TfrmAddRuleGlobalCarryOver::TfrmAddRuleGlobalCarryOver(FeatureListWindow& window)
    : CarryOverRuleDialog(window, "TfrmAddRuleGlobalCarryOver", "Add Rule Global Carry Over") {}

void TfrmAddRuleGlobalCarryOver::FormCreate() {
    // Clearing first means the list holds only the rules FillRules adds, whatever it held before.
    ComboBox1->Clear();
    FillRules();
}

void TfrmAddRuleGlobalCarryOver::btnSaveClick() {
    double value = 0;
    if (!CheckFields(value)) return;
    db::TtbTable& features = window_.DataModule().tblNewFeatures;
    AppendFeatureRow(features, window_.Policy(), window_.PayCode(), 2);
    // Every row added here is written with NEWLogFeature2 set to true.
    features.FieldByName("NEWLogFeature2")->SetAsBoolean(true);
    features.FieldByName("NEWStrFeature1")->SetAsString(ComboBox1->Text().toStdString());
    features.FieldByName("NEWStrFeature2")->SetAsString(ComboBox2->Text().toStdString());
    // The date text is stored only when the second box reads exactly "Date"; any other choice
    // leaves NEWStrFeature3 unset.
    if (ComboBox2->Text() == "Date") features.FieldByName("NEWStrFeature3")->SetAsString(DateText());
    // value is the number that CheckFields converted from the entered text.
    features.FieldByName("NEWFltFeature1")->SetAsFloat(value);
    features.Post();
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
