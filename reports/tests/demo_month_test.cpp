// A month of every employee of the demo company, both shifts, evaluated without an error.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "reports/DataModule.h"
#include "reports/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"

namespace reports {
namespace {

class DemoMonthTest : public testsupport::RootTest {};

TEST_F(DemoMonthTest, EveryEmployeesMonthEvaluatesWithoutAnError) {
    testing::InstallDemo(200, 31);
    const rtl::TDateTime last = fixture::demo::LastDemoDay();
    rtl::ManualClock clock{last + 1 + rtl::EncodeTime(8, 0, 0, 0)};
    rtl::ClockOverride useClock{clock};
    std::vector<std::string> errors;
    TDM dm([&](const std::exception& error) { errors.push_back(error.what()); });
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> employees = testing::EmployeeNumbers(dm);
    ASSERT_EQ(employees.size(), 200u);
    testing::MonthCounts counts;
    ASSERT_NO_THROW(counts = testing::EvaluateMonth(dm, employees, last - 30, last));
    EXPECT_EQ(counts.evaluations, 200 * 31 * 2);
    // The demo's days are real days: most shifts 0 have a schedule and punches, and some days exceptions.
    EXPECT_GT(counts.scheduled, 200 * 31 / 2);
    EXPECT_GT(counts.punches, 200 * 31);
    EXPECT_GT(counts.exceptions, 0);
    RecordProperty("exceptions", counts.exceptions);
    RecordProperty("corrections", counts.corrections);
}

}  // namespace
}  // namespace reports
