// The accrual library's host in the program: the data module's components, the main window frame's
// recalculation commands and unattended flag, the accrual log and the options' hours format.
#pragma once

#include "accruals/engine/AcrlLibHost.h"

namespace accruals {

class TAccrualDataModule;
class AccrualFrame;
class AcrlLogWriter;
class AcrlOptions;

// The data module's component of that name.
db::TtbTable& ModuleComponent(TAccrualDataModule& module, AcrlComponent component);

class AcrlModuleHost : public AcrlLibHost {
public:
    // Refers to all four for its whole life; owns none.
    AcrlModuleHost(TAccrualDataModule& module, AccrualFrame& frame, AcrlLogWriter& log, const AcrlOptions& options)
        : module_(module), frame_(frame), log_(log), options_(options) {}

    db::TtbTable& Component(AcrlComponent component) override { return ModuleComponent(module_, component); }
    void AddLogEntry(char kind, int code, const std::string& text) override;
    void GetHoursFormat(std::string& mask, double value) override;
    void EnableRecalculate(bool value) override;
    bool UnattendedRun() const override;

private:
    TAccrualDataModule& module_;
    AccrualFrame& frame_;
    AcrlLogWriter& log_;
    const AcrlOptions& options_;
};

}  // namespace accruals
