// The policy page's options: the notebook's enabling rules, the policy options (award units, never
// expires, the employee-master pay codes), the pay-code options (awarding strategy, starting date,
// negative balances, requirements, global carry-over, the two extension-row choices), the applied-hours
// hint, and the connections of the page's controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "accruals/app/AcrlDateCalendar.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AccrualDataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/UpDown.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

// Returns the zero-based position of the first checked button in list order. For example,
// {rbAwardStart, rbAwardEnd, rbAwardOn} with rbAwardEnd checked gives 1. It returns -1 when none
// is checked, and callers pass that on unchanged to the value mappings.
int ChoiceOf(std::initializer_list<QRadioButton*> buttons) {
    int i = 0;
    for (QRadioButton* b : buttons) {
        if (b->isChecked()) return i;
        ++i;
    }
    return -1;
}

// Posts only a pending edit or insert; in any other state it does nothing. Callers can therefore
// call it after a change whether or not that change put the table into edit.
void PostIfEditing(db::TtbTable& table) {
    if (table.State() == db::TDataSetState::dsEdit || table.State() == db::TDataSetState::dsInsert) table.Post();
}

}  // namespace

// Every connection here dereferences a control member, so this must run after all of the page's
// builders. BuildPolicyPage calls it as its last step.
void TfrmAccruals::ConnectPolicyPage() {
    connect(tvPolicies, &QTreeWidget::currentItemChanged, this, [this] { tvPoliciesChange(); });
    connect(tvPolicies, &QTreeWidget::itemExpanded, this, [this] { SettvBitMaps(); });
    connect(tvPolicies, &QTreeWidget::itemCollapsed, this, [this] { SettvBitMaps(); });
    pmPolicyTree->OnPopup = [this] {
        const QTreeWidgetItem* node = tvPolicies->currentItem();
        if (!node) return;
        // Enabling comes from TreeMenuEnabling, given 1 for a node with a parent (a pay code) and
        // 0 for a top-level policy. With no current item, the menu items keep whatever state they
        // last had.
        const TreeMenuCommands c = TreeMenuEnabling(node->parent() ? 1 : 0);
        AddPolicy1->SetEnabled(c.addPolicy);
        DeletePolicy1->SetEnabled(c.deletePolicy);
        AddPayCode1->SetEnabled(c.addPayCode);
        DeletePaycode1->SetEnabled(c.deletePayCode);
    };
    AddPolicy1->OnClick = [this](ui::MenuItem&) { btnAddPolicyClick(); };
    AddPayCode1->OnClick = [this](ui::MenuItem&) { btnAddPolicyClick(); };  // the same dialog
    DeletePolicy1->OnClick = [this](ui::MenuItem&) { DeletePolicyClick(); };
    DeletePaycode1->OnClick = [this](ui::MenuItem&) { DeletePaycodeClick(); };
    ExpandView1->OnClick = [this](ui::MenuItem&) { ExpandTree(true); };
    ContractView1->OnClick = [this](ui::MenuItem&) { ExpandTree(false); };
    PaycodestoDeduct1->OnClick = [this](ui::MenuItem&) { RunPaycodesToDeductDialog(); };
    Paynonusedpaycode1->OnClick = [this](ui::MenuItem&) { RunPaidPayCodeDialog(); };
    // The deduct and pay-non-used commands start disabled; nothing in this connection step enables
    // them.
    PaycodestoDeduct1->SetEnabled(false);
    Paynonusedpaycode1->SetEnabled(false);
    // The up arrow contracts the tree and the down arrow expands it.
    udPolicies->OnClick = [this](bool up) { ExpandTree(!up); };
    connect(btnAddPolicy, &QPushButton::clicked, this, [this] { btnAddPolicyClick(); });
    connect(btnAddPaycode, &QPushButton::clicked, this, [this] { btnAddPaycodeClick(); });
    connect(btnDeletePolicy, &QPushButton::clicked, this, [this] { DeletePolicyClick(); });
    connect(btnDeletePaycode, &QPushButton::clicked, this, [this] { DeletePaycodeClick(); });

    AddAppliedPayCode1->OnClick = [this](ui::MenuItem&) { AddAppliedPayCodeClick(); };
    DeleteAppliedPayCode1->OnClick = [this](ui::MenuItem&) { DeleteAppliedPayCodeClick(); };
    ExpandView2->OnClick = [this](ui::MenuItem&) { ExpandApplied(true); };
    ContractView2->OnClick = [this](ui::MenuItem&) { ExpandApplied(false); };
    udAppliedPaycodes->OnClick = [this](bool up) { ExpandApplied(!up); };
    connect(btnAddAppliedPaycode, &QPushButton::clicked, this, [this] { AddAppliedPayCodeClick(); });
    connect(btnDeleteAppliedPaycode, &QPushButton::clicked, this, [this] { DeleteAppliedPayCodeClick(); });
    RuleGlobalCarry1->OnClick = [this](ui::MenuItem&) { RunRuleGlobalCarryDialog(); };
    AppliedHourstocompute1->OnClick = [this](ui::MenuItem&) { RunAppliedHoursDialog(); };
    PolicyMaintenance1->OnClick = [this](ui::MenuItem&) { PolicyMaintenance1Click(); };
    nbMain->OnChange = [this] { OvcNotebook1Click(); };

    // Policy options: a user's choice runs the group's handler.
    for (QRadioButton* b : {rbPartialHours, rbWholeHours, rbWholeDays})
        connect(b, &QRadioButton::clicked, this, [this] { rgAwardInUnitsClick(); });
    connect(chkNeverExpires, &QCheckBox::clicked, this, [this] { chkNeverExpiresClick(); });
    for (ui::TDBComboBox* box : {POLDupePayCode1, POLDupePayCode2, POLDupePayCode3, POLDupePayCode4, POLDupePayCode5})
        connect(box, &QComboBox::activated, this, [this, box] { DupePayCodeChange(box); });
    connect(rbClearPaycodes, &QRadioButton::clicked, this, [this] { rbClearPaycodesClick(); });
    connect(btnStartDateCalendar, &QPushButton::clicked, this, [this] { btnStartDateCalendarClick(); });
    connect(btnTerminationDateCalendar, &QPushButton::clicked, this, [this] { btnTerminationDateCalendarClick(); });
    connect(btnUserStartDateCalendar, &QPushButton::clicked, this, [this] { btnUserStartDateCalendarClick(); });

    // Pay-code options.
    for (QRadioButton* b : {rbAwardStart, rbAwardEnd, rbAwardOn})
        connect(b, &QRadioButton::clicked, this, [this] { rgAwardingStrategyClick(); });
    for (QRadioButton* b : {rbHireDate, rbEffectiveDate, rbUserDefined})
        connect(b, &QRadioButton::clicked, this, [this] { rgStartingDateClick(); });
    connect(chkAllowNegative, &QCheckBox::clicked, this, [this] { chkAllowNegativeClick(); });
    // Writes the chosen item's data, not its caption, into PAYRequirements and posts at once, then
    // recolours the applied-hours hint. Nothing happens while the pay-code table is closed or
    // empty.
    connect(cmbRequirements, &QComboBox::activated, this, [this] {
        db::TtbTable& pay = dm_.tblAcrlPayCode;
        if (!pay.Active() || pay.IsEmpty()) return;
        pay.Edit();
        pay.FieldByName("PAYRequirements")->SetAsString(cmbRequirements->currentData().toString().toStdString());
        pay.Post();
        UpdateAppliedHoursHint();
    });
    // textEdited fires only on the user's typing, not on text set by code. The combo, by contrast,
    // reacts to any text change.
    connect(dbedtGlobCarryOverMMDD, &QLineEdit::textEdited, this, [this] { UpdateGlobalCarryOverControls(); });
    connect(dbcmbGlobalCarryOverDate, &QComboBox::currentTextChanged, this,
            [this] { UpdateGlobalCarryOverControls(); });
    for (QRadioButton* b : {rbHoursToAward, rbPercentOfHours})
        connect(b, &QRadioButton::clicked, this, [this] { rgRuleAwardTypeClick(); });
    for (QRadioButton* b : {rbForAllRules, rbForEachRule})
        connect(b, &QRadioButton::clicked, this, [this] { rgGlobalCarryTypeClick(); });

    // Rule panel.
    for (QPushButton* b : {btnAddRule}) connect(b, &QPushButton::clicked, this, [this] { AddRuleClick(); });
    AddpaycodeRule1->OnClick = [this](ui::MenuItem&) { AddRuleClick(); };
    AddRule1->OnClick = [this](ui::MenuItem&) { AddRuleClick(); };
    connect(btnEditRule, &QPushButton::clicked, this, [this] { EditRuleClick(); });
    EditpaycodeRule1->OnClick = [this](ui::MenuItem&) { EditRuleClick(); };
    EditRule1->OnClick = [this](ui::MenuItem&) { EditRuleClick(); };
    connect(btnDeleteRule, &QPushButton::clicked, this, [this] { DeleteRuleClick(); });
    DeletepaycodeRule1->OnClick = [this](ui::MenuItem&) { DeleteRuleClick(); };
    DeleteRule1->OnClick = [this](ui::MenuItem&) { DeleteRuleClick(); };
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    for (ui::TDBGrid* grid : {grdHoursWorkedRules, grdTimeEmployedRules})
        grid->OnDblClick = [this, grid] {
            const db::TField* field = grid->SelectedField();
            RuleGridDblClick(field ? field->FieldName() : "");
        };
}

// ---- Notebook.

void TfrmAccruals::OvcNotebook1Click() {
    // Returns until both the notebook and the tree exist, since the notebook's change handler can
    // fire while the window is still being built.
    if (!nbMain || !tvPolicies) return;
    // Any active page other than the policy, technical and debugging pages is treated as the
    // employee page.
    NotebookPage page = NotebookPage::Employee;
    QWidget* active = nbMain->ActivePage();
    if (active == pgPolicy)
        page = NotebookPage::Policy;
    else if (active == pgTechnical)
        page = NotebookPage::TechnicalSupport;
    else if (active == pgDebugging)
        page = NotebookPage::Debugging;
    const TreeSelection selection = CurrentSelection();

    // The script file is read only for a pay-code selection on the policy page. Otherwise it stays
    // empty, and so does it when the rules table is closed or has no rows.
    std::string scriptFile;
    if (page == NotebookPage::Policy && selection == TreeSelection::PayCode) {
        // The hours-requirement and non-worked pay-code tables are opened here when closed, before
        // the rule commands become usable.
        for (db::TtbTable* table : {&dm_.tblAcrlHoursReq, &dm_.tblNonWorkedPayCode})
            if (!table->Active()) table->Open();
        db::TtbTable& rules = dm_.tblAcrlRules;
        if (rules.Active() && !rules.IsEmpty()) scriptFile = rules.FieldByName("RULEScriptFile")->AsString();
    }
    const NotebookCommands c = NotebookEnabling(page, selection, PolicyType(), scriptFile, rbForEachRule->isChecked());
    InactiveEmployeeInfo1->SetEnabled(c.inactiveEmployeeInfo);
    // When only the inactive-info command is decided, every rule command keeps its current state.
    if (c.onlyInactiveInfo) return;
    if (c.setsLayout) SetRuleGridLayout(c.intervalLayout);
    // When keepsAddRule is set, the add-rule button and menu item keep whatever state they were
    // last given.
    if (!c.keepsAddRule) {
        btnAddRule->setEnabled(c.addRule);
        AddpaycodeRule1->SetEnabled(c.addRule);
    }
    for (QPushButton* b : {btnEditRule, btnDeleteRule}) b->setEnabled(c.editDeleteRule);
    EditpaycodeRule1->SetEnabled(c.editDeleteRule);
    DeletepaycodeRule1->SetEnabled(c.editDeleteRule);
    AppliedHourstocompute1->SetEnabled(c.appliedHours);
    RuleGlobalCarry1->SetEnabled(c.ruleGlobalCarry);
    btnSave->setEnabled(c.save);
}

// ---- Policy options.

void TfrmAccruals::rgAwardInUnitsClick() {
    db::TtbTable& pol = dm_.tblAcrlPol;
    // Opens the policy table on demand. Display updates are then suspended while the record is
    // located and changed.
    if (!pol.Active()) pol.Open();
    pol.DisableControls();
    // The guard's destructor re-enables the controls on every way out: the early return when the
    // key is missing, a normal finish, or an exception from Edit or Post.
    struct Enable {
        db::TtbTable& t;
        ~Enable() { t.EnableControls(); }
    } enable{pol};
    // Looks up the selected policy by key. When it is not found, nothing is written.
    if (!pol.FindKey({SelectedPolicy()})) return;
    pol.Edit();
    pol.FieldByName("POLAwardInUnits")
        ->SetAsString(AwardUnitsValue(ChoiceOf({rbPartialHours, rbWholeHours, rbWholeDays})));
    pol.Post();
}

void TfrmAccruals::chkNeverExpiresClick() {
    db::TtbTable& pol = dm_.tblAcrlPol;
    // Relies on edtNever's parent being the stacked widget that BuildPolicyOptionsPanel made for
    // the termination date. That widget holds both the date edit and the "Never" shade.
    auto* dates = static_cast<QStackedWidget*>(edtNever->parentWidget());
    if (chkNeverExpires->isChecked()) {
        // Writes only when the stored date does not already mean never, so rechecking an
        // already-set policy posts nothing.
        if (pol.Active() && !pol.IsEmpty() && !NeverExpires(pol.FieldByName("POLTerminationDate")->AsDateTime())) {
            pol.Edit();
            pol.FieldByName("POLTerminationDate")->SetAsDateTime(NeverExpiresDate());
            pol.Post();
        }
        dates->setCurrentWidget(edtNever);
        btnTerminationDateCalendar->setEnabled(false);
    } else {
        if (pol.Active() && !pol.IsEmpty() && NeverExpires(pol.FieldByName("POLTerminationDate")->AsDateTime())) {
            pol.Edit();
            // Unchecking replaces the never date with the current time, so the date edit shows a
            // real date the user can then change.
            pol.FieldByName("POLTerminationDate")->SetAsDateTime(rtl::Now());
            pol.Post();
        }
        dates->setCurrentWidget(dbedtTerminationDate);
        btnTerminationDateCalendar->setEnabled(true);
    }
}

void TfrmAccruals::DupePayCodeChange(ui::TDBComboBox* box) {
    db::TtbTable& pol = dm_.tblAcrlPol;
    const auto text = [](ui::TDBComboBox* b) { return b->currentText().toStdString(); };
    // When PayCodesDistinct rejects the five box texts, only the box the user just changed is
    // cleared, in both its field and its selection. An error is then shown.
    if (!AcrlLib::PayCodesDistinct(text(POLDupePayCode1), text(POLDupePayCode2), text(POLDupePayCode3),
                                   text(POLDupePayCode4), text(POLDupePayCode5))) {
        // Enters edit only from browse. An edit or insert already under way is kept, and
        // PostIfEditing then commits either the clear or the user's pending choice.
        if (pol.State() == db::TDataSetState::dsBrowse) pol.Edit();
        pol.FieldByName(box->DataField())->SetAsString("");
        box->setCurrentIndex(-1);
        ui::ErrorDlg("Duplication paycode not allowed.");
    }
    PostIfEditing(pol);
}

void TfrmAccruals::rbClearPaycodesClick() {
    // The button acts as a command. It clears the selected policy's duplicate pay codes, then
    // unchecks itself so a later click checks it again and runs once more.
    PolicyLib().ClearDuplicatePayCodes(SelectedPolicy());
    rbClearPaycodes->setChecked(false);
}

// The date calendar, bound in turn to the policy's start and termination dates and the pay code's
// user-defined starting date.
void TfrmAccruals::btnStartDateCalendarClick() { pnlCalendar->BindTo(dm_.dsAcrlPol, "POLEffectiveDate"); }
// Each calendar button rebinds the one calendar panel, so the last button pressed decides which
// date field it edits.
void TfrmAccruals::btnTerminationDateCalendarClick() { pnlCalendar->BindTo(dm_.dsAcrlPol, "POLTerminationDate"); }
void TfrmAccruals::btnUserStartDateCalendarClick() { pnlCalendar->BindTo(dm_.dsAcrlPayCode, "PAYUserStartDate"); }

// ---- Pay-code options.

void TfrmAccruals::rgAwardingStrategyClick() {
    // Assumes the pay-code table is open and on the selected pay code. Any std::exception from
    // Edit, the field lookup or Post is shown in an error dialog instead of propagating.
    try {
        db::TtbTable& pay = dm_.tblAcrlPayCode;
        pay.Edit();
        pay.FieldByName("PAYAwardStrategy")
            ->SetAsString(AwardStrategyValue(ChoiceOf({rbAwardStart, rbAwardEnd, rbAwardOn})));
        pay.Post();
    } catch (const std::exception&) {
        ui::ErrorDlg("There was an unexpected error changing the Awarding Strategy.");
    }
}

void TfrmAccruals::rgStartingDateClick() {
    // The user date edit and its calendar button follow the choice before the record lookup, so
    // they change even when no record matches.
    const bool userDefined = rbUserDefined->isChecked();
    dbedtUserStartDate->setEnabled(userDefined);
    btnUserStartDateCalendar->setEnabled(userDefined);
    db::TtbTable& pay = dm_.tblAcrlPayCode;
    if (!pay.Active()) pay.Open();
    // The key is the selected policy and pay code. When no record matches, the choice is not
    // stored.
    if (!pay.FindKey({SelectedPolicy(), SelectedPayCode()})) return;
    pay.Edit();
    pay.FieldByName("PAYStartingDateType")
        ->SetAsString(StartingDateValue(ChoiceOf({rbHireDate, rbEffectiveDate, rbUserDefined})));
    pay.Post();
}

void TfrmAccruals::chkAllowNegativeClick() {
    const bool allowed = chkAllowNegative->isChecked();
    lblMaxNegative->setEnabled(allowed);
    dbedtMaxNegative->setEnabled(allowed);
    // The stacked widget shows the maximum-negative edit when negatives are allowed and the "Only
    // Positive" shade otherwise. The cast gives both branches of the conditional the same type.
    static_cast<QStackedWidget*>(edtOnlyPositive->parentWidget())
        ->setCurrentWidget(allowed ? static_cast<QWidget*>(dbedtMaxNegative) : edtOnlyPositive);
}

void TfrmAccruals::UpdateGlobalCarryOverControls() {
    // GlobalCarryOverControls decides, from the combo's text and the trimmed MM/DD text, whether
    // the month-day edit, the combo, or both are enabled. Each label follows its control.
    const GlobalCarryOverEnabling e = GlobalCarryOverControls(dbcmbGlobalCarryOverDate->currentText().toStdString(),
                                                              dbedtGlobCarryOverMMDD->Value().trimmed().toStdString());
    dbedtGlobCarryOverMMDD->setEnabled(e.monthDay);
    lblEveryYearOnMMDD->setEnabled(e.monthDay);
    dbcmbGlobalCarryOverDate->setEnabled(e.combo);
    lblEveryYearOnCombo->setEnabled(e.combo);
}

void TfrmAccruals::rgRuleAwardTypeClick() {
    const bool hoursToAward = rbHoursToAward->isChecked();
    // Stores the choice for the selected policy and pay code, then retitles the hours-awarded
    // columns to match.
    PolicyLib().SetHoursToAwardType(SelectedPolicy(), SelectedPayCode(), 1, hoursToAward);
    SetHoursAwardedTitles(hoursToAward);
}

void TfrmAccruals::rgGlobalCarryTypeClick() {
    // "For all rules" enables the page's own carry-over fields and disables the per-rule
    // carry-over command. "For each rule" does the reverse.
    const bool forAll = rbForAllRules->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblOf, lblHours, lblEveryYearOnCombo, lblEveryYearOnMMDD,
                                         dbedtGlobCarryOverHrs, dbedtGlobCarryOverMMDD, dbcmbGlobalCarryOverDate})
        w->setEnabled(forAll);
    RuleGlobalCarry1->SetEnabled(!forAll);
    PolicyLib().SetGlobalCarryOverType(SelectedPolicy(), SelectedPayCode(), 2, forAll);
}

void TfrmAccruals::UpdateAppliedHoursHint() {
    // hoursToQualify stays 0 when no pay code is selected or no rule row matches the policy and
    // pay code.
    double hoursToQualify = 0;
    if (CurrentSelection() == TreeSelection::PayCode) {
        db::TtbTable& rules = dm_.tblMyAcrlRules;
        if (!rules.Active()) rules.Open();
        if (rules.FindKey({SelectedPolicy(), SelectedPayCode()}))
            hoursToQualify = rules.FieldByName("RULEHoursToQualify")->AsFloat();
    }
    // Completeness depends on three things: whether any applied pay code is listed, the hours to
    // qualify, and whether a requirement is selected with non-empty text. The result is kept in
    // appliedHoursHintComplete_ for other code to read.
    appliedHoursHintComplete_ = accruals::AppliedHoursHintComplete(
        lvAppliedPaycodes->ItemCount() > 0, hoursToQualify,
        cmbRequirements->currentIndex() >= 0 && !cmbRequirements->currentText().isEmpty());
    // Both labels turn green while the hint is incomplete and back to black once it is complete.
    const QString colour = appliedHoursHintComplete_ ? "color: black" : "color: green";
    for (QLabel* label : {lblAppliedRequirements, lblAppliedPaycodes}) label->setStyleSheet(colour);
}

}  // namespace accruals
