/*
 * Shows the hours-to-qualify extension row under the feature table's cursor in the shared form. On
 * a save that passes its checks, it writes the rule and the hours back into that same row.
 */
#include "accruals/extdialogs/TfrmEditHoursToQualify.h"

#include <QLineEdit>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureListWindow.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/controls/ComboBox.h"

namespace accruals {

TfrmEditHoursToQualify::TfrmEditHoursToQualify(FeatureListWindow& window)
    : HoursToQualifyDialog(window, "TfrmEditHoursToQualify", "Edit Hours To Qualify") {}

void TfrmEditHoursToQualify::FormShow() {
    const db::TtbTable& features = window_.DataModule().tblNewFeatures;
    ComboBox1->SetText(QString::fromStdString(features.FieldByName("NEWStrFeature4")->AsString()));
    edtHoursToCompute->setText(
        QString::fromStdString(rtl::FloatToStr(features.FieldByName("NEWFltFeature2")->AsFloat())));
    // FillRules from the base dialog runs last, after the stored values are already on show.
    FillRules();
}

void TfrmEditHoursToQualify::btnSaveClick() {
    double hours = 0;
    // If the check is refused, nothing is written and the dialog stays open. On success, `hours`
    // holds the entered number.
    if (!CheckFields(hours)) return;
    db::TtbTable& features = window_.DataModule().tblNewFeatures;
    features.Edit();
    features.FieldByName("NEWStrFeature4")->SetAsString(ComboBox1->Text().toStdString());
    features.FieldByName("NEWFltFeature2")->SetAsFloat(hours);
    features.Post();
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
