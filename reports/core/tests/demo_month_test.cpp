// A month of every employee of the demo company, both shifts, evaluated without an error; the demo's
// report profiles loaded and run.
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"
#include "platform/testing/TempRoot.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/Report.h"
#include "reports/core/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/DemoReports.h"

namespace reports {
namespace {

class DemoMonthTest : public testsupport::RootTest {};

TEST_F(DemoMonthTest, EveryEmployeesMonthEvaluatesWithoutAnError) {
    testing::DemoSession demo(200, 31);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    TDM& dm = *demo.dm;
    const rtl::TDateTime last = demo.last;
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

TEST_F(DemoMonthTest, TheDemoReportProfilesLoadAndRun) {
    testing::DemoSession demo(30, 40);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    TDM& dm = *demo.dm;
    const auto count = [&](db::TtbTable& table, int repId) {
        int n = 0;
        for (table.First(); !table.Eof(); table.Next()) n += table.FieldByName("RepId")->AsInteger() == repId;
        return n;
    };
    for (int repId : {fixture::kReportTimeCards, fixture::kReportLabourMonth, fixture::kReportExceptions,
                      fixture::kReportPayPeriod}) {
        TReport report(dm);
        ASSERT_NO_THROW({
            ASSERT_TRUE(report.Load(repId));
            report.Run();
        }) << repId;
        EXPECT_TRUE(report.Finished());
        ASSERT_NE(report.Output(), nullptr);
        EXPECT_EQ(report.Output()->Kind(), okFile);
        EXPECT_EQ(count(dm.tbTableRPT_TIMECARD_CONFIG, repId), 1) << repId;
        EXPECT_GT(count(dm.tbTableRPT_TIMECARD_EMPL, repId), 0) << repId;
        RecordProperty("daily rows of " + std::to_string(repId), count(dm.tbTableRPT_TIMECARD_DAILY, repId));
    }
    EXPECT_GT(count(dm.tbTableRPT_TIMECARD_LD, fixture::kReportLabourMonth), 0);
    // The summary's added employees are reported, its removed one is not.
    std::vector<std::string> added, removed, reported;
    ReadPropertyList(dm, fixture::kReportPayPeriod, 6, added);
    ReadPropertyList(dm, fixture::kReportPayPeriod, 7, removed);
    ASSERT_EQ(added.size(), 2u);
    ASSERT_EQ(removed.size(), 1u);
    db::TtbTable& employees = dm.tbTableRPT_TIMECARD_EMPL;
    for (employees.First(); !employees.Eof(); employees.Next())
        if (employees.FieldByName("RepId")->AsInteger() == fixture::kReportPayPeriod)
            reported.push_back(rtl::Trim(employees.FieldByName("EmpNo")->AsString()));
    for (const std::string& no : added) EXPECT_NE(std::find(reported.begin(), reported.end(), no), reported.end());
    EXPECT_EQ(std::find(reported.begin(), reported.end(), removed[0]), reported.end());
}

}  // namespace
}  // namespace reports
