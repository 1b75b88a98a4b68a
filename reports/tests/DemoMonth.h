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

// The demo laid out under the current installation root, the clock on the morning after the demo's last
// day, and the data module started over it (the failures of its start in Errors).
class DemoRun {
public:
    DemoRun(int employees, int days);
    ~DemoRun();
    DemoRun(const DemoRun&) = delete;
    DemoRun& operator=(const DemoRun&) = delete;

    rtl::TDateTime Last() const { return last_; }
    TDM& Module() { return *dm_; }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    rtl::TDateTime last_;
    rtl::ManualClock clock_;
    rtl::ClockOverride useClock_;
    std::vector<std::string> errors_;
    std::unique_ptr<TDM> dm_;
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
