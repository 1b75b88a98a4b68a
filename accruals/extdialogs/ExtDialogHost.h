// The accrual library's host for the setup dialogs: the data module's components and the main window's
// recalculation commands and unattended flag. The library routines these dialogs call (filters, rule
// identifiers, deleting extension rows) write no log entry and format no hours, so the host has neither.
#pragma once

#include "accruals/engine/AcrlLibHost.h"

namespace accruals {

class AccrualFrame;
class TAccrualDataModule;

class ExtDialogHost : public AcrlLibHost {
public:
    // Refers to both for its whole life; owns neither.
    ExtDialogHost(TAccrualDataModule& module, AccrualFrame& frame) : module_(module), frame_(frame) {}

    db::TtbTable& Component(AcrlComponent component) override;
    // Not reached by the routines the dialogs call; raises so that a later use cannot lose an entry unseen.
    void AddLogEntry(char kind, int code, const std::string& text) override;
    void GetHoursFormat(std::string& mask, double value) override;
    void EnableRecalculate(bool value) override;
    bool UnattendedRun() const override;

private:
    TAccrualDataModule& module_;
    AccrualFrame& frame_;
};

}  // namespace accruals
