// TfrmAcrlAdvCalc: the time-employed engine. The rule in effect follows the days the employee has been
// employed since the pay code's starting date; each rule awards once per award period: a "User Date" rule
// every RULEAwardEvery RULEAwardInterval counted from its anniversary, a "Date" rule once a year on the month
// and day of its RULEDate. The walk goes period by period from the pay code's start, or from the last award
// before the previous calculation (made again), up to today, writes the history rows through the common
// steps and stores the final balance. A "&From" run walks from the pay code's start and writes from its date
// on (AcrlAccrualSteps::WriteFrom). The walk carries its own balance: each hand edit counts once, before
// the taken hours of its day and later; each taken-hours row is deducted once. With bonus option 1 a walk
// that writes nothing goes first, to find the days of the one-time bonuses, which the writing walk then takes
// on their days.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "accruals/engine/AcrlAccrualSteps.h"

namespace accruals {

class TfrmAcrlAdvCalc {
public:
    explicit TfrmAcrlAdvCalc(const AcrlEngineContext& context);
    TfrmAcrlAdvCalc(const TfrmAcrlAdvCalc&) = delete;
    TfrmAcrlAdvCalc& operator=(const TfrmAcrlAdvCalc&) = delete;

    void SetParams(const std::string& empNo, const std::string& policy, const std::string& payCode);
    // The whole walk of the pay code. Expects the working-set row of the employee and the employee's
    // ACCRUAL_POLICY row current, and the rules filtered to the pay code.
    void Calculate();

    // The award of the period that ends at the current date; monthDay: the period's carry-over month and
    // day, empty when the pay code has none. False when the employee has not yet reached the rule.
    bool AwardPeriod(const std::string& monthDay);

    const AccrualState& State() const { return state_; }

private:
    // One walk of the pay code, from InitDates to the end of its last period. lookAhead: a walk that writes
    // and logs nothing and notes the one-time bonuses it grants (see Calculate).
    void Walk(bool lookAhead);
    // The bonus the look-ahead granted with its row on `day` takes effect there, after the day's cut.
    void TakeBonusOnItsDay(TDateTime day);
    void Reset();
    void InitDates();
    // Takes the start from the history up to the last calculation date: the walk resumes at the pay code's
    // last award of that stretch and makes it again. False when the history gives no such start.
    bool ResumeFromHistory();
    // A "User Date" rule of the pay code repeats ("Time").
    bool HasRepeatedRule();
    // The repeat count and the next repeat date at the walk's first period, from the awards the history keeps
    // before it (a resumed or "&From" run).
    void StartRepeats();
    // HISTDate of the pay code's first award row; 0 when none.
    TDateTime FirstUserDateAward();
    // The award rows counted back from the last to the latest one on firstAward's month and day, that one
    // included (its date in `since`); 0 for a firstAward of 0.
    int CountAwardsSince(TDateTime firstAward, TDateTime& since);
    void StepForward();
    void NextPeriod();
    void RestartForRule();
    // Lets the hand edits and carry-over days after the walk's place up to `stage` of `day` take effect in
    // calendar order (AcrlAccrualSteps::AdvanceTo), each once whatever the periods around it.
    void ReplayEditsThrough(TDateTime day, DayStage stage = DayStage::CarryOver);

    bool AwardUserDateRule(const std::string& monthDay);
    bool AwardDateRule(const std::string& monthDay);
    void AwardNotQualifying(double required, double worked);
    double AwardAmount(double required, double award, double worked);
    void CutToMaxCarryOver();
    void CutToMaxBalance();
    void GrantOneTimeBonus(double required, double worked);
    // The month and day and the limit of the global carry-over for the rule in effect; false when the pay code
    // has none.
    bool CarryOverSetting(std::string& monthDay, double& limit);
    // The carry-over date that a period, or a deduct on `day` inside it, meets: the month and day in day's
    // year, or in the year the period began when it crosses the year end.
    TDateTime PeriodCarryOverDate(const std::string& monthDay, TDateTime day) const;
    void ApplyGlobalCarryOver(double required, double worked);
    // The carry-over met by a taken-hours row of `date` before it is deducted; true when it cut.
    bool ApplyDayGlobalCarryOver(TDateTime date);
    void LogCarryOverCut(double limit);
    void WriteHistory(const std::string& comment, const char* user, TDateTime date);
    bool IsNotEligible();
    TDateTime NextRuleDate(TDateTime ruleDate);
    int GetRepeatTimes();
    void MarkRuleComputed();
    void SetRuleComputed(bool value);
    void ResetComputedFlags();

    // Rule in effect.
    void SelectRuleForDays(double days);
    // Stands on the rule in effect for `days` without announcing it.
    void PositionRuleForDays(double days);
    double RuleStartDays();
    TDateTime RuleReferenceDate();
    double DaysEmployed(TDateTime date);
    double RuleValue(const char* field);
    std::string RuleText(const char* field);
    bool IsDateRule();
    int AwardDays();
    std::string RuleIdentifier();
    // The period's carry-over month and day (empty: none) for the rule in effect.
    std::string CarryOverMonthDay();
    struct CarryOverRule {
        std::string periodMonthDay;  // whether the period has a carry-over
        std::string monthDay;        // the date of the cut
        double limit = 0;
    };
    const CarryOverRule& RuleCarryOver();

    AcrlEngineContext ctx_;
    AccrualState state_;
    AcrlAccrualSteps steps_;

    TDateTime startDate_ = 0;  // S: the pay code's starting date
    TDateTime today_ = 0;
    TDateTime nextDate_ = 0, anniversary_ = 0, repeatDate_ = 0, lastBonusDate_ = 0;
    std::string strategy_ = "END";
    double reportedTime_ = -1;
    std::string reportedInterval_ = "NONE";
    int lastSortKey_ = 0;
    int repeatCount_ = 0;
    bool bonusPending_ = false, carryOverPending_ = false;
    std::string mark_;
    TDateTime replayedThrough_ = 0;
    TDateTime replayStart_ = 0;  // a resumed run: the last day before the walk, kept from the history
    bool resumed_ = false;       // the start was taken from the history
    bool fromRun_ = false;       // a "&From" run
    bool repeatedRule_ = false;  // a "User Date" rule of the pay code repeats
    bool carryOverTypeRead_ = false, forAllRules_ = true;
    // Bonus option 1 dates a one-time bonus on the day the employee reached the rule, which may lie before
    // the award that grants it: the look-ahead walk notes each such bonus, the writing walk takes it on its day.
    struct BonusGrant {
        TDateTime day;
        double hours;
        bool row;  // the bonus has a row of its own (not when a forfeit finds one on its day)
        bool applied = false;
    };
    std::vector<BonusGrant> bonusGrants_;
    bool lookAhead_ = false;
    bool resumeRefused_ = false;  // the walk starts from the beginning even when the history could resume it
    TDateTime firstDay_ = 0;      // the first day the walk writes (and deletes the system rows from)
    std::vector<std::pair<double, int>> ruleStarts_;  // start in days and RULECalcInterval of each rule
    int bonusOption_ = 1, timeEmployedOption_ = 1;
    std::map<std::string, CarryOverRule> carryOvers_;  // by rule identifier; "" for all rules
};

}  // namespace accruals
