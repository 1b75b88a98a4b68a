// The policy page's tree: loading it with its pictures, the selection of a node and what it shows, the
// pop-up commands, enlarging the tree and the applied list, the applied list itself, the administrator
// password, and the commands that add, delete and copy policies and pay codes.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <map>

#include "accruals/app/AcrlControlHelpers.h"
#include "accruals/app/AcrlTreePictures.h"
#include "accruals/app/TPasswordDlg.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "accruals/engine/AcrlOptions.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "accruals/engine/BtrTblFn.h"
#include "platform/db/FilterQuote.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/UpDown.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

// Converts through UTF-8, the encoding QString::fromStdString assumes for every name read from the
// tables.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The page's own library host when start-up gives none: the data module's components, the accrual log of
// the frame's data folder (switched by the "LOG" option) and the options' hours format.
class PolicyPageHost : public AcrlLibHost {
public:
    // The log writer gets the data folder as it is now and a callable that reads the LOG option
    // from the options table when it is invoked, not a flag fixed at construction.
    PolicyPageHost(TAccrualDataModule& dm, AccrualFrame& frame)
        : dm_(dm),
          frame_(frame),
          log_(frame.AccrualDataFolder(), [&dm] { return IsLoggingOn(dm.tbAcrlOptions); }),
          options_(dm.tbAcrlOptions) {
        log_.SetLogPrefix("ACRL");
    }
    db::TtbTable& Component(AcrlComponent component) override { return ModuleComponent(dm_, component); }
    void AddLogEntry(char kind, int code, const std::string& text) override {
        // The folder is set again before every entry because the frame's data folder can change
        // after the writer was built with the earlier one.
        log_.SetAccrualDataFolder(frame_.AccrualDataFolder());
        log_.AddEntry(kind, code, text);
    }
    void GetHoursFormat(std::string& mask, double value) override { options_.GetHoursFormat(mask, value); }
    void EnableRecalculate(bool value) override { frame_.EnableRecalculate(value); }
    bool UnattendedRun() const override { return frame_.UnattendedRun(); }

private:
    // Both held by reference: the host must not outlive the data module or the frame; PolicyLib
    // builds it with the frame's own data module and the frame itself.
    TAccrualDataModule& dm_;
    AccrualFrame& frame_;
    AcrlLogWriter log_;
    AcrlOptions options_;
};

// Item data roles that keep a node's picture numbers.
constexpr int kImageRole = Qt::UserRole + 1;
// The numbers are stored even when no picture exists for them, so a node keeps its intended
// picture numbers when the pictures fail to load.
constexpr int kSelectedImageRole = Qt::UserRole + 2;

}  // namespace

// ---- Library and rows.

void TfrmAccruals::SetServices(AcrlLibHost* host, TfrmAcrlLogs* logs) {
    // Rows are dropped before the library because the rows object is built on the library; both
    // are rebuilt lazily by the next PolicyLib or PolicyRows call, on the new host.
    libHost_ = host;
    logs_ = logs;
    policyRows_.reset();
    policyLib_.reset();
    policyLibHost_ = nullptr;
}

// Uses the host given to SetServices; without one it creates the page's own host once and keeps it
// across later resets, since ownLibHost_ is never cleared here.
AcrlLib& TfrmAccruals::PolicyLib() {
    if (!policyLib_) {
        policyLibHost_ = libHost_;
        if (!policyLibHost_) {
            if (!ownLibHost_) ownLibHost_ = std::make_unique<PolicyPageHost>(dm_, *this);
            policyLibHost_ = ownLibHost_.get();
        }
        policyLib_ = std::make_unique<AcrlLib>(*policyLibHost_);
    }
    return *policyLib_;
}

// PolicyLib runs first because it also sets policyLibHost_, which the rows object is given; any
// caller of PolicyRows can therefore rely on policyLibHost_ being set afterwards.
AcrlPolicyRows& TfrmAccruals::PolicyRows() {
    if (!policyRows_) {
        AcrlLib& lib = PolicyLib();
        policyRows_ = std::make_unique<AcrlPolicyRows>(dm_, lib, *policyLibHost_);
    }
    return *policyRows_;
}

// The tree has two levels only: a node without a parent is a policy, a node with one is a pay
// code.
TreeSelection TfrmAccruals::CurrentSelection() const {
    const QTreeWidgetItem* node = tvPolicies->currentItem();
    if (!node) return TreeSelection::None;
    return node->parent() ? TreeSelection::PayCode : TreeSelection::Policy;
}

// Only direct children are switched; widgets nested inside a disabled child are disabled with it
// by Qt.
void TfrmAccruals::SetPanelControlsEnabled(QWidget* panel, bool enabled) {
    for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

// One list query fills the first box; the other four copy its items, so all five offer the same
// non-worked pay codes.
void TfrmAccruals::FillDuplicatePayCodeBoxes() {
    FillNonWorkedPayCodes(PolicyLib(), *POLDupePayCode1);
    for (ui::TDBComboBox* box : {POLDupePayCode2, POLDupePayCode3, POLDupePayCode4, POLDupePayCode5})
        CopyComboItems(*POLDupePayCode1, *box);
}

void TfrmAccruals::ResetPolicyPanels() {
    nbOptions->setCurrentWidget(pnlPolicyOptions);
    SetPanelControlsEnabled(pnlPolicyOptions, false);
    SetPanelControlsEnabled(gbRules, false);
}

// ---- Tree.

void TfrmAccruals::LoadtvPolicy() {
    // Blocks the tree's signals so clearing and refilling it fires no selection changes on a
    // half-built tree.
    const QSignalBlocker blocker(tvPolicies);
    tvPolicies->clear();
    // Sorting stays off while nodes are inserted and is switched on once at the end, so the tree
    // is sorted a single time.
    tvPolicies->setSortingEnabled(false);
    std::map<std::string, QTreeWidgetItem*> policies;
    // Nodes are keyed by policy name: a repeated name yields one node, and a pay code whose policy
    // has no policy row still gets a policy node of that name.
    auto policyNode = [&](const std::string& name) {
        QTreeWidgetItem*& node = policies[name];
        if (!node) node = new QTreeWidgetItem(tvPolicies, {Q(name)});
        return node;
    };
    // Every policy and pay code as stored, through cursors of their own: the shared components (opened here
    // for the page's controls) keep their rows, and a filter another window left on them hides none.
    for (db::TtbTable* shared : {&dm_.tblAcrlPol, &dm_.tblAcrlPayCode})
        if (!shared->Active()) shared->Open();
    const auto ownPolicies = OwnCursor(dm_.tblAcrlPol);
    db::TtbTable& pol = *ownPolicies;
    for (pol.First(); !pol.Eof(); pol.Next()) policyNode(pol.FieldByName("POLPolicyName")->AsString());
    const auto ownPayCodes = OwnCursor(dm_.tblAcrlPayCode);
    db::TtbTable& pay = *ownPayCodes;
    for (pay.First(); !pay.Eof(); pay.Next()) {
        QTreeWidgetItem* parent = policyNode(pay.FieldByName("POLPolicyName")->AsString());
        const QString code = Q(pay.FieldByName("PAYPaycode")->AsString());
        bool listed = false;
        // Skips a pay code already listed under the policy, so two rows with the same policy and
        // code give one child node.
        for (int i = 0; i < parent->childCount() && !listed; ++i) listed = parent->child(i)->text(0) == code;
        if (!listed) new QTreeWidgetItem(parent, {code});
    }
    tvPolicies->setSortingEnabled(true);
    tvPolicies->sortByColumn(0, Qt::AscendingOrder);
    // No node is current after loading, so CurrentSelection reports None until a node is picked.
    tvPolicies->setCurrentItem(nullptr);
    SettvBitMaps();
}

// Pictures are read once from the working folder and kept in treeImages_; later calls only set
// icons.
void TfrmAccruals::SettvBitMaps() {
    if (treeImages_.empty()) {
        for (const QPixmap& image : LoadTreePictures(QDir::currentPath().toStdString())) treeImages_.push_back(image);
    }
    auto setImages = [this](QTreeWidgetItem* node, int image, int selected) {
        node->setData(0, kImageRole, image);
        node->setData(0, kSelectedImageRole, selected);
        // When either number is past the loaded pictures, the numbers are kept but the icon is
        // left as it was; with no pictures loaded every node keeps its old icon.
        if (image >= static_cast<int>(treeImages_.size()) || selected >= static_cast<int>(treeImages_.size())) return;
        QIcon icon;
        icon.addPixmap(treeImages_[image].pixmap(16, 16), QIcon::Normal);
        icon.addPixmap(treeImages_[selected].pixmap(16, 16), QIcon::Selected);
        node->setIcon(0, icon);
    };
    for (int i = 0; i < tvPolicies->topLevelItemCount(); ++i) {
        QTreeWidgetItem* policy = tvPolicies->topLevelItem(i);
        // The picture follows the expansion at the time of the call; nodes made by LoadtvPolicy
        // start collapsed, so a fresh tree shows closed policies.
        if (policy->isExpanded())
            setImages(policy, kPolicyOpenImage, kPolicyOpenImageSelected);
        else
            setImages(policy, kPolicyImage, kPolicyImageSelected);
        for (int j = 0; j < policy->childCount(); ++j)
            setImages(policy->child(j), kPayCodeImage, kPayCodeImageSelected);
    }
}

// Policy options are enabled whenever any policy exists; OvcNotebook1Click runs after a policy is
// shown or nothing is selected, and after a pay code only when its row was found.
void TfrmAccruals::tvPoliciesChange() {
    EnablePolicyOptions(*this, tvPolicies->topLevelItemCount() > 0);
    QTreeWidgetItem* node = tvPolicies->currentItem();
    if (node && node->parent()) {
        // A pay code without its row keeps the panels and the rule commands disabled: the rules shown
        // still belong to the pay code selected before.
        if (!ShowPayCodeNode(node)) return;
    } else if (node) {
        ShowPolicyNode(node);
    }
    OvcNotebook1Click();
}

// Names, status bar and menu items are set before the row lookup, so they show the chosen pay code
// even when the lookup fails and false is returned.
bool TfrmAccruals::ShowPayCodeNode(QTreeWidgetItem* node) {
    const std::string policy = node->parent()->text(0).toStdString();
    const std::string payCode = node->text(0).toStdString();
    btnDeletePaycode->setEnabled(true);
    edtPayCode->setText(Q(payCode));
    grdHoursWorkedRules->show();
    grdTimeEmployedRules->show();
    PaycodestoDeduct1->SetEnabled(true);
    Paynonusedpaycode1->SetEnabled(true);
    sbPolicy->SetPanelText(0, Q(policy));
    sbPolicy->SetPanelText(1, Q(payCode));
    edtPolicy->setText(Q(policy));
    nbOptions->setCurrentWidget(pnlPaycodeOptions);

    db::TtbTable& pay = dm_.tblAcrlPayCode;
    if (!pay.Active()) pay.Open();
    // Leaves the shared pay-code component on this row; the field reads below depend on that
    // position.
    if (!pay.FindKey({policy, payCode})) {
        ui::ShowMessage("There was an unexpected error finding the policy record.");
        SetPanelControlsEnabled(pnlPaycodeOptions, false);
        SetPanelControlsEnabled(gbRules, false);
        return false;
    }
    SetPanelControlsEnabled(pnlPaycodeOptions, true);
    SetPanelControlsEnabled(gbRules, true);
    // A nonzero PAYMaxNegative shows the limit editor; 0 shows edtOnlyPositive instead.
    static_cast<QStackedWidget*>(edtOnlyPositive->parentWidget())
        ->setCurrentWidget(pay.FieldByName("PAYMaxNegative")->AsInteger() != 0 ? static_cast<QWidget*>(dbedtMaxNegative)
                                                                               : edtOnlyPositive);
    // The rule filter reads the type of the current policy row: stand on the pay code's policy.
    dm_.tblAcrlPol.DisableControls();
    if (!dm_.tblAcrlPol.Active()) dm_.tblAcrlPol.Open();
    dm_.tblAcrlPol.FindKey({policy});
    dm_.tblAcrlPol.EnableControls();

    ShowRuleGrid(true);
    UpdateGlobalCarryOverControls();
    const std::string type = PolicyLib().GetPolicyType(policy);
    // Only AdvancedCalc policies carry an award type; changed is computed before setChecked so the
    // click handler runs only when the shown choice really changes, e.g. not when rbHoursToAward
    // is already checked and the library also answers hours to award.
    if (type == "AdvancedCalc") {
        const bool hoursToAward = PolicyLib().GetHoursToAwardType(policy, payCode, 1);
        const bool changed = hoursToAward ? !rbHoursToAward->isChecked() : !rbPercentOfHours->isChecked();
        (hoursToAward ? rbHoursToAward : rbPercentOfHours)->setChecked(true);
        if (changed) rgRuleAwardTypeClick();
        SetHoursAwardedTitles(hoursToAward);
    }
    {
        // Unlike the award type, the carry-over type is shown for every policy type, with the same
        // run-the-handler-only-on-change rule.
        const bool forAll = PolicyLib().GetGlobalCarryOverType(policy, payCode, 2);
        const bool changed = forAll ? !rbForAllRules->isChecked() : !rbForEachRule->isChecked();
        (forAll ? rbForAllRules : rbForEachRule)->setChecked(true);
        if (changed) rgGlobalCarryTypeClick();
    }
    // Seeks again so the fields read below come from this pay code's row, whatever the calls above
    // did with the shared cursor.
    pay.FindKey({policy, payCode});
    edtLumpSumDate->setText(Q(LumpSumDateText(pay.FieldByName("PAYAwardDate")->AsDateTime())));
    UpdatelvAppliedPaycodes();

    // Requirements: the codes by description, the pay code's one chosen.
    {
        const QSignalBlocker block(cmbRequirements);
        cmbRequirements->clear();
        db::TtbTable& req = dm_.tblAcrlHoursReq;
        if (!req.Active()) req.Open();
        for (req.First(); !req.Eof(); req.Next())
            cmbRequirements->addItem(Q(req.FieldByName("HREQDescription")->AsString()),
                                     Q(req.FieldByName("HREQCode")->AsString()));
        // findData gives -1 for a code not in the list, which leaves the box with no choice; the
        // blocker keeps this from firing the box's change signal.
        cmbRequirements->setCurrentIndex(cmbRequirements->findData(Q(pay.FieldByName("PAYRequirements")->AsString())));
    }

    QRadioButton* const starting[] = {rbHireDate, rbEffectiveDate, rbUserDefined};
    const int startingChoice = StartingDateChoice(pay.FieldByName("PAYStartingDateType")->AsString());
    // A negative choice means an unrecognised starting-date type; the radio buttons then keep
    // their previous state.
    if (startingChoice >= 0 && !starting[startingChoice]->isChecked()) {
        starting[startingChoice]->setChecked(true);
        rgStartingDateClick();
    }
    try {
        QRadioButton* const strategy[] = {rbAwardStart, rbAwardEnd, rbAwardOn};
        const int strategyChoice = AwardStrategyChoice(pay.FieldByName("PAYAwardStrategy")->AsString());
        if (!strategy[strategyChoice]->isChecked()) {
            strategy[strategyChoice]->setChecked(true);
            rgAwardingStrategyClick();
        }
    } catch (const std::exception&) {
        // Showing the awarding strategy never stops the selection.
    }
    // Rules, the negative-balance controls and the applied-hours hint are refreshed last, once
    // every choice above is in place.
    ShowPaycodeRules(policy, payCode);
    chkAllowNegativeClick();
    UpdateAppliedHoursHint();
    return true;
}

// A policy has no rules or applied pay codes of its own here, so the pay-code parts are hidden,
// disabled or cleared before the policy row is read.
void TfrmAccruals::ShowPolicyNode(QTreeWidgetItem* node) {
    const std::string policy = node->text(0).toStdString();
    edtPolicy->setText(Q(policy));
    edtPayCode->setText(kNoneSelected);
    grdHoursWorkedRules->hide();
    grdTimeEmployedRules->hide();
    PaycodestoDeduct1->SetEnabled(false);
    Paynonusedpaycode1->SetEnabled(false);
    nbOptions->setCurrentWidget(pnlPolicyOptions);
    SetPanelControlsEnabled(pnlPolicyOptions, true);
    SetPanelControlsEnabled(gbRules, false);
    btnDeletePaycode->setEnabled(false);
    sbPolicy->SetPanelText(0, Q(policy));
    sbPolicy->SetPanelText(1, "None Selected");
    lvAppliedPaycodes->Clear();

    db::TtbTable& pol = dm_.tblAcrlPol;
    if (!pol.Active()) pol.Open();
    if (pol.FindKey({policy})) {
        QRadioButton* const units[] = {rbPartialHours, rbWholeHours, rbWholeDays};
        const int choice = AwardUnitsChoice(pol.FieldByName("POLAwardInUnits")->AsString());
        // An unrecognised unit value clears all three buttons; auto-exclusivity is switched off
        // first because Qt will not uncheck the checked button of an exclusive group.
        if (choice < 0) {
            for (QRadioButton* b : units) b->setAutoExclusive(false);
            for (QRadioButton* b : units) b->setChecked(false);
            for (QRadioButton* b : units) b->setAutoExclusive(true);
        } else if (!units[choice]->isChecked()) {
            units[choice]->setChecked(true);
            rgAwardInUnitsClick();
        }
        // The handler runs even when the box did not change, so the controls that depend on it
        // always match the loaded row.
        chkNeverExpires->setChecked(NeverExpires(pol.FieldByName("POLTerminationDate")->AsDateTime()));
        chkNeverExpiresClick();
    } else {
        ui::ErrorDlg("Unexpected error!  Could not find the policy named " + policy + ".");
    }
    // The rule grid is hidden also when the policy row was not found.
    ShowRuleGrid(false);
}

// ---- Applied list.

std::vector<std::string> TfrmAccruals::AppliedListItems() const {
    // Captions in list order, as the deletion of a pay code's rows expects them.
    std::vector<std::string> items;
    for (int i = 0; i < lvAppliedPaycodes->ItemCount(); ++i)
        items.push_back(lvAppliedPaycodes->Caption(i).toStdString());
    return items;
}

// The list is filled only for a selected pay code, from a filter such as (APPLPolicyName=quoted
// "Std") and (APPLPayCode=quoted "VAC"); the filter stays on the shared applied table after
// return.
void TfrmAccruals::UpdatelvAppliedPaycodes() {
    lvAppliedPaycodes->Clear();
    if (CurrentSelection() != TreeSelection::PayCode) return;
    db::TtbTable& appl = dm_.tblAcrlAppl;
    if (!appl.Active()) appl.Open();
    appl.SetFilter("(APPLPolicyName=" + db::QuoteFilterValue(SelectedPolicy()) + ") and (" + "APPLPayCode" + "=" +
                   db::QuoteFilterValue(SelectedPayCode()) + ")");
    appl.SetFiltered(true);
    for (appl.First(); !appl.Eof(); appl.Next())
        lvAppliedPaycodes->AddItem(Q(appl.FieldByName("APPLAppliedPayCode")->AsString()));
}

// ---- Enlarging.

void TfrmAccruals::ExpandTree(bool expand) {
    // Raised only when enlarging, so the taller panel lies over its neighbours; the up-down
    // control is raised in both cases so it stays on top of the panel.
    if (expand) pnlTree->raise();
    pnlTree->resize(pnlTree->width(), expand ? 520 : 336);
    tvPolicies->setFixedHeight(expand ? 495 : 266);
    udPolicies->raise();
}

void TfrmAccruals::ExpandApplied(bool expand) {
    if (expand) pnlApplied->raise();
    pnlApplied->resize(pnlApplied->width(), expand ? 520 : 336);
    lvAppliedPaycodes->setFixedHeight(expand ? 495 : 266);
    udAppliedPaycodes->raise();
}

// ---- Password.

void TfrmAccruals::PolicyMaintenance1Click() {
    // The callback given to the dialog makes the policy page's tab visible and enables this menu
    // item.
    TPasswordDlg dialog([this] {
        nbMain->SetTabVisible(nbMain->indexOf(pgPolicy), true);
        PolicyMaintenance1->SetEnabled(true);
    });
    // Cleared so the dialog never opens with earlier text.
    dialog.Password->clear();
    dialog.ShowModal();
}

// ---- Adding (the dialogs open through their Run... members).

void TfrmAccruals::btnAddPolicyClick() {
    // The tree is reloaded whatever the dialog did, which also leaves no node selected.
    RunAddPolicyDialog();
    LoadtvPolicy();
}

void TfrmAccruals::btnAddPaycodeClick() {
    // The switch handles all three selections; with none selected the command does nothing.
    switch (CurrentSelection()) {
        case TreeSelection::PayCode:
            ui::ErrorDlg("You must first select a policy before adding a paycodes to it.");
            return;
        case TreeSelection::Policy:
            RunAddPayCodeDialog();
            LoadtvPolicy();
            return;
        case TreeSelection::None:
            return;
    }
}

void TfrmAccruals::AddAppliedPayCodeClick() {
    switch (CurrentSelection()) {
        case TreeSelection::PayCode:
            RunAddAppliedPayCodeDialog();
            UpdatelvAppliedPaycodes();
            UpdateAppliedHoursHint();
            return;
        case TreeSelection::Policy:
            ui::ErrorDlg("You must first select a paycode before adding applied paycodes to it.");
            return;
        case TreeSelection::None:
            return;
    }
}

// ---- Deleting.

void TfrmAccruals::DeleteAppliedPayCodeClick() {
    // ItemIndex is negative when no item is selected.
    const int index = lvAppliedPaycodes->ItemIndex();
    if (index < 0) {
        ui::ShowMessage("You have not selected a paycode to delete.");
        return;
    }
    // False from the rows object means the row was not found; either way the list and hint are
    // refreshed afterwards to show what remains.
    try {
        if (!PolicyRows().DeleteAppliedPayCode(SelectedPolicy(), SelectedPayCode(),
                                               lvAppliedPaycodes->Caption(index).toStdString()))
            ui::ShowMessage("There was an error finding the record to delete.");
    } catch (const std::exception&) {
        ui::ShowMessage("There was an unexpected error deleting the paycode.");
    }
    UpdatelvAppliedPaycodes();
    UpdateAppliedHoursHint();
}

// After a pay code's rows go, the reload leaves no node current, so UpdatelvAppliedPaycodes finds
// no pay code selected and just empties the list.
void TfrmAccruals::DeletePaycodeClick() {
    const TreeSelection selection = CurrentSelection();
    if (selection == TreeSelection::None) return;
    try {
        PolicyRows().DeletePayCodeRules(SelectedPolicy(), SelectedPayCode());
        if (selection == TreeSelection::PayCode) {
            PolicyRows().DeletePayCodeRows(SelectedPolicy(), SelectedPayCode(), AppliedListItems());
            LoadtvPolicy();
            UpdatelvAppliedPaycodes();
        } else {
            ui::ShowMessage("You have not selected a paycode to delete.");
        }
    } catch (const std::exception&) {
        ui::ShowMessage("There was an unexpected problem deleting the paycode.");
    }
}

// The confirmation comes before the employee check, and nothing is deleted while any employee
// still belongs to the policy.
void TfrmAccruals::DeletePolicyClick() {
    if (CurrentSelection() != TreeSelection::Policy) {
        ui::MessageBeep(ui::MB_ICONEXCLAMATION);
        ui::ErrorDlg("You have not selected a policy to delete.");
        return;
    }
    const std::string policy = SelectedPolicy();
    if (ui::MessageDlg("Deleting this policy will permanently remove it.\r\nThis will erase all of its settings and "
                       "accrual rules.\r\n\r\nAre you absolutely sure you want to delete this policy?",
                       ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    if (PolicyRows().PolicyHasEmployees(policy)) {
        ui::MessageBeep(ui::MB_ICONEXCLAMATION);
        ui::ErrorDlg(
            "There are still some employees that belong to this policy.\r\nYou can not delete the policy while "
            "there are still \r\nemployees in the policy.");
        return;
    }
    PolicyRows().DeletePolicy(policy);
    LoadtvPolicy();
    // policyLibHost_ is set here because PolicyRows, called above, built the library first.
    policyLibHost_->AddLogEntry('I', 40000, "Policy deleted.");
    // Disables the policy options once the last policy is gone.
    EnablePolicyOptions(*this, tvPolicies->topLevelItemCount() > 0);
}

// ---- Copying by drag and drop.

void TfrmAccruals::tvPoliciesDragDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    // Only a pay code dropped on a policy node is copied; dropping a pay code on its own policy is
    // refused by the existence check below.
    if (!dragged || !target) return;
    if (!dragged->parent()) {
        ui::ShowMessage("Policies can not be dragged and dropped.");
        return;
    }
    if (target->parent()) return;  // only a policy node takes a drop
    const std::string source = dragged->parent()->text(0).toStdString();
    const std::string payCode = dragged->text(0).toStdString();
    const std::string targetName = target->text(0).toStdString();
    if (PolicyRows().PayCodeExists(targetName, payCode)) {
        ui::ShowMessage(PayCodeExistsText(targetName, payCode));
        return;
    }
    if (ui::MessageDlg(CopyPayCodeQuestion(payCode, source, targetName), ui::mtConfirmation, {ui::mbYes, ui::mbNo}) !=
        ui::mrYes)
        return;
    // The box's closing activates the window again, which rebuilds the tree: the dropped-on node is found
    // again by its name.
    target = nullptr;
    for (int i = 0; i < tvPolicies->topLevelItemCount() && !target; ++i)
        if (tvPolicies->topLevelItem(i)->text(0) == Q(targetName)) target = tvPolicies->topLevelItem(i);
    if (!target) return;
    // The target name is stored before copying; the copy calls below and both Copy...ToPolicy
    // members read it through GetCopyTarget.
    SetCopyTarget(targetName);
    // The new node is added by hand with its picture numbers instead of reloading the tree.
    auto* node = new QTreeWidgetItem(target, {Q(payCode)});
    node->setData(0, kImageRole, kPayCodeImage);
    node->setData(0, kSelectedImageRole, kPayCodeImageSelected);
    SettvBitMaps();
    db::TtbTable& pay = dm_.tblAcrlPayCode;
    if (!pay.Active()) pay.Open();
    // Copies the source's pay-code rows, passing POLPolicyName and the copy target so the copies
    // belong to the target policy.
    CopyFilteredRecords(pay, pay,
                        "POLPolicyName= " + db::QuoteFilterValue(source) + " AND " + "PAYPayCode" + "= " +
                            db::QuoteFilterValue(payCode),
                        "POLPolicyName", GetCopyTarget());
    // Rules and applied pay codes are copied after the pay-code row itself, to the same target.
    CopyRulesToPolicy(source, payCode);
    CopyAppliedPayCodesToPolicy(source, payCode);
}

// Reads the target from GetCopyTarget, so SetCopyTarget must have run first.
void TfrmAccruals::CopyRulesToPolicy(const std::string& policy, const std::string& payCode) {
    PolicyRows().CopyRulesToPolicy(policy, GetCopyTarget(), payCode);
}

void TfrmAccruals::CopyAppliedPayCodesToPolicy(const std::string& policy, const std::string& payCode) {
    PolicyRows().CopyAppliedPayCodesToPolicy(policy, GetCopyTarget(), payCode);
}

}  // namespace accruals
