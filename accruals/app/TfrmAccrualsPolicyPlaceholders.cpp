// Placeholders of the policy page's dialogs, which are built apart: each command's own checks and follow-up
// run; the dialog itself opens nothing until it is bound here.
#include "accruals/app/TfrmAccruals.h"

namespace accruals {

void TfrmAccruals::RunAddPolicyDialog() {}
void TfrmAccruals::RunAddPayCodeDialog() {}
void TfrmAccruals::RunAddAppliedPayCodeDialog() {}
void TfrmAccruals::RunPaycodesToDeductDialog() {}
void TfrmAccruals::RunPaidPayCodeDialog() {}
void TfrmAccruals::RunRuleGlobalCarryDialog() {}
void TfrmAccruals::RunAppliedHoursDialog() {}
void TfrmAccruals::RunAddRuleDialog() {}
void TfrmAccruals::RunEditRuleDialog() {}
void TfrmAccruals::RunAwardTableDialog() {}
void TfrmAccruals::RunRepeatDialog() {}

}  // namespace accruals
