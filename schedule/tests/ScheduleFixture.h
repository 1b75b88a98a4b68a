// A small installation for the schedule editor's tests: the test writes the rows it needs with the
// installation's table writers, then opens the data module over them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/testing/TempRoot.h"
#include "schedule/dmSchedule.h"
#include "tools/fixture/Installation.h"

namespace scheduletest {

class ScheduleTest : public testsupport::RootTest {
public:
    static int Day(int year, int month, int day);

protected:
    ScheduleTest();
    ~ScheduleTest() override;

    // The installation's writer of a table (the installation is laid out at the first call).
    fixture::TableWriter& Table(const char* logicalName);
    // Commits the rows written and opens the data module; again after CloseData reopens it.
    schedule::TdmSchedule& OpenData();
    // Closes the data module and frees the holiday set, as the end of the program does.
    void CloseData();

private:
    std::unique_ptr<fixture::Installation> installation_;
    std::unique_ptr<schedule::TdmSchedule> dm_;
};

}  // namespace scheduletest
