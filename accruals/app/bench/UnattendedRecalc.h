// The accrual recalculation as an unattended "RECALC" run makes it, for the benchmarks: the program and its main
// window without a box, the log in the installation's accrual folder, the working set built, then every
// employee updated to today.
#pragma once

#include <functional>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "tools/fixture/Installation.h"

namespace accruals::bench {

// Starts the program over the installation's data and hands `measure` the driver's loop to run, so that each
// benchmark times what it measures around the loop alone, not the program's start. An engine error that stops
// the run reaches `measure` as an exception from the loop.
inline void RecalculateUnattended(const std::function<void(const std::function<void()>& loop)>& measure) {
    AccrualProgram program;
    TfrmAccruals frame(program);
    frame.SetUnattendedRun(true);  // the summary goes to the log, not into a box
    frame.SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().Writer().SetAccrualDataFolder(fixture::kDataDirectory);
    program.Logs().SetLogPrefix("ACRL");
    program.Lib().EnsureAccrualEmpTable();
    program.Lib().BuildEmployeeWorkingSet(frame.RestrictionList());
    measure([&program] { TfrmAcrlCalc::UpdateAccrualsToToday(program.CalcRun()); });
}

}  // namespace accruals::bench
