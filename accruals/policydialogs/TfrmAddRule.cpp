/*
 * Builds the Add Rule dialog around a RuleFieldsPanel bound to the rules data source. Creation
 * narrows the From Date list using the existing rules of the selected policy and pay code.
 * FormShow opens the tables, narrows Script File for pay codes of type interval, fills Repeat and
 * inserts the new row, and change handlers then keep Repeat in step with Award Rule and From
 * Interval. Save writes the pending control text, may show the Rule Frequency dialog, sets the
 * policy, pay code and worked type, runs CheckValues, posts, and has AcrlLib delete incomplete
 * rules. FormClose cancels a row that is still being inserted.
 */
#include "accruals/policydialogs/TfrmAddRule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/policydialogs/RuleFieldsPanel.h"
#include "accruals/policydialogs/RuleReferences.h"
#include "accruals/policydialogs/TfrmRuleRepeat.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"

namespace accruals {
namespace {

// The rule values that may not be negative, with the name each message gives them.
struct NonNegative {
    // Looked up on tblAcrlRules with FieldByName.
    const char* field;
    const char* message;
};
// CheckValues tests every entry and shows a box for each failing one, so a row with two negative
// values shows two messages.
constexpr NonNegative kNonNegative[] = {
    {"RULEOneTimeBonus", "One Time Bonus can not be a negative value."},
    {"RULEHoursAwarded", "Hours To Be Awarded can not be a negative value."},
    {"RULEAwardEvery", "Award Every can not be a negative value."},
    {"RULEMaxCarryOver", "Max Carry Over can not be a negative value."},
    {"RULEHoursToQualify", "Applied Hours To Qualify can not be a negative value."},
    {"RULEMaxBalance", "Maximum Balance Allowed can not be a negative value."},
};

}  // namespace

TfrmAddRule::TfrmAddRule(const PolicyDialogServices& services, RuleDialogHooks hooks, QWidget* owner)
    : ui::TForm(owner), services_(services), hooks_(std::move(hooks)) {
    SetClassName("TfrmAddRule");
    SetCaption("Add Rule");
    SetBorderStyle(ui::bsDialog);

    pnlRule = new RuleFieldsPanel(services_.dm.dsAcrlRules);
    btnSave = new QPushButton("Save");
    btnSave->setDefault(true);
    btnCancel = new QPushButton("Cancel");
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    ui::Connect(btnSave, &QPushButton::clicked, this, &TfrmAddRule::btnSaveClick);
    pnlRule->dbcAwardRule->OnChange = [this] { ui::Guard([this] { AwardRuleChosen(); }); };
    // From Interval, Repeat and From Time all lead to UpdateRepeatList, which looks only at the
    // From Interval text and the size of the Repeat list.
    pnlRule->dbcFromInterval->OnChange = [this] { ui::Guard([this] { UpdateRepeatList(); }); };
    pnlRule->dbcRepeat->OnChange = [this] { ui::Guard([this] { UpdateRepeatList(); }); };
    pnlRule->dbeFromTime->OnChange = [this] { ui::Guard([this] { UpdateRepeatList(); }); };
    pnlRule->dbcScriptFile->OnChange = [this] { ui::Guard([this] { pnlRule->ApplyScriptFile(true, true); }); };
    pnlRule->OnTimeEmployedHoursAwardedDblClick = [this] { TimeEmployedHoursAwardedDblClick(); };
    // The hours-worked double click goes only to the hook; with no hook set, nothing happens.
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

    // A pay code whose rules already include a "User Date" rule offers only that rule's From Date.
    db::TtbTable& existing = services_.dm.tblMyAcrlRules;
    // The range is set on tblMyAcrlRules, not tblAcrlRules, and both ends are {policy, payCode},
    // so only the rules of that policy and pay code are scanned. The first "User Date" rule found
    // replaces the From Date list with its single date; with none, the list stays as it was.
    if (!existing.Active()) existing.Open();
    const std::string policy = services_.frame.SelectedPolicy(), payCode = services_.frame.SelectedPayCode();
    existing.SetRange({policy, payCode}, {policy, payCode});
    for (existing.First(); !existing.Eof(); existing.Next()) {
        if (existing.FieldByName("RULEAwardRule")->AsString() != "User Date") continue;
        pnlRule->dbcFromDate->Clear();
        pnlRule->dbcFromDate->AddItem(QString::fromStdString(existing.FieldByName("RULEFromDate")->AsString()));
        break;
    }
    // The range is cancelled after the scan, also when the loop left through break.
    existing.CancelRange();
}

// The Interval test reads whatever row tblAcrlRules is on before Insert. Script File is narrowed
// only when that row is "Interval" and CountRules reports at least one rule for the selected pay
// code. The lists are set before Insert, and the panel then applies award rule and script file
// without a user choice.
void TfrmAddRule::FormShow() {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    if (!rules.Active()) rules.Open();
    if (!services_.dm.tblAcrlInterval.Active()) services_.dm.tblAcrlInterval.Open();
    // A pay code that has rules of type "Interval" takes only rules of that type.
    const bool currentIsInterval = !rules.IsEmpty() && rules.FieldByName("RULEScriptFile")->AsString() == "Interval";
    AcrlLib lib(services_.host);
    if (currentIsInterval && lib.CountRules(services_.frame.SelectedPolicy(), services_.frame.SelectedPayCode()) > 0)
        RuleFieldsPanel::SetItems(*pnlRule->dbcScriptFile, {"Interval"});
    RuleFieldsPanel::SetItems(*pnlRule->dbcRepeat, {"Yes", "No", "Time"});
    rules.Insert();
    pnlRule->ApplyAwardRule(false);
    pnlRule->ApplyScriptFile(false, false);
}

// Only a row still in insert state is cancelled; after a successful Post the state has changed, so
// the saved row stays.
void TfrmAddRule::FormClose(ui::TCloseAction&) {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    if (rules.Active() && rules.State() == db::TDataSetState::dsInsert) rules.Cancel();
}

// When "Date" is chosen and Repeat holds "Time" or fewer than two entries, the list becomes Yes,
// No. For example, Yes, No, Time becomes Yes, No.
void TfrmAddRule::AwardRuleChosen() {
    pnlRule->BeginChoice(*pnlRule->dbcAwardRule);
    pnlRule->ApplyAwardRule(true);
    if (pnlRule->dbcAwardRule->Text() == "Date") {
        ui::TDBComboBox& repeat = *pnlRule->dbcRepeat;
        if (repeat.IndexOf("Time") >= 0 || repeat.Count() < 2) RuleFieldsPanel::SetItems(repeat, {"Yes", "No"});
    }
}

// The list is switched by its size: From Interval with text and 2 entries gives three, empty From
// Interval and 3 entries gives two. Any other size, such as 1, is left as it is.
void TfrmAddRule::UpdateRepeatList() {
    ui::TDBComboBox& repeat = *pnlRule->dbcRepeat;
    const bool interval = !pnlRule->dbcFromInterval->Text().isEmpty();
    if (interval && repeat.Count() == 2)
        RuleFieldsPanel::SetItems(repeat, {"Yes", "No", "Time"});
    else if (!interval && repeat.Count() == 3)
        RuleFieldsPanel::SetItems(repeat, {"Yes", "No"});
}

// The award table opens only when TE Hours Awarded parses to exactly zero; text such as "5" or
// "abc" does nothing.
void TfrmAddRule::TimeEmployedHoursAwardedDblClick() {
    try {
        if (rtl::StrToFloat(pnlRule->dbeTEHoursAwarded->text().toStdString()) != 0) return;
    } catch (const std::exception&) {
        return;  // not a number: no award table
    }
    if (hooks_.ShowAwardTable) hooks_.ShowAwardTable();
}

// With the time-employed layout, adding rules is always allowed and the interval layout hook is
// not called.
void TfrmAddRule::UpdateRulePanel() {
    if (pnlRule->TimeEmployed()) {
        if (hooks_.SetAddRuleCommands) hooks_.SetAddRuleCommands(true);
        return;
    }
    // A pay code whose rule has no interval takes no further rule.
    const bool interval = pnlRule->dbcScriptFile->Text() == "Interval";
    if (hooks_.SetAddRuleCommands) hooks_.SetAddRuleCommands(interval);
    if (hooks_.SetRulePanelIntervalLayout) hooks_.SetRulePanelIntervalLayout(interval);
}

// Every check runs even after one fails, so the user sees all messages. The From Time sign is
// tested only when the record was written; otherwise the invalid-value message takes its place.
// For example, an invalid From Time and a Max Balance of -1 give two messages and false.
bool TfrmAddRule::CheckValues(bool recordWritten) {
    db::TtbTable& rules = services_.dm.tblAcrlRules;
    bool passed = true;
    if (!recordWritten) {
        ui::ShowMessage("From Time contains an invalid or non-numeric value.");
        passed = false;
    } else if (rules.FieldByName("RULEFromTime")->AsFloat() < 0) {
        ui::ShowMessage("From Time can not be a negative value.");
        passed = false;
    }
    for (const NonNegative& check : kNonNegative) {
        if (rules.FieldByName(check.field)->AsFloat() >= 0) continue;
        ui::ShowMessage(check.message);
        passed = false;
    }
    // The message appears only when both From Interval and Award Interval are empty; one filled
    // field passes.
    if (rules.FieldByName("RULEFromInterval")->AsString().empty() &&
        rules.FieldByName("RULEAwardInterval")->AsString().empty()) {
        ui::ShowMessage(
            "You have not completed all the required fields.\r\nYou must specify From Interval and Award Interval.");
        passed = false;
    }
    return passed;
}

// The HintAfter destructor runs the UpdateAppliedHoursHint hook on every way out: success, an
// early return after failed checks, or an exception from Post.
void TfrmAddRule::btnSaveClick() {
    struct HintAfter {
        const RuleDialogHooks& hooks;
        ~HintAfter() {
            if (hooks.UpdateAppliedHoursHint) ui::Guard(hooks.UpdateAppliedHoursHint);
        }
    } hint{hooks_};

    db::TtbTable& rules = services_.dm.tblAcrlRules;
    UpdateRulePanel();
    // The controls' pending text goes into the row; a From Time that is not a number fails here.
    bool recordWritten = true;
    try {
        // If this throws, recordWritten is false and CheckValues later reports From Time as
        // invalid.
        rules.UpdateRecord();
    } catch (const std::exception&) {
        recordWritten = false;
    }
    // The frequency row is written before the checks, and stays even if the rule is not saved.
    if (pnlRule->dbcRepeat->Text() == "Time") ui::Create<TfrmRuleRepeat>(services_)->ShowModal();
    if (recordWritten) {
        try {
            db::TtbTable& payCodes = services_.dm.tblAcrlPayCode;
            // The policy and pay code come from the current row of tblAcrlPayCode, so that table
            // must be on the pay code the rule belongs to.
            rules.FieldByName("POLPolicyName")->SetAsString(payCodes.FieldByName("POLPolicyName")->AsString());
            rules.FieldByName("POLPayCode")->SetAsString(payCodes.FieldByName("PAYPaycode")->AsString());
            if (pnlRule->TimeEmployed()) {
                rules.FieldByName("POLWorkedType")->SetAsString("AdvancedCalc");
            } else {
                // Hours-worked rules get From Time 88 and From Interval "Years" over whatever was
                // entered. This happens before CheckValues, so the From Time and interval checks
                // see these values.
                rules.FieldByName("POLWorkedType")->SetAsString("HoursWorked");
                rules.FieldByName("RULEFromTime")->SetAsFloat(88);
                rules.FieldByName("RULEFromInterval")->SetAsString("Years");
            }
        } catch (const std::exception&) {
            recordWritten = false;
        }
    }
    if (!CheckValues(recordWritten)) return;
    // RULEDate is set only for time-employed rules whose user date UserDateOf can read; otherwise
    // it keeps its value.
    if (pnlRule->TimeEmployed())
        if (const auto date = UserDateOf(pnlRule->mskUserDate->Text().toStdString()))
            rules.FieldByName("RULEDate")->SetAsDateTime(*date);
    // A failing post is not caught: the data layer's message is shown and the row stays pending.
    rules.Post();
    // Incomplete rules are deleted only after a successful post, and then the dialog closes with
    // mrOk.
    AcrlLib(services_.host).DeleteIncompleteRules();
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
