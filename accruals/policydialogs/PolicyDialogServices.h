// What the policy, pay-code, rule and repeat dialogs reach outside themselves: the data module's table
// components, the main window's selection through its frame interface, and the library's host (the accrual
// log and the hours format). The main window builds one and hands it to every dialog it creates; tests give
// a fake frame and a test host. The services are referred to, not owned, and outlive every dialog.
#pragma once

#include <functional>

namespace accruals {

class TAccrualDataModule;
class AccrualFrame;
class AcrlLibHost;

struct PolicyDialogServices {
    TAccrualDataModule& dm;
    AccrualFrame& frame;
    AcrlLibHost& host;
};

// TfrmManualAdjust.AddMissingBalances: zero balance rows for the current employee's policy. The change and
// global-assign dialogs run it right after they set an employee's first policy.
using AddMissingBalancesFn = std::function<void()>;

// What the rule dialogs ask of the main window's rule panel and award window; each may be left empty.
struct RuleDialogHooks {
    // Enables or disables the add-rule commands ("&Add Rule", "Add paycode accrual rule").
    std::function<void(bool enabled)> SetAddRuleCommands;
    // The rule panel's interval layout (true) or no-interval layout (false) of the hours-worked grid.
    std::function<void(bool interval)> SetRulePanelIntervalLayout;
    // TfrmAccruals.UpdateAppliedHoursHint.
    std::function<void()> UpdateAppliedHoursHint;
    // The award table window "Hours to Award" for the current rule: the main window restricts the award rows
    // (TfrmAccruals.FilterRuleAwardHours), shows its Options group unless the policy is "HoursWorked", and
    // shows it modally.
    std::function<void()> ShowAwardTable;
    // What a double click on the rule panel's " Hours  to be Awarded" does.
    std::function<void()> RulePanelHoursAwardedDblClick;
};

}  // namespace accruals
