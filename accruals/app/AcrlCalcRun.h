// The calculation driver's run state, one per program: the calculation window of the current run, the pay
// code being calculated, the run's start, its error and warning counters, the stop flag, the run number and
// the three engines, created on first use and kept for the rest of the program. The engines hold this object
// as their calculation window (AcrlCalcWindow) for their whole life; it forwards to the window of the run in
// progress, so a window created per run never leaves an engine with a dangling reference.
#pragma once

#include <memory>
#include <string>

#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/rtl/DateTime.h"

namespace accruals {

class AccrualFrame;
class TAccrualDataModule;
class TfrmAcrlCalc;
class TfrmAcrlHoursCalc;
class TfrmHoursCalcNoInt;
class TfrmAcrlAdvCalc;

class AcrlCalcRun : public AcrlCalcWindow {
public:
    // Refers to all four for its whole life; owns none.
    AcrlCalcRun(TAccrualDataModule& module, AcrlLibHost& host, AcrlLib& lib, AccrualFrame& frame);
    ~AcrlCalcRun() override;
    AcrlCalcRun(const AcrlCalcRun&) = delete;
    AcrlCalcRun& operator=(const AcrlCalcRun&) = delete;

    TAccrualDataModule& Module() { return module_; }
    AcrlLibHost& Host() { return host_; }
    AcrlLib& Lib() { return lib_; }
    AccrualFrame& Frame() { return frame_; }

    // The engines, each created at its first use.
    TfrmAcrlHoursCalc& HoursEngine();
    TfrmHoursCalcNoInt& NoIntervalEngine();
    TfrmAcrlAdvCalc& TimeEmployedEngine();

    // A new run of `window`: counters and stop flag back to 0, the start noted, the run number grown.
    void StartRun(TfrmAcrlCalc& window);
    // The window leaves (it is being destroyed); the engines then see no window.
    void Detach(const TfrmAcrlCalc& window);
    TfrmAcrlCalc* Window() const { return window_; }

    // AcrlCalcWindow, forwarded to the current window (defaults when none).
    bool UpdateToToday() const override;
    bool FromDateToDate() const override;
    rtl::TDateTime StartingDate() const override;
    void UpdateCurrentCalcDateDisplay(const std::string& text) override;
    void ShowCurrentPayCode(const std::string& payCode) override;
    void RefreshElapsedTime() override;
    void AddWarning() override { ++warnings; }
    void ProcessMessages() override;
    int RunNumber() const override { return runNumber_; }

    std::string currentPayCode;
    rtl::TDateTime runStart = 0;
    int errors = 0;
    int warnings = 0;
    bool stop = false;

private:
    TAccrualDataModule& module_;
    AcrlLibHost& host_;
    AcrlLib& lib_;
    AccrualFrame& frame_;
    TfrmAcrlCalc* window_ = nullptr;
    int runNumber_ = 0;
    std::unique_ptr<TfrmAcrlHoursCalc> hours_;
    std::unique_ptr<TfrmHoursCalcNoInt> noInterval_;
    std::unique_ptr<TfrmAcrlAdvCalc> timeEmployed_;
};

}  // namespace accruals
