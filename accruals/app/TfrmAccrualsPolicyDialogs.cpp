// The policy page's dialogs: each is created for one use, shown modally and freed. The commands that open
// them (TfrmAccrualsPolicyTree.cpp, TfrmAccrualsRulePanel.cpp) do their own checks before and their refresh
// after.
#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/TfrmAcrlAward.h"
#include "accruals/extdialogs/TfrmAcrlHoursToQualify.h"
#include "accruals/extdialogs/TfrmDeductPaycode.h"
#include "accruals/extdialogs/TfrmPaidPaycode.h"
#include "accruals/extdialogs/TfrmRuleGlobalCarryOver.h"
#include "accruals/policydialogs/RuleFieldsPanel.h"
#include "accruals/policydialogs/TdlgAddPayCode.h"
#include "accruals/policydialogs/TdlgAddPolicyPaycode.h"
#include "accruals/policydialogs/TfrmAddPayCode.h"
#include "accruals/policydialogs/TfrmAddRule.h"
#include "accruals/policydialogs/TfrmEditRule.h"
#include "accruals/policydialogs/TfrmRuleRepeat.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

namespace accruals {

namespace {

// The selected pay-code node's policy (its parent) and pay code.
std::pair<std::string, std::string> PayCodeNode(const QTreeWidget& tree) {
    // The current node counts only when it has a parent, that is, a pay code under its policy. A
    // top-level policy node, or no selection, yields two empty strings, which callers detect
    // through the empty pay code.
    const QTreeWidgetItem* node = tree.currentItem();
    if (!node || !node->parent()) return {};
    return {node->parent()->text(0).toStdString(), node->text(0).toStdString()};
}

}  // namespace

PolicyDialogServices TfrmAccruals::PolicyServices() {
    PolicyLib();  // makes sure the page has its library host
    // Passes the data module, this window and the host that the PolicyLib() call just above made
    // sure of. Swapping the two lines would dereference policyLibHost_ before it is ensured.
    return PolicyDialogServices{dm_, *this, *policyLibHost_};
}

// Each hook captures this, so an open rule dialog can drive the main window's add-rule commands,
// rule grid layout, applied-hours hint and award table. The hooks must not be called after the
// window is gone.
RuleDialogHooks TfrmAccruals::RuleHooks() {
    RuleDialogHooks hooks;
    hooks.SetAddRuleCommands = [this](bool enabled) { SetAddRuleCommandsEnabled(enabled); };
    hooks.SetRulePanelIntervalLayout = [this](bool interval) { SetRuleGridLayout(interval); };
    hooks.UpdateAppliedHoursHint = [this] { UpdateAppliedHoursHint(); };
    hooks.ShowAwardTable = [this] {
        // Filtering runs first so the award table dialog opens on the current rule's award hours.
        FilterRuleAwardHours();
        RunAwardTableDialog();
    };
    hooks.RulePanelHoursAwardedDblClick = [this] { RuleGridDblClick("RULEHoursAwarded"); };
    return hooks;
}

void TfrmAccruals::RunAddPolicyDialog() { ui::Create<TdlgAddPolicyPaycode>(PolicyServices())->ShowModal(); }

void TfrmAccruals::RunAddPayCodeDialog() {
    const QTreeWidgetItem* node = tvPolicies->currentItem();
    if (!node) return;
    // The node's own text is passed, whether the node is a policy or a pay code. No parent lookup
    // is made here, unlike PayCodeNode.
    ui::Create<TfrmAddPayCode>(PolicyServices(), node->text(0).toStdString())->ShowModal();
}

void TfrmAccruals::RunAddAppliedPayCodeDialog() {
    UpdatelvAppliedPaycodes();  // leaves the applied pay codes filtered on the selected pay code
    ui::Create<TdlgAddPayCode>(PolicyServices())->ShowModal();
}

void TfrmAccruals::RunPaycodesToDeductDialog() {
    const auto [policy, payCode] = PayCodeNode(*tvPolicies);
    // Returns when a policy node or nothing is selected, since PayCodeNode then gives an empty pay
    // code.
    if (payCode.empty()) return;
    ui::Create<TfrmDeductPaycode>(dm_, *this, policy, payCode)->ShowModal();
}

void TfrmAccruals::RunPaidPayCodeDialog() {
    const auto [policy, payCode] = PayCodeNode(*tvPolicies);
    if (payCode.empty()) return;
    ui::Create<TfrmPaidPaycode>(dm_, *this, policy, payCode)->ShowModal();
}

void TfrmAccruals::RunRuleGlobalCarryDialog() { ui::Create<TfrmRuleGlobalCarryOver>(dm_, *this)->ShowModal(); }

void TfrmAccruals::RunAppliedHoursDialog() { ui::Create<TfrmAcrlHoursToQualify>(dm_, *this)->ShowModal(); }

void TfrmAccruals::RunAddRuleDialog() {
    auto dialog = ui::Create<TfrmAddRule>(PolicyServices(), RuleHooks());
    // The rule panel is laid out for the policy type and the hours-to-award choice before the
    // dialog is shown, so it opens in the matching layout.
    dialog->pnlRule->ShowLayout(PolicyType(), rbHoursToAward->isChecked());
    dialog->ShowModal();
}

void TfrmAccruals::RunEditRuleDialog() {
    auto dialog = ui::Create<TfrmEditRule>(PolicyServices(), RuleHooks());
    dialog->pnlRule->ShowLayout(PolicyType(), rbHoursToAward->isChecked());
    dialog->ShowModal();
}

void TfrmAccruals::RunAwardTableDialog() {
    auto window = ui::Create<TfrmAcrlAward>(dm_, *this);
    // The options group is hidden only when the current rule row's POLWorkedType reads exactly
    // "HoursWorked". Any other value, including an empty one, shows it.
    window->gbOptions->setVisible(dm_.tblAcrlRules.FieldByName("POLWorkedType")->AsString() != "HoursWorked");
    window->ShowModal();
}

void TfrmAccruals::RunRepeatDialog() { ui::Create<TfrmRuleRepeat>(PolicyServices())->ShowModal(); }

}  // namespace accruals
