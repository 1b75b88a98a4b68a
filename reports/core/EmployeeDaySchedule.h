// TEmployeeDaySchedule: one employee's day and shift as a report needs it: the punches, the hours the
// suite's punch processing distributed, the additions and punch reasons, the pay-class settings, and the
// schedule in force with its five lunch and break windows ("slots"), resolved through a chain of sources
// (individual schedule, automatic schedule by the first punch, automatic template, default templates).
// On that state it evaluates the thirty exception codes and collects the supervisors' corrections of the
// day. Times of day are minutes after midnight, -1 for none. Rows are read through the data module's
// tables, never written; a missing row the day needs raises rtl::Exception with its message.
//
// Loading: EmployeeDaySchedule.cpp; the schedule chain: ScheduleChain.cpp; exceptions and the audit
// trail: ExceptionChecks.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "reports/core/ExceptionCodes.h"

namespace db {
class TtbTable;
}

namespace reports {

class TDM;

struct TPunchInfo {
    std::string exceptCode;
    int time = 0;  // ActlTime
    rtl::TDateTime date = 0;
    bool edited = false;
    std::string reason;  // trimmed Reason, read by LoadReasons
};

struct THoursInfo {
    std::string payCode;
    int hours = 0;  // in the unit of SYS_CONFIG HrsMin
    std::string costCenter;
    std::string department;
    std::string jobClass;
    int zone = 0;
    double wage = 0;
};

enum TReasonKind : int { rkHoursAddition = 1, rkDollarAddition = 2, rkPunchReason = 3 };

struct TReasonsInfo {
    std::string reason;
    int kind = 0;
    int hours = 0;
    double dollars = 0;
    std::string detail;
};

// One lunch or break window of the schedule.
struct TSlot {
    int start = -1;
    int end = -1;
    int deduct = 0;  // allowed length in minutes
    int accept = 0;  // worked hours (HrsMin unit) from which it must be taken
    bool lunch = false;
    bool InUse() const { return start != end; }
};

// One correction of the audit trail.
struct TAuditInfo {
    rtl::TDateTime editDate = 0;
    int editTime = 0;
    rtl::TDateTime targetDate = 0;
    int category = 0;
    int dataCode = 0;
    std::string userId;  // the editor, at most 10 characters
    std::string before;  // at most 12 characters
    std::string after;
};
using TAuditList = std::vector<TAuditInfo>;

// The schedule fields of a SCH_INDIVIDUAL or SCH_TEMPLATE row that the day uses.
struct TScheduleRow {
    std::string payCode;
    int startTime = 0, endTime = 0;
    int startMode = 0, endMode = 0;
    int breakNo = 0;
    std::array<std::array<int, 2>, 5> windows{};  // lunch 1, lunch 2, break 1, break 2, break 3
    static TScheduleRow Read(db::TtbTable& row);
};

// Length rounded to a unit: whole units, one more when the rest reaches point; a negative length counts
// from the next day. A unit of 0 or less leaves the length as it is.
int RoundLength(int length, int unit, int point);

class TEmployeeDaySchedule {
public:
    static constexpr int kSlots = 5;

    // Reads the hours format (SYS_CONFIG HrsMin of the first row), opening the table for the read when
    // it is closed.
    explicit TEmployeeDaySchedule(TDM& dm);
    TEmployeeDaySchedule(const TEmployeeDaySchedule&) = delete;
    TEmployeeDaySchedule& operator=(const TEmployeeDaySchedule&) = delete;

    // Clears everything and takes the employee and its pay-class settings; raises
    // "Undefined employee: <no>" and "Undefined pay class: <code>".
    void SetEmployee(const std::string& empNo);
    void SetDate(rtl::TDateTime date);
    // Loads the shift (0 or 1) of the current employee and day: punches, hours, reasons and schedule;
    // clears the exception flags. Does nothing without an employee or a day.
    void Calculate(int shift);

    void LoadPayClass();
    void LoadPunches();
    void LoadHours();
    void LoadReasons();
    void LoadSchedule();
    void LoadTemplate(int number);
    // The slots of a SCH_INDIVIDUAL or SCH_TEMPLATE row.
    void LoadBreaks(db::TtbTable& row) { LoadBreaks(TScheduleRow::Read(row)); }
    void LoadBreaks(const TScheduleRow& row);
    void SetSlot(int start, int end, int slot, int breakNo);

    const std::string& EmployeeNumber() const { return empNo_; }
    rtl::TDateTime Day() const { return day_; }
    int Shift() const { return shift_; }
    int HoursFormat() const { return hoursFormat_; }

    bool ScheduleFound() const { return found_; }
    const std::string& ScheduledPayCode() const { return payCode_; }
    int StartTime() const { return startTime_; }
    int EndTime() const { return endTime_; }
    rtl::TDateTime StartDate() const { return day_ + startOffset_; }
    rtl::TDateTime EndDate() const { return day_ + endOffset_; }
    const TSlot& Slot(int index) const { return slots_[index]; }
    int LunchSlots() const { return lunchSlots_; }
    int BreakSlots() const { return breakSlots_; }

    int PunchCount() const { return static_cast<int>(punches_.size()); }
    // Punch n from 1: its time of day (MinutesToTime) and edited flag.
    rtl::TDateTime PunchTime(int n) const;
    bool PunchEdited(int n) const { return punches_[n - 1].edited; }
    const std::vector<TPunchInfo>& Punches() const { return punches_; }

    int HoursCount() const { return static_cast<int>(hours_.size()); }
    const THoursInfo& Hours(int index) const { return hours_[index]; }
    int TotalHours() const;
    double TotalWages() const;

    int ReasonCount() const { return static_cast<int>(reasons_.size()); }
    const TReasonsInfo& Reason(int index) const { return reasons_[index]; }

    bool IsHoliday() const;
    // Whether payCode is of the paid type: false for an empty code; raises "Undefined pay code: <code>"
    // for a code PAY_CODE does not hold.
    bool IsPaidType(const std::string& payCode);
    bool PaysToSchedule();

    // Exceptions.
    void EnableException(int index, bool on);
    void EvaluateExceptions();
    void EnsureEvaluated();
    bool IsException(int index) const;
    bool Evaluated() const { return evaluated_; }

    // Appends the day's corrections from AUDIT_TRAIL (corrections made from the day up to today).
    void LoadAuditTrail(TAuditList& list);
    static void FreeAuditList(TAuditList& list) { list.clear(); }

private:
    // Schedule chain.
    void ClearSchedule();
    void ResetSlots();
    bool TryIndividualSchedule();
    int TemplateByFirstPunch();
    int AutomaticTemplate();
    // EMP_MASTER DefaultTemplate (0 or less: none) and DefaultPayCode of the employee.
    void EmployeeDefault(int& templateNumber, std::string& payCode);
    void DefaultSlots();
    void LoadTemplateSlots(int number);
    db::TtbTable& FindTemplate(int number);
    db::TtbTable& LocateEmployee();
    int WeekdayNumber() const;  // 1 Monday to 7 Sunday

    // The rows of the current day, both shifts, read once per day: a day's two shifts are calculated one
    // after the other, and each range read costs as much as the rows it brings.
    struct DayRows {
        std::string empNo;
        rtl::TDateTime day = -1;
        std::array<std::vector<TPunchInfo>, 2> punches;
        std::array<std::vector<THoursInfo>, 2> hours;
        std::array<std::vector<TReasonsInfo>, 2> additions;
        std::array<std::vector<TScheduleRow>, 2> individual;
        int prepaid = -1;  // -1: not read yet
    };
    DayRows& CurrentDayRows();

    // Exception checks.
    bool Want(int index) const { return enabled_[index] && !found_flags_[index]; }
    void Found(int index) { found_flags_[index] = true; }
    void InOutTests();
    void LunchAndBreakTests();
    bool AnyPunchInside(const TSlot& slot) const;
    bool MiscellaneousBreak(int out, int in) const;
    bool AnySlotInUse() const;
    bool StandBy();
    bool Prepaid();
    bool Absent();

    TDM& dm_;
    int hoursFormat_ = 0;

    std::string empNo_;
    rtl::TDateTime day_ = 0;
    int shift_ = -1;

    // Pay-class settings.
    int classTemplate_ = 0;
    std::array<int, 3> roundUnit_{}, roundPoint_{};
    int lateGrace_ = 0;   // RevGrcUnit2
    int earlyGrace_ = 0;  // RevGrcUnit3
    std::array<rtl::TDateTime, 20> holidays_{};

    // Schedule.
    bool found_ = false;
    std::string payCode_;
    int startTime_ = -1, endTime_ = -1;
    int startOffset_ = 0, endOffset_ = 0;
    std::array<TSlot, kSlots> slots_;
    int lunchSlots_ = 0, breakSlots_ = 0;

    std::vector<TPunchInfo> punches_;
    std::vector<THoursInfo> hours_;
    std::vector<TReasonsInfo> reasons_;

    DayRows rows_;

    std::array<bool, kExceptionCount + 1> enabled_{};
    std::array<bool, kExceptionCount + 1> found_flags_{};
    bool evaluated_ = false;
};

}  // namespace reports
