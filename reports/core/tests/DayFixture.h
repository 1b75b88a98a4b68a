// Rows of one employee's days for the tests of the employee day and its exception checks: an employee of
// pay class "W" on Wednesday 3 June 2026, pay codes REG (worked), HOL (paid) and CB, a break rule and
// templates written as the tests ask, and a day object over the data module.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "reports/core/EmployeeDaySchedule.h"
#include "reports/core/tests/ReportsFixture.h"

namespace reports::testing {

// A schedule's windows: start and end of lunch 1, lunch 2, break 1, break 2, break 3 (equal: none).
struct Windows {
    int lunch1[2] = {0, 0};
    int lunch2[2] = {0, 0};
    int break1[2] = {0, 0};
    int break2[2] = {0, 0};
    int break3[2] = {0, 0};
};

class DayTest : public ReportsTest {
protected:
    static constexpr const char* kEmp = "1001";
    const rtl::TDateTime day = rtl::EncodeDate(2026, 6, 3);  // a Wednesday: weekday 3 of EMP_MASTER

    void SetUp() override;

    fixture::TableWriter& Table(const char* name) { return Install().Table(name); }
    // The employee's row and the pay class's row, to which a test adds its values and posts.
    fixture::TableWriter& Employee() { return Table("EMP_MASTER").Text("EmpNo", emp).Text("PayClass", "W"); }
    fixture::TableWriter& PayClass() { return Table("PAY_CLASS").Text("PayClass", "W"); }

    void Punch(int serial, int time, const std::string& code = "", int shift = 0, int pap = 0,
               const std::string& reason = "", rtl::TDateTime date = 0);
    void Hours(int serial, const std::string& payCode, int minutes, int shift = 0, double wage = 0,
               rtl::TDateTime date = 0);
    void Rule(int breakNo, std::vector<std::array<int, 3>> windows);  // deduct, accept, type of slots 1..4
    void Template(int number, int start, int end, int breakNo, const Windows& windows = {});
    void Individual(const std::string& payCode, int start, int end, int breakNo, const Windows& windows = {},
                    int shift = 0, rtl::TDateTime date = 0, int endMode = 1);

    // The employee and pay class, and an individual schedule 08:00-16:00 on the day whose one window is a
    // 15-minute break 10:00-10:15 to be taken from 60 worked minutes (break rule 1).
    void BreakWindowSchedule();

    // Commits, starts the data module and loads the day's shift with every exception enabled.
    TEmployeeDaySchedule& Load(int shift = 0);
    // Loads and evaluates; the codes found, in index order, joined by blanks.
    std::string Found(int shift = 0);
    std::string FoundNow();

    // The employee the row helpers write for and Load() sets first.
    std::string emp = kEmp;
    std::unique_ptr<TEmployeeDaySchedule> schedule;
};

}  // namespace reports::testing
