// One shift of an employee-day, the fields of one SCH_INDIVIDUAL row in the table's order. Times are
// minutes after midnight and durations minutes; -1 means none.
#pragma once

#include "platform/rtl/DateTime.h"
#include "schedule/ShortText.h"

namespace schedule {

struct TShiftRecord {
    ShortText<10> EmpNo;
    rtl::TDateTime SchDate = 0;
    int ShiftMode = 0;  // 0 shift one, 1 shift two
    int PeriodNo = 0;
    ShortText<9> CostCenter;
    ShortText<10> Department;
    ShortText<9> JobClass;
    ShortText<3> PayCode;
    int ZoneDifNo = 0;     // 0 or less: none
    int StdStartMode = 0;  // day of the start: 0 previous, 1 current, 2 next
    int StdStartTime = 0;
    int StdEndMode = 0;
    int StdEndTime = 0;
    int BreakNo = 0;
    int LunchStart1 = 0;
    int LunchEnd1 = 0;
    int LunchStart2 = 0;
    int LunchEnd2 = 0;
    int BreakStart1 = 0;
    int BreakEnd1 = 0;
    int BreakStart2 = 0;
    int BreakEnd2 = 0;
    int BreakStart3 = 0;
    int BreakEnd3 = 0;
    int BreakStart4 = 0;  // with BreakEnd4: the two grace durations
    int BreakEnd4 = 0;
    int SchHour = 0;
    ShortText<20> LockInSchedule;

    // A default-constructed record is entirely zero (texts empty, every number 0): the key-only day's.
    // Empty() is what a load gives when no row is stored: modes 1 (current day) and -1 in every time,
    // the break rule and the scheduled hours; no key until a writer stamps one in.
    static TShiftRecord Empty();

    // True when the record holds a shift: its start differs from its end.
    bool HasShift() const { return StdStartTime != StdEndTime; }

    friend bool operator==(const TShiftRecord&, const TShiftRecord&) = default;
};

inline TShiftRecord TShiftRecord::Empty() {
    TShiftRecord shift;
    shift.StdStartMode = 1;
    shift.StdEndMode = 1;
    shift.StdStartTime = shift.StdEndTime = shift.BreakNo = -1;
    shift.LunchStart1 = shift.LunchEnd1 = shift.LunchStart2 = shift.LunchEnd2 = -1;
    shift.BreakStart1 = shift.BreakEnd1 = shift.BreakStart2 = shift.BreakEnd2 = -1;
    shift.BreakStart3 = shift.BreakEnd3 = shift.BreakStart4 = shift.BreakEnd4 = -1;
    shift.SchHour = -1;
    return shift;
}

}  // namespace schedule
