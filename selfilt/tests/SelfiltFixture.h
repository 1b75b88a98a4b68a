// A small installation for the selection filter's tests: the two user-defined tables only, with helpers
// that write the display names and an employee's ten fields, and a fixed today (11 January 2023).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Installation.h"

namespace selfilt::testing {

using Fields = std::array<std::string, 10>;

class SelfiltTest : public testsupport::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays the installation out (the two tables, empty).
    void Install();
    // The display names row of USER_DEFINED_NAMES.
    void AddNames(const Fields& names);
    // A row of USER_DEFINED_FIELDS.
    void AddFields(const std::string& empNo, const Fields& values);
    // Makes the rows written visible to readers.
    void Commit();

    // The Linux path of a file of the Windows directory ("REGISTRY/HKEY_LOCAL_MACHINE.reg").
    std::string WindowsFile(const std::string& relative) const;

    rtl::ManualClock clock;
    std::unique_ptr<rtl::ClockOverride> clockOverride_;
    std::unique_ptr<fixture::Installation> installation_;
};

}  // namespace selfilt::testing
