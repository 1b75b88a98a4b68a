// Two workstations of one installation on the private test server: the schedule editor saves days on one (this
// process, through the editor's own load and save) while the accrual manager's unattended recalculation runs on
// the other (a child as a scheduler starts it). Both finish, and every save is in the tables.
#include <gtest/gtest.h>

#include <QProcess>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/TtbTable.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/TempRoot.h"
#include "schedule/Schedule.h"
#include "schedule/dmSchedule.h"
#include "schedule/grid/DaySet.h"
#include "schedule/grid/ScheduleLoader.h"
#include "schedule/grid/ScheduleSaver.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/Installation.h"

namespace schedule {
namespace {

// The shift-one start times of the employees' days from `first` to `last`, "-1" for a day without one.
std::vector<int> ShiftOneStarts(const std::vector<std::string>& employees, int first, int last) {
    TDaySet days;
    EXPECT_TRUE(LoadScheduleDays(employees, first, last, days));
    std::vector<int> starts;
    days.ForEach([&](TSchedule& day) {
        TShiftRecord shift;
        day.GetShift(shift, 0);
        starts.push_back(shift.StdStartTime);
    });
    return starts;
}

TEST(WorkstationsTest, ScheduleSavesOnOneWorkstationWhileTheOtherRecalculatesAccruals) {
    const char* server = std::getenv("HORALIS_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "needs the test server (HORALIS_TEST_SERVER)";
    setenv("PGSERVICEFILE", (std::string(server) + "/pg_service.conf").c_str(), 1);

    testsupport::TempRoot recalculating;
    fixture::InstallationOptions options;
    options.server = fixture::TestServerSetting(recalculating.Path());
    {
        fixture::Installation installation(options);
        fixture::WriteDemoData(installation, {12, 365});
    }
    testsupport::TempRoot editing;  // this process works in this workstation's root from here on
    options.workstation = true;
    { fixture::Installation workstation(options); }

    std::vector<std::string> employees;
    for (int number = 1001; number <= 1003; ++number) employees.push_back("000000" + std::to_string(number));
    const int last = fixture::demo::LastDemoDay();
    const int first = last - 2;
    TdmSchedule dm;
    const std::vector<int> before = ShiftOneStarts(employees, first, last);

    auto run = testsupport::StartProgram(recalculating, "VM8800", {"P", "RECALC"}, testsupport::Display::None);
    ASSERT_TRUE(run->waitForStarted(30000));
    int saves = 0;
    {
        do {
            // Each save moves every scheduled shift one minute later, as the editor saves a grid's changes.
            TDaySet days;
            ASSERT_TRUE(LoadScheduleDays(employees, first, last, days));
            days.ForEach([](TSchedule& day) {
                TShiftRecord shift;
                day.GetShift(shift, 0);
                if (shift.StdStartTime < 0) return;
                shift.StdStartTime += 1;
                day.SetShift(shift, 0);
            });
            ASSERT_GT(WriteChangedDays(days), 0);
            ResetDayMarks(days);
            ++saves;
        } while (run->state() != QProcess::NotRunning && saves < 50);
    }
    const testsupport::Ended ended = testsupport::WaitForEnd(*run, 300000);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    EXPECT_GT(saves, 1) << "the saves ran beside the recalculation";

    std::vector<int> expected = before;
    for (int& start : expected)
        if (start >= 0) start += saves;
    EXPECT_EQ(ShiftOneStarts(employees, first, last), expected);
}

}  // namespace
}  // namespace schedule
