// TfrmAcrlHoursCalc: the hours-worked engine with intervals. It walks one employee's pay code in award periods
// up to today; in each period the rule in effect is the highest tier that the hours worked so far reach, and
// the period's award follows the rule, the pay code's hours requirement and its award strategy ("START",
// "END" or "DATE"), with the one-time bonus, the carry-over and balance limits, the global carry-over, the
// deduct of hours taken and the history rows of the common steps.
//
// A recalculation recomputes the pay code from its starting date: the system's history rows from there on are
// deleted and written again and every hand edit is replayed once, in the period that holds its day. So a
// second run changes nothing, and runs at D and D+k leave what one run at D+k leaves. A "&From" run (from the
// window's starting date, not before the policy's effective date) walks the same way from the same start but
// writes nothing dated before its first day (AcrlAccrualSteps::WriteFrom): it reaches that day with the full
// walk's balance, unawarded hours, held balance and rule, and writes from there on what a full run writes.
#pragma once

#include <string>

#include "accruals/engine/AcrlAccrualSteps.h"
#include "accruals/engine/AcrlRuleSelection.h"

namespace accruals {

class TfrmAcrlHoursCalc {
public:
    explicit TfrmAcrlHoursCalc(const AcrlEngineContext& context);
    TfrmAcrlHoursCalc(const TfrmAcrlHoursCalc&) = delete;
    TfrmAcrlHoursCalc& operator=(const TfrmAcrlHoursCalc&) = delete;

    void SetParams(const std::string& empNo, const std::string& policy, const std::string& payCode);
    // The whole calculation of the pay code. Expects the working-set row of the employee and the employee's
    // ACCRUAL_POLICY row current.
    void Calculate();

    const AccrualState& State() const { return state_; }

private:
    void Reset();
    bool InitDates();
    bool AwardPeriod(const std::string& monthDay);
    void WriteAwardHistory(const std::string& comment, double newUnawarded, double oldUnawarded);
    bool SelectRule(double hours);
    void PositionRule(double hours);
    double HoursWorkedToDate();
    // What takes effect on the days of a period besides its award: hours taken when `deduct`, the carry-over
    // of the rule in effect when the pay code has one (monthDay), the hand edits.
    AcrlAccrualSteps::DayEvents PeriodEvents(bool deduct, const std::string& monthDay);
    int PeriodDays();
    // The next period boundary of the kind ("START" or "END") after date.
    TDateTime NextBoundary(const std::string& kind, int days, TDateTime date) const;
    double RuleValue(const char* field);

    AcrlEngineContext ctx_;
    AccrualState state_;
    AcrlAccrualSteps steps_;

    TDateTime referenceStart_ = 0, awardDate_ = 0, anniversaryDate_ = 0, lookAheadDate_ = 0;
    bool fromDateMode_ = false;
    TDateTime firstDay_ = 0;  // the walk's first day; hand edits up to it count in the balance at the start
    TDateTime fromDay_ = 0;   // a "&From" run: the first day it writes
    double ruleInEffect_ = -1, previousRule_ = -1;
    AcrlRuleSelection ruleSelection_;
    std::string strategy_ = "END";
};

}  // namespace accruals
