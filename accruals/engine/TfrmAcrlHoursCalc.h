// TfrmAcrlHoursCalc: the hours-worked engine with intervals. It walks one employee's pay code in award periods
// up to today; in each period the rule in effect is the highest tier that the hours worked so far reach, and
// the period's award follows the rule, the pay code's hours requirement and its award strategy ("START",
// "END" or "DATE"), with the one-time bonus, the carry-over and balance limits, the global carry-over, the
// deduct of hours taken and the history rows of the common steps.
//
// A recalculation recomputes the pay code from its start (the pay code's starting date, or in a "&From" run
// the window's starting date, not before the policy's effective date): the system's history rows from there
// on are deleted and written again and every hand edit is replayed once, in the period that holds its day. So
// a second run changes nothing, and runs at D and D+k leave what one run at D+k leaves. The award periods are
// always those of a walk from the pay code's starting date: a "&From" run steps through them without awarding
// up to the period that holds its first day, so that it writes from that day on what a full run writes.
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
    // "&From" run: the periods of a walk from the starting date, without awards, up to the first that ends on
    // or after `day`; the rules stand as that walk leaves them.
    void StepToPeriodOf(TDateTime day);
    bool AwardPeriod(const std::string& monthDay);
    void WriteAwardHistory(const std::string& comment, double newUnawarded, double oldUnawarded);
    bool SelectRule(double hours);
    void PositionRule(double hours);
    double HoursWorkedToDate();
    // Hand edits of the days after fromDate up to toDate.
    void ReplayEdits(TDateTime fromDate, TDateTime toDate);
    int PeriodDays();
    // The next period boundary of the kind ("START" or "END") after date.
    TDateTime NextBoundary(const std::string& kind, int days, TDateTime date) const;
    double RuleValue(const char* field);

    AcrlEngineContext ctx_;
    AccrualState state_;
    AcrlAccrualSteps steps_;

    TDateTime referenceStart_ = 0, awardDate_ = 0, anniversaryDate_ = 0, lookAheadDate_ = 0;
    bool fromDateMode_ = false;
    TDateTime firstDay_ = 0;     // the first day the run rewrites
    TDateTime replayFloor_ = 0;  // hand edits up to this day count in the balance at the start
    double ruleInEffect_ = -1, previousRule_ = -1;
    AcrlRuleSelection ruleSelection_;
    std::string strategy_ = "END";
};

}  // namespace accruals
