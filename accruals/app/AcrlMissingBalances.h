// TfrmManualAdjust.AddMissingBalances as a routine of its own: it uses no window, so that the policy dialogs
// call it right after they set an employee's policy, with or without a manual-adjust window open. It needs
// only the data module, the library host (the log) and a message box.
#pragma once

namespace accruals {

class AcrlLibHost;
class TAccrualDataModule;

// For the current employee of the working set: logs E 11200 and says so when the policy is "NO POLICY";
// otherwise gives the employee a balance of 0 (awarded and unawarded) for every pay code of PAY_CODE that the
// policy holds and the employee has no balance of. A failed post is shown and logged (E 41000), and the other
// pay codes still get theirs.
void AddMissingBalances(TAccrualDataModule& dataModule, AcrlLibHost& host);

}  // namespace accruals
