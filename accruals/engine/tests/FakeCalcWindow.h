// The calculation window as the engines see it, without a window: the dates of the run are set by the test
// (today by default), and what the engines report is counted.
#pragma once

#include <string>

#include "accruals/engine/AcrlCalcWindow.h"

namespace accruals::testing {

class FakeCalcWindow : public AcrlCalcWindow {
public:
    bool UpdateToToday() const override { return !fromDate; }
    bool FromDateToDate() const override { return fromDate; }
    rtl::TDateTime StartingDate() const override { return startingDate; }
    void UpdateCurrentCalcDateDisplay(const std::string& text) override { currentCalcDate = text; }
    void ShowCurrentPayCode(const std::string& payCode) override { currentPayCode = payCode; }
    void RefreshElapsedTime() override {}
    void AddWarning() override { ++warnings; }
    void ProcessMessages() override { ++pumps; }
    int RunNumber() const override { return run; }

    bool fromDate = false;
    rtl::TDateTime startingDate = 0;
    std::string currentCalcDate, currentPayCode;
    int warnings = 0, pumps = 0, run = 1;
};

}  // namespace accruals::testing
