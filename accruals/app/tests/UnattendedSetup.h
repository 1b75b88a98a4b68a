// The accrual manager's program objects and main window set up over a test installation as its unattended run
// sets them up: the window marked unattended, the installation's accrual folder and log, the working set of every
// employee the user may see.
#pragma once

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {

inline void SetUpAsUnattended(AccrualProgram& program, TfrmAccruals& frame) {
    frame.SetUnattendedRun(true);
    frame.SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().Writer().SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().SetLogPrefix("ACRL");
    program.Lib().EnsureAccrualEmpTable();
    program.Lib().BuildEmployeeWorkingSet(frame.RestrictionList());
}

}  // namespace accruals::testing
