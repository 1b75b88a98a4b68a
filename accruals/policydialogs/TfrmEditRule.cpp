/*
 * Builds the Edit Accrual Rules dialog on the current row of the rules table, with the same
 * RuleFieldsPanel as Add Rule. It records the row's worked type and rule identifier at creation,
 * and takes the identifier again in FormShow once the caller's layout is in place. Save posts the
 * edited row inside an AcrlTransaction. When the identifier changed, it renames the new-feature
 * references, repeat rows and award entries that used the old one before committing. On failure it
 * puts the entered values back into the row, and saved_ tells FormClose whether to cancel a
 * pending edit.
 */
#include "accruals/policydialogs/TfrmEditRule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/AcrlTransaction.h"
#include "accruals/policydialogs/RuleFieldsPanel.h"
#include "accruals/policydialogs/RuleReferences.h"
#include "platform/db/CommitOutcome.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"

namespace accruals {

TfrmEditRule::TfrmEditRule(const PolicyDialogServices& services, RuleDialogHooks hooks, QWidget* owner)
    : ui::TForm(owner), services_(services), hooks_(std::move(hooks)) {
    SetClassName("TfrmEditRule");
    SetCaption("Edit Accrual Rules");
    SetBorderStyle(ui::bsDialog);

    pnlRule = new RuleFieldsPanel(services_.dm.dsAcrlRules);
    btnSave = new QPushButton("Save");
    btnSave->setDefault(true);
    btnCancel = new QPushButton("Cancel");
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    ui::Connect(btnSave, &QPushButton::clicked, this, &TfrmEditRule::btnSaveClick);
    pnlRule->dbcAwardRule->OnChange = [this] { ui::Guard([this] { AwardRuleChosen(); }); };
    // Unlike Add Rule, a Script File change starts a choice first and passes false as the second
    // argument.
    pnlRule->dbcScriptFile->OnChange = [this] {
        ui::Guard([this] {
            pnlRule->BeginChoice(*pnlRule->dbcScriptFile);
            pnlRule->ApplyScriptFile(true, false);
        });
    };
    // The award table opens only when TE Hours Awarded parses to exactly zero; any other value or
    // non-number does nothing.
    pnlRule->OnTimeEmployedHoursAwardedDblClick = [this] {
        try {
            if (rtl::StrToFloat(pnlRule->dbeTEHoursAwarded->text().toStdString()) != 0) return;
        } catch (const std::exception&) {
            return;
        }
        if (hooks_.ShowAwardTable) hooks_.ShowAwardTable();
    };
    pnlRule->OnHoursWorkedHoursAwardedDblClick = [this] {
        if (hooks_.RulePanelHoursAwardedDblClick) hooks_.RulePanelHoursAwardedDblClick();
    };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlRule);
    layout->addLayout(buttons);

    db::TtbTable& rules = services_.dm.tblAcrlRules;
    if (!rules.Active()) rules.Open();
    // The stored worked type may be empty; WorkedType supplies the value used in identifiers.
    workedType_ = rules.FieldByName("POLWorkedType")->AsString();
    oldIdentifier_ = RuleIdentifierOfRow(rules, WorkedType());
    // The Repeat list is set here from the row's award rule, before any user choice.
    RepeatListForAwardRule();
}

// For example, the time-employed layout gives "AdvancedCalc" whatever is stored; otherwise an
// empty stored type gives "HoursWorked" and a stored type is kept.
std::string TfrmEditRule::WorkedType() const {
    // The layout the caller showed decides; a row without a type is taken by it too.
    if (pnlRule->TimeEmployed()) return "AdvancedCalc";
    return workedType_.empty() ? "HoursWorked" : workedType_;
}

void TfrmEditRule::FormShow() {
    // The caller has shown the layout by now: the old identifier is taken under it.
    oldIdentifier_ = RuleIdentifierOfRow(services_.dm.tblAcrlRules, WorkedType());
    pnlRule->ApplyAwardRule(false);
}

// Every activation applies the script file choice to the panel again.
void TfrmEditRule::FormActivate() { pnlRule->ApplyScriptFile(true, false); }

void TfrmEditRule::FormClose(ui::TCloseAction&) {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    // After a successful save, saved_ skips the cancel; without it, any pending edit is dropped,
    // so closing without Save discards changes.
    if (!saved_ && rules.Active() && rules.State() != db::TDataSetState::dsBrowse) rules.Cancel();
}

// "User Date" rules offer only Time for Repeat; every other award rule offers Yes and No.
void TfrmEditRule::RepeatListForAwardRule() {
    if (pnlRule->dbcAwardRule->Text() == "User Date")
        RuleFieldsPanel::SetItems(*pnlRule->dbcRepeat, {"Time"});
    else
        RuleFieldsPanel::SetItems(*pnlRule->dbcRepeat, {"Yes", "No"});
}

void TfrmEditRule::AwardRuleChosen() {
    pnlRule->BeginChoice(*pnlRule->dbcAwardRule);
    pnlRule->ApplyAwardRule(true);
    RepeatListForAwardRule();
}

void TfrmEditRule::UpdateRulePanel() {
    if (pnlRule->TimeEmployed()) {
        if (hooks_.SetAddRuleCommands) hooks_.SetAddRuleCommands(true);
        return;
    }
    const bool interval = pnlRule->dbcScriptFile->Text() == "Interval";
    if (hooks_.SetAddRuleCommands) hooks_.SetAddRuleCommands(interval);
    if (hooks_.SetRulePanelIntervalLayout) hooks_.SetRulePanelIntervalLayout(interval);
}

// The policy and pay code come from the rules row after Post, so the renames act on the row that
// was just saved.
void TfrmEditRule::RenameNewFeatureReferences(const std::string& oldIdentifier, const std::string& newIdentifier) {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    accruals::RenameNewFeatureReferences(services_.dm, rules.FieldByName("POLPolicyName")->AsString(),
                                         rules.FieldByName("POLPaycode")->AsString(), oldIdentifier, newIdentifier);
}

void TfrmEditRule::RenameRuleRepeat(const std::string& oldIdentifier, const std::string& newIdentifier) {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    accruals::RenameRuleRepeat(services_.dm, rules.FieldByName("POLPolicyName")->AsString(),
                               rules.FieldByName("POLPaycode")->AsString(), oldIdentifier, newIdentifier);
}

void TfrmEditRule::RenameAwardEntries(const std::string& oldIdentifier, const std::string& newIdentifier) {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    accruals::RenameAwardEntries(services_.dm, rules.FieldByName("POLPolicyName")->AsString(),
                                 rules.FieldByName("POLPaycode")->AsString(), oldIdentifier, newIdentifier);
}

// Only a row that is in edit state and modified is written. A row in browse state, or one left
// unchanged, goes straight to saved_ and mrOk.
void TfrmEditRule::btnSaveClick() {
    struct HintAfter {
        const RuleDialogHooks& hooks;
        ~HintAfter() {
            if (hooks.UpdateAppliedHoursHint) ui::Guard(hooks.UpdateAppliedHoursHint);
        }
    } hint{hooks_};

    UpdateRulePanel();
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    // What the user entered, to put back into the row when the save is rolled back.
    std::vector<std::string> entered;
    try {
        // A row the user changed is in edit state: typing and choosing put it there.
        if (rules.State() != db::TDataSetState::dsBrowse) rules.UpdateRecord();
        if (rules.State() != db::TDataSetState::dsBrowse && rules.Modified()) {
            // Every field is kept as text by position, so the same index restores it after a
            // rollback.
            for (int i = 0; i < rules.FieldCount(); ++i) entered.push_back(rules.Fields(i)->AsString());
            if (pnlRule->TimeEmployed())
                if (const auto date = UserDateOf(pnlRule->mskUserDate->Text().toStdString()))
                    rules.FieldByName("RULEDate")->SetAsDateTime(*date);
            AcrlTransaction transaction(services_.dm);
            // The post and the renames share one transaction; an exception from either skips
            // Commit.
            rules.Post();
            const std::string newIdentifier = RuleIdentifierOfRow(rules, WorkedType());
            if (newIdentifier != oldIdentifier_) {
                RenameNewFeatureReferences(oldIdentifier_, newIdentifier);
                RenameRuleRepeat(oldIdentifier_, newIdentifier);
                RenameAwardEntries(oldIdentifier_, newIdentifier);
            }
            transaction.Commit();
        }
    } catch (const std::exception& error) {
        // entered is empty when the exception came before the snapshot, for example from
        // UpdateRecord, so nothing is restored.
        if (!entered.empty()) {
            try {
                // The row is put back into edit state and each field gets its entered text again,
                // so the user's input is kept on screen.
                rules.Edit();
                for (int i = 0; i < rules.FieldCount(); ++i) rules.Fields(i)->SetAsString(entered[i]);
            } catch (const std::exception&) {
                // The row stays as stored; the user enters the values again.
            }
        }
        // A commit whose outcome the database server could not tell may have saved the rule all the same.
        ui::ShowMessage(db::SaveFailureText("Unexpected error saving accrual rule.", error, "the rule",
                                            "look at the policy's rules before you save it again"));
        return;
    }
    saved_ = true;
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
