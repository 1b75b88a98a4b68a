// TfrmHoursCalcNoInt: the hours-worked engine without interval. It walks one employee's pay code day by day
// up to today and awards the rule's hours each time the hours worked since the last system addition reach
// the rule's RULEHoursWorked; the day of the employee's last award is kept in ACCRUAL_NO_INTERVAL.
//
// A recalculation recomputes the pay code from its starting date (not before the policy's effective date):
// the system's history rows from there on are deleted and written again, and every hand edit is replayed
// once, on its own day, and counts in the old balance of the next row as an edit before the start does. So a
// second run on the same day changes nothing, and a run at day D followed by one at D+k leaves what a single
// run at D+k leaves. A "&From" run walks the same way from the same start but writes nothing dated before the
// window's starting date (AcrlAccrualSteps::WriteFrom), and from that day on writes what a full run writes.
#pragma once

#include <string>
#include <vector>

#include "accruals/engine/AcrlAccrualSteps.h"

namespace accruals {

class TfrmHoursCalcNoInt {
public:
    explicit TfrmHoursCalcNoInt(const AcrlEngineContext& context);
    TfrmHoursCalcNoInt(const TfrmHoursCalcNoInt&) = delete;
    TfrmHoursCalcNoInt& operator=(const TfrmHoursCalcNoInt&) = delete;

    void SetParams(const std::string& empNo, const std::string& policy, const std::string& payCode);
    // The whole calculation of the pay code. Expects the working-set row of the employee and the employee's
    // ACCRUAL_POLICY row current, and the rules filtered to the pay code (its single rule is used).
    void Calculate();

    const AccrualState& State() const { return state_; }

private:
    void Reset();
    // The first day of the walk (the state's current date) and, in a "&From" run, the first day it writes.
    void InitDates();
    TDateTime LastSystemAddDate();
    void SaveAwardDate();
    // The employee's last-award row as the history before `start` leaves it: dated on the last award of a pay
    // code of this engine before that day, or gone when there is none. A walk from `start` then grants the
    // one-time bonus only when no award before it has.
    void KeepAwardDateBefore(TDateTime start);
    // The pay codes of the employee's policy that this engine calculates: a single rule marked "No Interval".
    std::vector<std::string> NoIntervalPayCodes();
    bool NoAwardYet();
    void AwardDay();
    double RuleValue(const char* field);

    AcrlEngineContext ctx_;
    AccrualState state_;
    AcrlAccrualSteps steps_;
    // The run and employee whose shared last-award row was last reset.
    int resetRun_ = -1;
    TDateTime payCodeStart_ = 0;
    TDateTime fromDay_ = 0;  // a "&From" run: the first day it writes; 0 in a full run
    std::string resetEmployee_;
};

}  // namespace accruals
