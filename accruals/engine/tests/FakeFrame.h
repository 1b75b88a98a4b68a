// A main window for tests of the parts that read or drive it: records what they did.
#pragma once

#include <string>
#include <vector>

#include "accruals/engine/AccrualFrame.h"

namespace accruals::testing {

// Each override either answers from a public field a test sets or records into one a test reads
// back; no call touches a window.
class FakeFrame : public AccrualFrame {
public:
    bool UnattendedRun() const override { return unattended; }
    std::string AccrualDataFolder() const override { return folder; }
    std::vector<std::string>& RestrictionList() override { return restrictions; }
    std::string SelectedPolicy() const override { return policy; }
    std::string SelectedPayCode() const override { return payCode; }
    std::string GlobalCarryOverDateText() const override { return carryOverDate; }
    void SetWritable(bool w) override { writable.push_back(w); }
    // The caption counts as read-only only when the latest SetWritable call passed false; with no
    // call yet it is writable.
    bool IsReadOnlyCaption() const override { return !writable.empty() && !writable.back(); }
    void EnableRecalculate(bool enabled) override { recalculate = enabled; }
    // Each call appends "policy/code" in call order.
    void ShowPaycodeRules(const std::string& p, const std::string& c) override { shownRules.push_back(p + "/" + c); }
    void CheckBox3Click() override { ++balanceRefreshes; }
    // Hiding stores -1, the same as the initial value, so a test cannot tell "hidden" from "never
    // shown"; showing stores the position.
    void ShowCalculationProgress(bool visible, int position) override { progress = visible ? position : -1; }
    std::string GetEmployeeFilter() const override { return ""; }

    bool unattended = false;
    std::string folder = "C:\\APPS\\HORALIS";
    std::vector<std::string> restrictions;
    std::string policy, payCode, carryOverDate;
    std::vector<bool> writable;
    bool recalculate = true;
    std::vector<std::string> shownRules;
    int balanceRefreshes = 0;
    int progress = -1;
};

}  // namespace accruals::testing
