// Routines of the main window's pages that start-up and activation call. Each page replaces its bodies here
// with its own; until then they do nothing.
#include "accruals/app/TfrmAccruals.h"

namespace accruals {

void TfrmAccruals::FillDuplicatePayCodeBoxes() {}
void TfrmAccruals::LoadtvPolicy() {}
void TfrmAccruals::SettvBitMaps() {}
void TfrmAccruals::OvcNotebook1Click() {}
void TfrmAccruals::ResetPolicyPanels() {}
void TfrmAccruals::PolicyMaintenance1Click() {}

}  // namespace accruals
