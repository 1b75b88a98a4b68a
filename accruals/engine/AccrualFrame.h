// The members of the accrual manager's main window that the rest of the program reads or drives: the
// data module's record rules, the options and writer flag, the log, the library, the engines and the
// calculation driver reach the window only through this interface, so that they run and are tested
// without a window. TfrmAccruals implements it; tests fake it.
#pragma once

#include <string>
#include <vector>

namespace accruals {

class AccrualFrame {
public:
    virtual ~AccrualFrame() = default;

    // True when a command-line parameter equals "RECALC".
    virtual bool UnattendedRun() const = 0;
    // The folder the alias HorAccruals names (Windows form); the log lies in its "LOGS".
    virtual std::string AccrualDataFolder() const = 0;
    // The restriction list the working-set builder fills.
    virtual std::vector<std::string>& RestrictionList() = 0;

    // The policy tree's selection: edtPolicy and edtPayCode ("<NONE SELECTED>" while a policy is selected).
    virtual std::string SelectedPolicy() const = 0;
    virtual std::string SelectedPayCode() const = 0;
    // The text of the global carry-over date combo; the engines test only whether it is empty.
    virtual std::string GlobalCarryOverDateText() const = 0;

    // Caption and editing commands; the caption holds " ( READ ONLY )" while not writable.
    virtual void SetWritable(bool writable) = 0;
    virtual bool IsReadOnlyCaption() const = 0;
    // The "&Recalculate" button and the "&Update Accruals To Today" command.
    virtual void EnableRecalculate(bool enabled) = 0;

    // Filters the rules to one pay code and sets the add-rule commands for the policy's type.
    virtual void ShowPaycodeRules(const std::string& policy, const std::string& payCode) = 0;
    // Sets every pay code of the balance view to "All paycodes" and applies the balance filter.
    virtual void CheckBox3Click() = 0;
    // The policy page's progress bar prbCalcutation (0..100).
    virtual void ShowCalculationProgress(bool visible, int position) = 0;
    // The employee filter the pick list's "No Filter" applies: empty.
    virtual std::string GetEmployeeFilter() const = 0;
    // Whether this instance still holds the accrual writer flag's lock, asked before each commit of a
    // calculation: false while the connection to the database server is lost, and once the lock was lost
    // (the window is then read-only and says why; `why` gets the same words).
    virtual bool WriterLockHeld(std::string& why) {
        why.clear();
        return true;
    }
};

}  // namespace accruals
