// What the employee-page tests share: a demo installation (24 employees, a week of days) with the data module
// over it, the working set being the whole staff as for a user without restrictions, and a library host that
// records the log entries the windows write.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "accruals/engine/AcrlOptions.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/SuiteTable.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {

struct LogEntry {
    char kind;
    int code;
    std::string text;
    bool operator==(const LogEntry& other) const {
        return kind == other.kind && code == other.code && text == other.text;
    }
};

inline std::ostream& operator<<(std::ostream& out, const LogEntry& e) {
    return out << e.kind << e.code << " " << e.text;
}

// The library host of the program, with the log entries kept in memory.
class RecordingHost : public AcrlLibHost {
public:
    RecordingHost(TAccrualDataModule& module, const AcrlOptions& options) : module_(module), options_(options) {}
    db::TtbTable& Component(AcrlComponent component) override { return ModuleComponent(module_, component); }
    void AddLogEntry(char kind, int code, const std::string& text) override { entries.push_back({kind, code, text}); }
    void GetHoursFormat(std::string& mask, double value) override { options_.GetHoursFormat(mask, value); }
    void EnableRecalculate(bool) override {}
    bool UnattendedRun() const override { return false; }

    std::vector<LogEntry> entries;

private:
    TAccrualDataModule& module_;
    const AcrlOptions& options_;
};

class EmployeePageTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        {
            fixture::Installation installation;
            fixture::WriteDemoData(installation, {24, 7});
        }
        dm = std::make_unique<TAccrualDataModule>();
        options = std::make_unique<AcrlOptions>(dm->tbAcrlOptions);
        host = std::make_unique<RecordingHost>(*dm, *options);
        dm->tblEmpMaster.SetTableName("EMP_MASTER");
        for (db::TtbTable* t : {&dm->tblEmpMaster, &dm->tblAcrlDet, &dm->tblEmpPolicy, &dm->tblAcrlPrev}) t->Open();
    }
    void TearDown() override {
        host.reset();
        options.reset();
        dm.reset();
    }

    // A table of the installation in a cursor of its own.
    static std::unique_ptr<db::TtbTable> Table(const char* name, const char* index = "") {
        return testsupport::OpenSuiteTable(name, index);
    }
    // The first employee (by number) of a policy who has balances.
    std::string EmployeeOf(const std::string& policy) {
        auto assigned = Table("ACCRUAL_EMP_POLICY", " 0 - EmpNo");
        auto balances = Table("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
        for (assigned->First(); !assigned->Eof(); assigned->Next()) {
            const std::string empNo = assigned->FieldByName("EmpNo")->AsString();
            if (assigned->FieldByName("POLPolicyName")->AsString() != policy) continue;
            balances->FindNearest({empNo});
            if (!balances->Eof() && balances->FieldByName("EmpNo")->AsString() == empNo) return empNo;
        }
        ADD_FAILURE() << "no employee of " << policy << " with balances";
        return "";
    }
    void GoToEmployee(const std::string& empNo) {
        dm->tblEmpMaster.SetIndexName("0 - EmpNo");
        ASSERT_TRUE(dm->tblEmpMaster.FindKey({empNo}));
    }
    // The pay codes and hours of the balances the data module's balance component shows.
    std::vector<std::pair<std::string, std::string>> Balances() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (dm->tblAcrlDet.First(); !dm->tblAcrlDet.Eof(); dm->tblAcrlDet.Next())
            rows.emplace_back(dm->tblAcrlDet.FieldByName("ADETPaycode")->AsString(),
                              dm->tblAcrlDet.FieldByName("ADETHours")->AsString());
        dm->tblAcrlDet.First();
        return rows;
    }

    rtl::ManualClock clock{rtl::EncodeDate(1999, 3, 7) + rtl::EncodeTime(8, 15, 0, 0)};
    rtl::ClockOverride useClock{clock};
    std::unique_ptr<TAccrualDataModule> dm;
    std::unique_ptr<AcrlOptions> options;
    std::unique_ptr<RecordingHost> host;
};

}  // namespace accruals::testing
