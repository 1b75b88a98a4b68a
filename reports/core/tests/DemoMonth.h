// A month of the demo company, for the test that every employee's days evaluate and for the benchmark:
// the demo installation laid out, and the evaluation of every employee's days and shifts over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

namespace reports {

class TDM;

namespace testing {

// Lays out every catalogued table with the demo rows of `employees` employees and `days` days.
void InstallDemo(int employees, int days);

// The demo laid out and the data module started on it, the clock at 08:00 on the day after the demo's last
// day. The data module's start errors are in `errors`.
struct DemoSession {
    DemoSession(int employees, int days);
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    rtl::TDateTime last;  // the demo's last day
    rtl::ManualClock clock;
    rtl::ClockOverride useClock;
    std::vector<std::string> errors;
    std::unique_ptr<TDM> dm;
};

// The employee numbers of EMP_MASTER, in key order.
std::vector<std::string> EmployeeNumbers(TDM& dm);

struct MonthCounts {
    int evaluations = 0;  // shifts evaluated
    int scheduled = 0;    // shifts with a schedule found
    int exceptions = 0;   // exceptions found
    int punches = 0;
    int corrections = 0;  // audit entries collected
};

// Every employee, every day from first to last, both shifts: calculated and evaluated with every exception
// enabled, and the day's corrections collected.
MonthCounts EvaluateMonth(TDM& dm, const std::vector<std::string>& employees, rtl::TDateTime first,
                          rtl::TDateTime last);

// The same employees and days read raw through the data-access layer: the day's range of punches, hours,
// additions and individual schedules. The number of rows read.
int ReadMonthRows(TDM& dm, const std::vector<std::string>& employees, rtl::TDateTime first, rtl::TDateTime last);

}  // namespace testing
}  // namespace reports
