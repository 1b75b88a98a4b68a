// One pay code scheduled for an employee-day (a SCH_ADVANCE row): a planned absence or hours paid in
// advance.
#pragma once

#include "platform/rtl/DateTime.h"
#include "schedule/ShortText.h"

namespace schedule {

struct TPayCodeEntry {
    ShortText<25> PayCode;
    int ZoneCode = 0;
    int PayHour = 0;  // minutes
    int PayMode = 0;
    rtl::TDateTime PayDate = 0;

    friend bool operator==(const TPayCodeEntry&, const TPayCodeEntry&) = default;
};

}  // namespace schedule
