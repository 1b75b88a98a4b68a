// The accrual library's host in its tests: the program's data module with its components, the log entries and
// recalculation switches recorded, the hours written with two decimals.
// And a small installation with the accrual tables and a fixed today.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLibHost.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {

struct LogEntry {
    char kind;
    int code;
    std::string text;
};

class AcrlTestHost : public AcrlLibHost {
public:
    db::TtbTable& Component(AcrlComponent component) override;
    void AddLogEntry(char kind, int code, const std::string& text) override { log.push_back({kind, code, text}); }
    void GetHoursFormat(std::string& mask, double value) override;
    void EnableRecalculate(bool value) override { recalculateEnabled.push_back(value); }
    bool UnattendedRun() const override { return unattended; }

    std::vector<LogEntry> log;
    std::vector<bool> recalculateEnabled;
    bool unattended = false;
    int digit = 2;

    TAccrualDataModule module;
};

int Day(int year, int month, int day);

class AcrlLibTest : public testsupport::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays out an installation with every catalogued table for the login user.
    void Install(const std::string& loginUser = "ADMIN");
    // Writes the rows given so far.
    void Commit() { installation_->Commit(); }
    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }

    void AddEmployee(const std::string& empNo, const std::string& department = "D1",
                     const std::string& costCenter = "C1", int hireDate = 0);

    rtl::ManualClock clock{Day(2024, 6, 15) + 0.25};
    std::unique_ptr<rtl::ClockOverride> clockOverride_;
    std::unique_ptr<fixture::Installation> installation_;
};

}  // namespace accruals::testing
