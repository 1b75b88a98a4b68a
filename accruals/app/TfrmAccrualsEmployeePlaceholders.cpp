// Members of the main window that the employee page calls and the calculation driver's side of the program
// provides. Each body here stands in until that side is part of the program.
#include "accruals/app/TfrmAccruals.h"

namespace accruals {

void TfrmAccruals::RunAccrualCalculation(bool) {}

}  // namespace accruals
