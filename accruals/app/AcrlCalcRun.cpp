/*
 * Keeps the state of calculation runs and stands in for the calculation window towards the
 * engines. Each engine is created lazily with a context naming this object. Every window query or
 * display call goes to the window set by StartRun, or gets a default answer once Detach has
 * removed that window. StartRun has to come before a run's queries can reach a window, and Detach
 * has to come when that window is destroyed.
 */
#include "accruals/app/AcrlCalcRun.h"

#include <QRadioButton>

#include "accruals/app/TfrmAcrlCalc.h"
#include "accruals/engine/AcrlAccrualSteps.h"
#include "accruals/engine/TfrmAcrlAdvCalc.h"
#include "accruals/engine/TfrmAcrlHoursCalc.h"
#include "accruals/engine/TfrmHoursCalcNoInt.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"

namespace accruals {

AcrlCalcRun::AcrlCalcRun(TAccrualDataModule& module, AcrlLibHost& host, AcrlLib& lib, AccrualFrame& frame)
    : module_(module), host_(host), lib_(lib), frame_(frame) {}

AcrlCalcRun::~AcrlCalcRun() = default;

TfrmAcrlHoursCalc& AcrlCalcRun::HoursEngine() {
    // Created on the first call and then reused for every later run, so whatever the engine keeps
    // lives as long as the program.
    if (!hours_) hours_ = std::make_unique<TfrmAcrlHoursCalc>(AcrlEngineContext{lib_, host_, frame_, *this});
    return *hours_;
}

TfrmHoursCalcNoInt& AcrlCalcRun::NoIntervalEngine() {
    if (!noInterval_) noInterval_ = std::make_unique<TfrmHoursCalcNoInt>(AcrlEngineContext{lib_, host_, frame_, *this});
    return *noInterval_;
}

TfrmAcrlAdvCalc& AcrlCalcRun::TimeEmployedEngine() {
    if (!timeEmployed_)
        timeEmployed_ = std::make_unique<TfrmAcrlAdvCalc>(AcrlEngineContext{lib_, host_, frame_, *this});
    return *timeEmployed_;
}

void AcrlCalcRun::StartRun(TfrmAcrlCalc& window) {
    window_ = &window;
    runStart = rtl::Now();
    errors = 0;
    warnings = 0;
    stop = false;
    currentPayCode.clear();
    // The run number only grows, so RunNumber tells one run from the next.
    ++runNumber_;
}

void AcrlCalcRun::Detach(const TfrmAcrlCalc& window) {
    // Only the current window clears the pointer; an older window that is destroyed after a newer
    // run has started leaves it alone.
    if (window_ == &window) window_ = nullptr;
}

// With no window, both options read false and StartingDate reads 0.
bool AcrlCalcRun::UpdateToToday() const { return window_ && window_->rbUpdateToToday->isChecked(); }

bool AcrlCalcRun::FromDateToDate() const { return window_ && window_->rbFromDateToDate->isChecked(); }

rtl::TDateTime AcrlCalcRun::StartingDate() const { return window_ ? window_->StartingDate() : 0; }

void AcrlCalcRun::UpdateCurrentCalcDateDisplay(const std::string& text) {
    if (window_) window_->UpdateCurrentCalcDateDisplay(text);
}

void AcrlCalcRun::ShowCurrentPayCode(const std::string& payCode) {
    // Stored even when no window is attached, so the run state still knows the code.
    currentPayCode = payCode;
    if (window_) window_->ShowCurrentPayCode(payCode);
}

void AcrlCalcRun::RefreshElapsedTime() {
    if (window_) window_->ShowElapsedTime();
}

// Handles pending interface events in the middle of a run, so the window stays responsive during a
// long calculation.
void AcrlCalcRun::ProcessMessages() { ui::Application().ProcessMessages(); }

}  // namespace accruals
