// A small installation for the selection dialogs' tests: the code, employee, user-defined field and
// access tables (and the profile tables), with helpers that write only the rows a test needs, and a
// fixed today.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "tools/fixture/Installation.h"

namespace selection::testing {

// Day serial of a date.
int Day(int year, int month, int day);

class SelectionTest : public testsupport::RootTest {
protected:
    // Lays the installation out for the login user (plain id).
    void Install(const std::string& loginUser = "ADMIN");
    // Writes the rows given since Install and makes them visible to readers.
    void Commit() { installation_->Commit(); }

    void AddCode(int category, const std::string& code, const std::string& description);
    void AddPayClass(const std::string& code, const std::string& description, int payPeriod, int payStart);
    void AddEmployee(const std::string& empNo, const std::string& shtName, const std::string& costCenter,
                     const std::string& department, const std::string& jobClass, const std::string& payClass,
                     int actInact = 0);
    void AddUserFields(const std::string& empNo, const std::array<std::string, 10>& values);
    // An ACCESS_FIELDS row of the plain user id (scrambled here); value "\n" is the all-values marker.
    void AddAccess(const std::string& user, int field, const std::string& value);
    void AddAccessDept(const std::string& user, const std::string& department);
    // Marker rows for the four code categories and the ten user-defined fields.
    void AllowEverything(const std::string& user);

    // A small company: four departments, two cost centers, two job classes, two pay classes and six
    // employees (one inactive), and ADMIN allowed everything.
    void InstallCompany();

    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }

    void SetUp() override;
    void TearDown() override;

    rtl::ManualClock clock{Day(2023, 1, 11) + 0.5};
    std::unique_ptr<rtl::ClockOverride> clockOverride_;
    std::unique_ptr<fixture::Installation> installation_;
};

}  // namespace selection::testing
