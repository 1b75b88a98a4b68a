// A small installation for the poller's program and window tests: the poller's tables, the suite tables its
// records read, and the rights rows of the login user ADMIN (writable unless a test makes it read-only).
#pragma once

#include <memory>
#include <string>

#include "platform/testing/TempRoot.h"
#include "poller/tests/PollerFixture.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace poller::testing {

class Vm4400Test : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        for (const db::TableLayout* table : fixture::Catalogue::Instance().SectionTables("poller"))
            options.tables.push_back(*table);
        for (const char* name : {"EMP_MASTER", "SCH_INDIVIDUAL", "SCH_AUTO", "SYS_CONFIG", "PAY_CLASS", "PAY_CODE",
                                 "DEPARTMENT", "CST_CENTER", "JOB_CLASS", "LOCK IN SCHEDULE", "DLY_HOUR",
                                 "ACCRUAL_PAYCODES", "ACCRUAL_DETAIL", "SYS_ACCESS", "ACCESS_LEVEL", "ACCESS_DEPT"})
            options.tables.push_back(fixture::Catalogue::Instance().Table(name));
        installation_ = std::make_unique<fixture::Installation>(options);
        Table("SYS_ACCESS").Text("UserId", shared::ToAngou("ADMIN")).Integer("AcsLevel", 1).Post();
    }

    // The rights of VM4400 for ADMIN's level 1.
    void SetReadOnly(bool readOnly) {
        Table("ACCESS_LEVEL")
            .Text("ProgramNo", "VM4400")
            .Text("ProgramName", "Terminal Poller")
            .Integer("LevelRed", readOnly ? 1 : 0)
            .Post();
    }

    void AddLocation(int locId, const std::string& name, int termType) {
        WriteLocationRow(*installation_, locId, name, termType);
    }
    void AddTerminal(int seqId, int locId, const std::string& termAddr, const std::string& termName) {
        WriteTerminalRow(*installation_, seqId, locId, termAddr, termName);
    }

    // Two locations: North, a type-7 reader location with Front Door and Dock, and South, a Kronos 400 one
    // with Gate.
    void AddNorthAndSouth() {
        AddLocation(1, "North", 7);
        AddTerminal(1, 1, "01", "Front Door");
        AddTerminal(2, 1, "02", "Dock");
        AddLocation(2, "South", 3);
        AddTerminal(3, 2, "05", "Gate");
    }

    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }
    void Commit() { installation_->Commit(); }

    std::unique_ptr<fixture::Installation> installation_;
};

}  // namespace poller::testing
