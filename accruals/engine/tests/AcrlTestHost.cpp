/*
 * Implements the test host and the installation fixture declared in the header. The host hands out
 * the data module's components and formats hours with `digit` decimals. The fixture swaps in the
 * manual clock for each test and builds a reduced installation of catalogued tables. It also
 * writes employee master rows through the installation's table writers. TearDown drops the
 * installation before the clock override, the reverse of the order they are created in.
 */
#include "accruals/engine/tests/AcrlTestHost.h"

#include "accruals/engine/AcrlModuleHost.h"
#include "platform/rtl/DateTime.h"
#include "tools/fixture/Catalogue.h"

namespace accruals::testing {

db::TtbTable& AcrlTestHost::Component(AcrlComponent component) { return ModuleComponent(module, component); }

void AcrlTestHost::GetHoursFormat(std::string& mask, double value) {
    // A zero `digit` or a zero value gives the mask "0"; with the default digit 2, a value of 1.5
    // gets "0.00" and shows as 1.50.
    mask = digit == 0 || value == 0 ? "0" : "0." + std::string(digit, '0');
}

// The whole day number of the date, the form the fixtures' Day fields take.
int Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

// While this override lives, the current time comes from `clock`, which is noon-free 6:00 on 15
// June 2024 unless a test moves it.
void AcrlLibTest::SetUp() { clockOverride_ = std::make_unique<rtl::ClockOverride>(clock); }

void AcrlLibTest::TearDown() {
    installation_.reset();
    clockOverride_.reset();
}

void AcrlLibTest::Install(const std::string& loginUser) {
    fixture::InstallationOptions options;
    options.loginUser = loginUser;
    // The accrual tables and the suite tables the library reads: a small dictionary keeps the tests quick.
    const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
    // Every table of the catalogue's "accruals" section is copied by value into the options.
    for (const db::TableLayout* table : catalogue.SectionTables("accruals")) options.tables.push_back(*table);
    for (const char* name : {"EMP_MASTER", "USER_DEFINED_FIELDS", "USER_DEFINED_NAMES", "ACCESS_FIELDS", "DLY_HOUR",
                             "DLY_ADD", "PAY_CODE", "ACCRUAL_DETAIL", "ACCRUAL_PAYCODES", "Employee_Build"})
        options.tables.push_back(catalogue.Table(name));
    installation_ = std::make_unique<fixture::Installation>(options);
}

void AcrlLibTest::AddEmployee(const std::string& empNo, const std::string& department, const std::string& costCenter,
                              int hireDate) {
    Table("EMP_MASTER")
        .Text("EmpNo", empNo)
        .Text("ShtName", "Emp " + empNo)
        .Text("DptNo", department)
        .Text("CstCenter", costCenter)
        .Day("HireDate", hireDate)
        .Post();
}

}  // namespace accruals::testing
