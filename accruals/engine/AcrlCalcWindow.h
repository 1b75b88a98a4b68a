// What the calculation engines read from the calculation window and the driver's run state: the date
// choice, the starting date, the progress displays, the warning counter and the message pump. The driver's
// TfrmAcrlCalc implements it; tests fake it. The main window's members reach the engines through
// AccrualFrame (the global carry-over combo's text and CheckBox3Click).
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace accruals {

class AcrlCalcWindow {
public:
    virtual ~AcrlCalcWindow() = default;

    // rbUpdateToToday and rbFromDateToDate ("&From"): checked or not.
    virtual bool UpdateToToday() const = 0;
    virtual bool FromDateToDate() const = 0;
    // The date of ovcStartingDate.
    virtual rtl::TDateTime StartingDate() const = 0;

    // TfrmAcrlCalc.UpdateCurrentCalcDateDisplay: the text of "Current Calculation Date" (edtCurrentCalcDate).
    virtual void UpdateCurrentCalcDateDisplay(const std::string& text) = 0;
    // "Current Paycode" (edtCurrentPayCode).
    virtual void ShowCurrentPayCode(const std::string& payCode) = 0;
    // Refreshes "Elapsed Time: " (edtElapsedTime) from the run's start.
    virtual void RefreshElapsedTime() = 0;
    // The run's warning counter grows by one.
    virtual void AddWarning() = 0;
    // Processes pending window messages (the engines call it after every period or day).
    virtual void ProcessMessages() = 0;
    // Grows by one with every start of the driver: the engine without interval resets an employee's
    // shared last-award row once per run, before the first of the employee's pay codes it calculates.
    virtual int RunNumber() const = 0;
};

}  // namespace accruals
