/*
 * Builds the hours-to-qualify window on FeatureListWindow, which lists the pay code's type-3
 * extension rows, and adds above the list a single value that covers every rule. FormActivate
 * looks for an "ALL" row to set the box and the value. EnableByType then enables either the value
 * and Save or the list. chkTypeClick offers to delete the rows of the way being left, and
 * btnSaveClick stores the single value. The list's add and edit commands open
 * TfrmAddHoursToQualify and TfrmEditHoursToQualify modally.
 */
#include "accruals/extdialogs/TfrmAcrlHoursToQualify.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/FeatureRows.h"
#include "accruals/extdialogs/TfrmAddHoursToQualify.h"
#include "accruals/extdialogs/TfrmEditHoursToQualify.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

// The rule name that marks the row holding one value for every rule.
constexpr const char* kAllRules = "ALL";

// Rule identifier of the current row: per-rule rows hold a rule name here, and the single shared
// row holds "ALL".
std::string RuleOf(const db::TtbTable& features) { return features.FieldByName("NEWStrFeature4")->AsString(); }

}  // namespace

TfrmAcrlHoursToQualify::TfrmAcrlHoursToQualify(TAccrualDataModule& dataModule, AccrualFrame& frame, QWidget* owner)
    : FeatureListWindow(
          dataModule, frame, owner,
          {"TfrmAcrlHoursToQualify", "Apply Hours to Qualify", "Applied Hours to compute",
           "&Add Applied Hours to compute", "&Edit Applied Hours to compute", "&Delete Applied Hours to compute"},
          3, {{"NEWStrFeature4", "Rule Identificator", 150}, {"NEWFltFeature2", "Hours to compute", 110}}, 4) {
    chkType = new QCheckBox("Applied for All Rules ", this);
    lblValue = new QLabel("Value", this);
    edtHoursToCompute = new QLineEdit(this);
    edtHoursToCompute->setMaximumWidth(90);
    btnSave = new QPushButton("&Save", this);
    btnCancel = new QPushButton("&Cancel", this);
    ui::Connect(chkType, &QCheckBox::clicked, this, [this] { chkTypeClick(); });
    ui::Connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    ui::Connect(btnCancel, &QPushButton::clicked, this, [this] { Close(); });
    SetCancelButton(btnCancel);
    // "&Cancel" closes this window; it has no "Close" of its own.
    btnClose->setVisible(false);

    auto* all = new QHBoxLayout;
    all->addWidget(chkType);
    all->addSpacing(12);
    all->addWidget(lblValue);
    all->addWidget(edtHoursToCompute);
    all->addStretch();
    all->addWidget(btnSave);
    all->addWidget(btnCancel);
    Body()->insertLayout(2, all);
}

void TfrmAcrlHoursToQualify::EnableByType() {
    const bool all = chkType->isChecked();
    // Ticked, the value and Save are usable and the list is locked. Cleared, it is the reverse,
    // and the typed value is dropped so a later tick starts empty.
    btnSave->setEnabled(all);
    lblValue->setEnabled(all);
    edtHoursToCompute->setEnabled(all);
    gbRows->setEnabled(!all);
    grdRows->setEnabled(!all);
    if (!all) edtHoursToCompute->clear();
}

void TfrmAcrlHoursToQualify::FormActivate() {
    if (askingToRemove_) return;
    db::TtbTable& features = dm_.tblNewFeatures;
    bool found = false;
    // Scans from the first row. The break leaves the cursor on the "ALL" row, so its
    // NEWFltFeature2 is read below; without such a row the scan ends at Eof.
    for (features.First(); !features.Eof(); features.Next())
        if (RuleOf(features) == kAllRules) {
            found = true;
            break;
        }
    if (found) {
        edtHoursToCompute->setText(
            QString::fromStdString(rtl::FloatToStr(features.FieldByName("NEWFltFeature2")->AsFloat())));
        chkType->setChecked(true);
    } else {
        edtHoursToCompute->clear();
        chkType->setChecked(false);
    }
    EnableByType();
}

void TfrmAcrlHoursToQualify::chkTypeClick() {
    EnableByType();
    db::TtbTable& features = dm_.tblNewFeatures;
    // Only the current row is examined. An empty table, or a current row with an empty rule name,
    // stops here after the enabling.
    const std::string current = features.IsEmpty() ? std::string() : RuleOf(features);
    if (current.empty()) return;
    const bool all = chkType->isChecked();
    // Nothing needs removing when the box already matches the current row, for example ticked on
    // an "ALL" row or cleared on a rule row.
    if (all == (current == kAllRules)) return;
    // The box keeps its new state whatever the answer: the question's closing must not read the rows back
    // into it (they are removed only after the answer).
    askingToRemove_ = true;
    const int answer =
        ui::MessageDlg("The system is going to remove your sub Rules ?", ui::mtConfirmation, {ui::mbYes, ui::mbNo});
    askingToRemove_ = false;
    // Answering No leaves every row in place and keeps the box as clicked.
    if (answer != ui::mrYes) return;
    // Ticked: the rule rows go and the "ALL" rows stay; cleared: every row goes.
    features.First();
    // The cursor advances with Next only past rows that are kept; after a Delete the loop tests
    // the cursor's row again without calling Next.
    while (!features.Eof()) {
        if (!all || RuleOf(features) != kAllRules)
            features.Delete();
        else
            features.Next();
    }
}

void TfrmAcrlHoursToQualify::btnSaveClick() {
    // Only the value is checked here; Save is enabled only while the box is ticked.
    if (edtHoursToCompute->text().isEmpty()) {
        ui::MessageDlg("You have to enter Applied Hours to qualify value.", ui::mtError, {ui::mbOK});
        return;
    }
    // A non-number raises an error here, before any row is touched.
    const double hours = FeatureNumber(edtHoursToCompute->text().toStdString());
    db::TtbTable& features = dm_.tblNewFeatures;
    // The pay code's first type-3 row takes the value, whichever rule it names.
    if (features.FindKey({FeaturePolicyName(Policy()), PayCode(), 3})) {
        features.Edit();
    } else {
        // A new row becomes the "ALL" row, while a found row keeps the rule name it had.
        AppendFeatureRow(features, Policy(), PayCode(), 3);
        features.FieldByName("NEWStrFeature4")->SetAsString(kAllRules);
    }
    // The flag follows the box, which is ticked whenever Save is enabled.
    features.FieldByName("NEWLogFeature3")->SetAsBoolean(chkType->isChecked());
    features.FieldByName("NEWFltFeature2")->SetAsFloat(hours);
    features.Post();
}

void TfrmAcrlHoursToQualify::ShowAddDialog() { ui::Create<TfrmAddHoursToQualify>(*this)->ShowModal(); }

void TfrmAcrlHoursToQualify::ShowEditDialog() { ui::Create<TfrmEditHoursToQualify>(*this)->ShowModal(); }

}  // namespace accruals
