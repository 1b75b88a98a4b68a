/*
 * Saves one rule's hours to qualify as a new type-3 extension row, after the shared dialog's
 * checks pass.
 */
#include "accruals/extdialogs/TfrmAddHoursToQualify.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureListWindow.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/controls/ComboBox.h"

namespace accruals {

TfrmAddHoursToQualify::TfrmAddHoursToQualify(FeatureListWindow& window)
    : HoursToQualifyDialog(window, "TfrmAddHoursToQualify", "Add Applied Hours to Qualify ") {}

void TfrmAddHoursToQualify::btnSaveClick() {
    double hours = 0;
    if (!CheckFields(hours)) return;
    db::TtbTable& features = window_.DataModule().tblNewFeatures;
    AppendFeatureRow(features, window_.Policy(), window_.PayCode(), 3);
    // False marks a per-rule row, unlike the "ALL" row the list window saves with its box ticked.
    features.FieldByName("NEWLogFeature3")->SetAsBoolean(false);
    // The rule is taken from the box's text, so a typed name is stored exactly as typed.
    features.FieldByName("NEWStrFeature4")->SetAsString(ComboBox1->Text().toStdString());
    features.FieldByName("NEWFltFeature2")->SetAsFloat(hours);
    features.Post();
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
