// The code lists of the edit-day and pay-code dialogs: each read from its table of the alias
// "Time & Attendance", first to last row in the table's own order, one item text per row. The code of
// an item is its text up to its first blank.
#pragma once

#include <string>
#include <vector>

namespace schedule {

enum class TCodeList {
    CostCenter,        // CST_CENTER: CostCenter " " CostAbrvate
    Department,        // DEPARTMENT: DeptNo " " DeptAbrvate
    JobClass,          // JOB_CLASS: JobClass " " JobAbrvate
    LockInSchedule,    // LOCK IN SCHEDULE: ScheduleName
    PayCode,           // PAY_CODE, every pay code: PayCode blank-padded to 3, " ", PayAbrvate
    ZoneDifferential,  // ZONE_DIFFERENTIAL: ZoneDifNo " " ZoneDifAbbrev
    AutoBreak,         // BREAK_LUNCH: BreakNo " " BreakAbbrev
    AdvancePayCode,    // PAY_CODE without Paytype 2, as PayCode
    ZoneName,          // ZONE_NAME: ZoneCodeNo " " ZoneAbbrev
};

// Opens the list's table, reads it and closes it. Raises the data layer's error.
std::vector<std::string> ReadCodeList(TCodeList list);

// The text up to (not including) the first blank; "" for a text without a blank.
std::string ItemCode(const std::string& itemText);

}  // namespace schedule
