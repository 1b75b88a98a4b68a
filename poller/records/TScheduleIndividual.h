// One SCH_INDIVIDUAL row: an employee's schedule of one day and shift.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"

namespace poller {

// Load fills each field from the SCH_INDIVIDUAL column of the same name.
class TScheduleIndividual : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;
    // LockInSchedule, trimmed.
    std::string LockInScheduleName() const;

    std::string EmpNo;
    // Read with AsDateTime; 0 until loaded.
    rtl::TDateTime SchDate = 0;
    int32_t ShiftMode = 0, PeriodNo = 0;
    std::string CostCenter, Department, JobClass, PayCode;
    int32_t ZoneDifNo = 0, StdStartMode = 0, StdStartTime = 0, StdEndMode = 0, StdEndTime = 0, BreakNo = 0;
    // Two lunch periods, each with a start and an end.
    int32_t LunchStart1 = 0, LunchEnd1 = 0, LunchStart2 = 0, LunchEnd2 = 0;
    // Index n holds columns BreakStart(n + 1) and BreakEnd(n + 1).
    std::array<int32_t, 4> BreakStart{}, BreakEnd{};
    int32_t SchHour = 0;
    // Kept as read, untrimmed; LockInScheduleName gives the trimmed form.
    std::string LockInSchedule;
};

}  // namespace poller
