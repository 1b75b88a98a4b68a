// The steps through which both hours-worked engines change an employee's balance of a pay code: the history
// row, the award by hours requirement, the one-time bonus, the maximum carry-over and maximum balance cuts,
// the global carry-over and the system deduct of hours taken. Each step is written once; what the engine
// without interval does otherwise is the `AccrualEngineKind` passed in:
//
//   step                  with intervals                          without interval
//   history row           no second row of a comment on the       every call inserts a row
//                         current date (deduct rows excepted)
//   global carry-over     one row per carry-over day               a row on every cut
//   deduct                days [from, to) of the period            days [from, to]; rows before the
//                                                                  effective date passed over
//
// Both walk in calendar order (StartCalendar, AdvanceTo): each change takes effect on its own day, and on one
// day a hand edit that sets the balance comes first, then the carry-over cut, the award, the hours taken and
// the hand edits that change the balance. Every history row's old balance is the new balance of the row
// before it: the balance moves only through rows.
//
// A "&From" run walks as the full run does, from the same start (see WriteFrom), so that it reaches its first
// day in the full run's state whatever happened before it in the period or the year.
//
// Every taken-hours row is deducted once: the n-th row of a pay code on a day is passed over when that day
// already holds n history rows of its deduct comment (hours taken in two shifts are two rows and two
// deductions; a second meeting of the same rows deducts nothing).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accruals/engine/AcrlLib.h"
#include "platform/rtl/Exception.h"

namespace db {
class TtbDatabase;
}

namespace accruals {

class AccrualFrame;
class AcrlCalcWindow;

enum class AccrualEngineKind { WithIntervals, NoInterval };

// What takes effect on one day, in this order: hand edits that set the balance, the global carry-over cut,
// the award, the hours taken, hand edits that change the balance by an amount.
enum class DayStage { None, SetEdits, CarryOver, Award, Deductions, ChangeEdits };

// An engine error that ends the run as a table error does (a walk that cannot move forward).
class EAccrualEngineError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Fixed comments of the engines' history rows.
inline constexpr const char* kAccruedComment = "Accrued hours added by system.";
inline constexpr const char* kMaxCarryOverComment = "Maximum carry over exceeded, reduction.";
inline constexpr const char* kMaxBalanceComment = "Maximum balance exceeded, reduction.";
inline constexpr const char* kDeductedComment = "System deducted hours taken by employee.";
inline constexpr const char* kOneTimeBonusComment = "One Time Bonus added by the system.";
// The row with which a walk takes over from the history it keeps: the balance the kept rows end on, then the
// balance the walk opens with (see AcrlAccrualSteps::StartCalendar).
inline constexpr const char* kCarriedInComment = "Balance carried in by system.";
// "System Deduct [ " + taken pay code + " ] paycode in [ " + pay code + " ]."
std::string DeductingPayCodeComment(const std::string& takenPayCode, const std::string& payCode);

// What both engines hand to their steps: the library, its host (tables, log, hours mask), the main window
// and the calculation window.
struct AcrlEngineContext {
    AcrlLib& lib;
    AcrlLibHost& host;
    AccrualFrame& frame;
    AcrlCalcWindow& window;
};

// The engine state the steps read and change; one per engine, reset for every pay code.
struct AccrualState {
    std::string empNo, policy, payCode;
    TDateTime currentDate = 0;  // period end (with intervals) or the day (without interval)
    TDateTime periodStart = 0;  // with intervals: first day of the period
    double awarded = 0, unawarded = 0, oldAwarded = 0;
    bool bonusDue = true;
    bool hoursToAwardType = false;
    std::optional<bool> awardTypeRead;  // the pay code's award type, once read (see HoursToAwardType)
    std::vector<std::string> payCodes;

    // From the pay code's and the policy's rows, read once per pay code.
    TDateTime effectiveDate = 0;    // POLEffectiveDate
    std::string requirements;       // PAYRequirements
    bool forfeitBonus = false;      // PAYForfeitBonus
    std::string globCarryOverMMDD;  // PAYGlobCarryOverMMDD
    int globCarryOverHrs = 0;       // PAYGlobCarryOverHrs

    // Read once per calculation (the walk changes none of them): the applied pay codes, the pay code with its
    // deducting pay codes, the employee's daily hours of both lists, the days of the pay code's hand edits
    // and the day of its last system addition.
    bool loaded = false;
    std::vector<std::string> appliedPayCodes, deductPayCodes;
    struct HoursRow {
        double day;
        std::string payCode;
        int minutes;
    };
    std::vector<HoursRow> hours;
    std::vector<double> editDays;   // sorted, each day once
    std::vector<double> takenDays;  // days with rows of the pay code or its deducting pay codes; sorted, once
    TDateTime lastSystemAdd = 0;
    // The global carry-over's month/day and limit by rule identifier, read once per calculation.
    struct CarryOverSetting {
        std::string monthDay;
        double limit = 0;
    };
    std::map<std::string, CarryOverSetting> carryOvers;

    // A "&From" run (see AcrlAccrualSteps::WriteFrom): the walk's start, the run's first day (0: a full run),
    // and the rows the walk made before that day, which only the walk's own questions see.
    TDateTime walkStart = 0, firstWritten = 0;
    struct HeldRow {
        std::string comment;
        double day;
    };
    std::vector<HeldRow> heldRows;

    // The walk's place in the calendar: everything up to this day and stage has taken effect.
    TDateTime doneDay = 0;
    DayStage doneStage = DayStage::None;
    // The first day the walk writes, and whether its balance on that day has been set against the history
    // kept before it (see StartCalendar).
    TDateTime carryInDay = 0;
    bool carriedIn = true;

    void Reset();
};

// The writes of one pay code's calculation as one transaction of the accrual tables' database: a calculation
// that fails half-way (a table error, a walk that cannot move) leaves the pay code's history and balance as
// they were, and the engine's many small writes commit once. A transaction the caller already runs is
// joined, never committed here.
class PayCodeTransaction {
public:
    explicit PayCodeTransaction(db::TtbTable& table);
    ~PayCodeTransaction();
    PayCodeTransaction(const PayCodeTransaction&) = delete;
    PayCodeTransaction& operator=(const PayCodeTransaction&) = delete;
    void Commit();

private:
    db::TtbDatabase* database_ = nullptr;
    bool own_ = false;
};

class AcrlAccrualSteps {
public:
    AcrlAccrualSteps(const AcrlEngineContext& context, AccrualEngineKind kind, AccrualState& state)
        : ctx_(context), kind_(kind), s_(state) {}

    // Reads the policy's effective date and the pay code's options (requirements, forfeit, global carry-over)
    // into the state. Returns the pay-code component standing on the pay code, for the options only one engine
    // reads, or nullptr when the policy holds no such pay code.
    db::TtbTable* LoadPolicyAndPayCode();

    // A "&From" run from firstDay whose walk starts, as the full run's does, at walkStart. The walk writes
    // nothing dated before firstDay: its history rows of those days are kept in memory, and the balance, the
    // payment of non-used hours and the re-based hand edits of those days are not written; the history's rows
    // of those days stay as they are. The questions the walk asks of the history are answered as the full
    // run's table would: the system rows from walkStart up to firstDay are not seen, those kept in memory
    // are. Answers the day from which the run deletes the system rows and writes them again.
    TDateTime WriteFrom(TDateTime walkStart, TDateTime firstDay);
    // Deletes what the walk writes again from `day` on: the pay code's system history rows and its payments
    // of non-used hours (whatever the option, the payment row or the carry-over setting now say, so that a
    // day the walk no longer cuts or no longer pays keeps no payment), those that name no pay code among them
    // where the history gives them to the pay code. Such a row that no carry-over row explains stays, and the
    // run's log names it once (W 12302).
    void DeleteWrittenRowsFrom(TDateTime day);

    // Appends one history row (old and awarded balances, unawarded columns "0"). deductRow: a deduct's row,
    // never subject to the duplicate test.
    void WriteHistory(const std::string& comment, const char* user, TDateTime date, bool deductRow = false);
    // Inserts a row with the given unawarded columns; no duplicate test.
    void InsertHistory(const std::string& comment, const char* user, TDateTime date, const std::string& oldUnawarded,
                       const std::string& newUnawarded);

    // History rows of the pay code with `comment` on `date`, as the walk sees them (see WriteFrom).
    int HistoryRowsOn(const std::string& comment, TDateTime date);
    bool HistoryEntryExists(const std::string& comment, TDateTime date);
    // A filter clause that leaves out the system rows a "&From" walk does not see; empty in a full run.
    std::string SeenRowsClause() const;
    // The balance a walk opens with on its first day: the hand edits before that day, counted from nothing.
    // Those rows stay as they were written, among the rows of whatever walk wrote the days before (another
    // start, another policy); where they end on another balance, the carry-in row explains it (StartCalendar).
    double OpeningBalance(TDateTime firstDay);
    // The walk's steps that write beside the history rows; a "&From" run writes none of them before its first
    // day (SaveAccrualBalance of the current balance, PayNonUsedHours).
    void SaveBalance(TDateTime date);
    double PayNonUsedHours(TDateTime date, double hours);
    // After a global carry-over cut the balance from `before` to `limit` on `date`: with non-used hours paid,
    // pays the hours the cut removed (up to the paid pay code's maximum) and logs the balance kept (I 12301).
    void PayCutHours(TDateTime date, double before, double limit);
    // A global carry-over day on `date` that cuts nothing: with non-used hours paid, takes back the payment an
    // earlier run wrote for that day, unless this run has already cut on it.
    void PayNothingCut(TDateTime date);

    // The pay code's award type (AcrlLib::GetHoursToAwardType, entry type 1): read at the first award of the
    // calculation, which also creates a missing row, and kept for the rest of it (nothing changes it meanwhile).
    bool HoursToAwardType();
    // The hours to award for a period by the pay code's PAYRequirements (logs I or W 13200).
    double AwardByRequirement(double required, double award, double worked, TDateTime date,
                              const std::string& ruleIdentifier);
    // The rule's RULEOneTimeBonus, subject to PAYForfeitBonus (logs I 13400).
    void GrantOneTimeBonus(double required, double worked);
    // Cuts the balance to the rule's RULEMaxCarryOver / RULEMaxBalance with a history row at `date`.
    void CutToMaxCarryOver(TDateTime date);
    void CutToMaxBalance(TDateTime date);

    // The global carry-over cut of the rule's setting when `day` is its carry-over day.
    void CutCarryOverOn(TDateTime day, const std::string& ruleIdentifier);
    // The carry-over month/day of the rule's setting (empty: none).
    const std::string& CarryOverMonthDay(const std::string& ruleIdentifier) {
        return CarryOverFor(ruleIdentifier).monthDay;
    }
    // The carry-over date of `monthDay` (month/day text) in `year`; 29 February of a common year gives
    // 1 March. A text that is no month and day raises the conversion error.
    static TDateTime CarryOverDate(const std::string& monthDay, int year);

    // Deducts the hours taken of the pay code and its deducting pay codes in the window from..to.
    void ApplyDeductions(TDateTime fromDate, TDateTime toDate);

    // The walk in calendar order. StartCalendar: nothing dated from `day` on has taken effect yet; the
    // balance is the walk's opening balance. The history must explain every balance it leads to: where the
    // walk reaches the first day it writes (`day`, or a "&From" run's first day) with another balance than the
    // rows kept before that day end on (a pay code walked before from another start, under another policy or
    // job date), one row on that day carries the kept balance over to the walk's (kCarriedInComment).
    // FinishWalk does so for a walk that wrote nothing. AdvanceTo
    // lets every event after the walk's place up to `stage` of `day` take effect in calendar order: per
    // day the hand edits that set the balance, the carry-over cut (`carryOver`, on the days of
    // `carryOverMonthDay`), the hours taken (when `deduct`), and the hand edits that change the balance. The
    // award is the engine's; AdvanceTo to DayStage::CarryOver of the award's day stops just before it. An
    // engine that knows additions dated ahead of its award (`bonusDays`, sorted) has them take effect after
    // the cut of their day (`bonus`), before that day's award.
    struct DayEvents {
        bool deduct = true;
        std::string carryOverMonthDay;
        std::function<void(TDateTime)> carryOver;
        std::vector<double> bonusDays;
        std::function<void(TDateTime)> bonus;
    };
    void StartCalendar(TDateTime day);
    void FinishWalk();
    void AdvanceTo(TDateTime day, DayStage stage, const DayEvents& events);

    // The one-time bonus with a history row of its own on the current date when it adds hours.
    void GrantOneTimeBonusRow(double required, double worked);
    // Called with a taken-hours row's day just before that row is deducted (an engine that re-bases its hand
    // edits of the days up to the row, or meets its global carry-over there, does so first).
    void SetBeforeDeduct(std::function<void(TDateTime)> beforeDeduct) { beforeDeduct_ = std::move(beforeDeduct); }

    // Reads what the state keeps for the whole calculation (after the system rows from its start have
    // been deleted). The answers below are those of the library's filters over the same rows.
    void LoadCalculation();
    // Hours of the applied pay codes on the days fromDay..toDay, both included.
    double AppliedHours(double fromDay, double toDay) const;
    // Rows of the pay code and its deducting pay codes on the days fromDay..toDay.
    bool AnyTakenHours(double fromDay, double toDay) const;
    // Hand edits dated after fromDay up to toDay.
    bool AnyHandEdits(double fromDay, double toDay) const;

    // Numbers in log texts: the shortest general form.
    static std::string Num(double value);

    // A log line, and a warning counted by the calculation window; a "&From" run reports from its first day.
    void Log(char kind, int code, const std::string& text);
    void Warn();
    // A walk that only looks ahead: no log line and no warning, the library's included.
    void Mute(bool muted);
    // "#" + employee + " " + pay code
    std::string Who() const { return "#" + s_.empNo + " " + s_.payCode; }

private:
    void DeductTakenHours();
    // The carry-in row of StartCalendar, once per walk, when the walk enters the first day it writes with
    // `balance`.
    void CarryIn(double balance);
    void PostHistory(const std::string& comment, const char* user, TDateTime date, double oldHours,
                     double newHours, const std::string& oldUnawarded, const std::string& newUnawarded);
    db::TtbTable& T(AcrlComponent component) { return ctx_.host.Component(component); }
    double RuleValue(const char* field);
    // A row of `date` that a "&From" run does not write.
    bool Held(TDateTime date) const;
    // Filters the history to the rows of `comment` on `date` the walk sees in the table; the rows kept in
    // memory of that day and comment.
    db::TtbTable& FilterSeenRows(const std::string& comment, TDateTime date);
    int HeldRowsOn(const std::string& comment, TDateTime date) const;
    const AccrualState::CarryOverSetting& CarryOverFor(const std::string& ruleIdentifier);

    AcrlEngineContext ctx_;
    AccrualEngineKind kind_;
    AccrualState& s_;
    std::function<void(TDateTime)> beforeDeduct_;
    bool muted_ = false;
};

}  // namespace accruals
