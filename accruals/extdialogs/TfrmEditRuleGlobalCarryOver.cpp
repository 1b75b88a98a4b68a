/*
 * Shows the global carry-over row under the feature table's cursor in the shared carry-over form:
 * its rule, its carry-over type, its date and its value. On a save that passes its checks, it
 * writes all four fields back into that row.
 */
#include "accruals/extdialogs/TfrmEditRuleGlobalCarryOver.h"

#include <QLineEdit>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureListWindow.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/PictureEdit.h"

namespace accruals {

TfrmEditRuleGlobalCarryOver::TfrmEditRuleGlobalCarryOver(FeatureListWindow& window)
    : CarryOverRuleDialog(window, "TfrmEditRuleGlobalCarryOver", "Edit Rule Global Carry Over") {}

void TfrmEditRuleGlobalCarryOver::FormShow() {
    const db::TtbTable& features = window_.DataModule().tblNewFeatures;
    ComboBox1->SetText(QString::fromStdString(features.FieldByName("NEWStrFeature1")->AsString()));
    ComboBox2->SetText(QString::fromStdString(features.FieldByName("NEWStrFeature2")->AsString()));
    OvcPictureField1->SetText(QString::fromStdString(features.FieldByName("NEWStrFeature3")->AsString()));
    Edit1->setText(QString::fromStdString(rtl::FloatToStr(features.FieldByName("NEWFltFeature1")->AsFloat())));
    FillRules();
}

void TfrmEditRuleGlobalCarryOver::btnSaveClick() {
    double value = 0;
    // A failed check returns with nothing written and the dialog still open. `value` is filled
    // only for the writes below.
    if (!CheckFields(value)) return;
    db::TtbTable& features = window_.DataModule().tblNewFeatures;
    features.Edit();
    features.FieldByName("NEWStrFeature1")->SetAsString(ComboBox1->Text().toStdString());
    features.FieldByName("NEWStrFeature2")->SetAsString(ComboBox2->Text().toStdString());
    // The date goes back as the base dialog's DateText string, matching the string field it was
    // read from.
    features.FieldByName("NEWStrFeature3")->SetAsString(DateText());
    features.FieldByName("NEWFltFeature1")->SetAsFloat(value);
    // Post writes over the current row and appends none, so the list keeps the same number of
    // rows.
    features.Post();
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
