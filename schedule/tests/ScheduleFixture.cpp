#include "schedule/tests/ScheduleFixture.h"

#include "platform/rtl/DateTime.h"
#include "schedule/Holidays.h"
#include "tools/fixture/Catalogue.h"

namespace scheduletest {

namespace {

// The tables of the data module and of the editing dialogs, and nothing else, keep the installations small.
std::unique_ptr<fixture::Installation> LayOut() {
    fixture::InstallationOptions options;
    for (const char* name :
         {"SCH_INDIVIDUAL", "SCH_ADVANCE", "EMP_MASTER", "PAY_CODE", "PAY_CLASS", "CST_CENTER", "DEPARTMENT",
          "JOB_CLASS", "ACCESS_LEVEL", "SYS_ACCESS", "SCH_TEMPLATE", "USER_DEFINED_FIELDS", "DLY_CALCPOINT",
          // the code lists and the accrual balances of the editing dialogs
          "ZONE_DIFFERENTIAL", "ZONE_NAME", "BREAK_LUNCH", "LOCK IN SCHEDULE", "ACCRUAL_DETAIL"})
        options.tables.push_back(fixture::Catalogue::Instance().Table(name));
    return std::make_unique<fixture::Installation>(options);
}

}  // namespace

ScheduleTest::ScheduleTest() = default;

ScheduleTest::~ScheduleTest() { CloseData(); }

fixture::TableWriter& ScheduleTest::Table(const char* logicalName) {
    if (!installation_) installation_ = LayOut();
    return installation_->Table(logicalName);
}

schedule::TdmSchedule& ScheduleTest::OpenData() {
    if (!installation_) installation_ = LayOut();
    installation_->Commit();
    if (!dm_) dm_ = std::make_unique<schedule::TdmSchedule>();
    return *dm_;
}

void ScheduleTest::CloseData() {
    dm_.reset();
    schedule::FreeHolidaySet();
}

int ScheduleTest::Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

}  // namespace scheduletest
