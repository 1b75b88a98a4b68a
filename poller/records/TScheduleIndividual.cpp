/*
 * Reads one SCH_INDIVIDUAL row into TScheduleIndividual, one column per field, and gives the
 * lock-in schedule name trimmed for lookups.
 */
#include "poller/records/TScheduleIndividual.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace poller {

bool TScheduleIndividual::Load(db::TtbTable& t) {
    // A closed table answers false and leaves every field as it was.
    if (!t.Active()) return false;
    const auto text = [&](const std::string& name) { return t.FieldByName(name)->AsString(); };
    const auto number = [&](const std::string& name) { return t.FieldByName(name)->AsInteger(); };
    EmpNo = text("EmpNo");
    SchDate = t.FieldByName("SchDate")->AsDateTime();
    ShiftMode = number("ShiftMode");
    PeriodNo = number("PeriodNo");
    CostCenter = text("CostCenter");
    Department = text("Department");
    JobClass = text("JobClass");
    PayCode = text("PayCode");
    ZoneDifNo = number("ZoneDifNo");
    StdStartMode = number("StdStartMode");
    StdStartTime = number("StdStartTime");
    StdEndMode = number("StdEndMode");
    StdEndTime = number("StdEndTime");
    BreakNo = number("BreakNo");
    LunchStart1 = number("LunchStart1");
    LunchEnd1 = number("LunchEnd1");
    LunchStart2 = number("LunchStart2");
    LunchEnd2 = number("LunchEnd2");
    // Columns BreakStart1 to BreakStart4 and BreakEnd1 to BreakEnd4 fill index 0 to 3.
    for (int n = 1; n <= 4; ++n) {
        BreakStart[static_cast<size_t>(n - 1)] = number("BreakStart" + std::to_string(n));
        BreakEnd[static_cast<size_t>(n - 1)] = number("BreakEnd" + std::to_string(n));
    }
    SchHour = number("SchHour");
    LockInSchedule = text("LockInSchedule");
    // Any open table answers true.
    return true;
}

std::string TScheduleIndividual::LockInScheduleName() const { return rtl::Trim(LockInSchedule); }

}  // namespace poller
