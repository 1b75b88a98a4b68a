// The steps through which both hours-worked engines change an employee's balance of a pay code: the history
// row, the award by hours requirement, the one-time bonus, the maximum carry-over and maximum balance cuts,
// the global carry-over and the system deduct of hours taken. Each step is written once; what the engine
// without interval does otherwise is the `AccrualEngineKind` passed in:
//
//   step                  with intervals                          without interval
//   history row           no second row of a comment on the       every call inserts a row
//                         current date (deduct rows excepted)
//   global carry-over     date inside the period, built from the  only on the day that equals the date in
//                         period's years; one row per date; rows   that day's year; non-used hours paid from
//                         of the date deducted before the cut;     the balance after the cut; the old balance
//                         non-used hours paid from the balance     is not moved before the row
//                         before the cut
//   deduct                days [from, to) of the period, rows      days [from, to]; rows before the
//                         before the starting date of a "&From"    effective date passed over; the old
//                         run passed over                          balance is not moved before a deduction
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
    TDateTime effectiveDate = 0;     // POLEffectiveDate
    TDateTime fromStartingDate = 0;  // the window's starting date in a "&From" run, else 0
    std::string requirements;        // PAYRequirements
    bool forfeitBonus = false;       // PAYForfeitBonus
    std::string globCarryOverMMDD;   // PAYGlobCarryOverMMDD
    int globCarryOverHrs = 0;        // PAYGlobCarryOverHrs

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
    std::vector<double> editDays;
    TDateTime lastSystemAdd = 0;
    // The global carry-over's month/day and limit by rule identifier, read once per calculation.
    struct CarryOverSetting {
        std::string monthDay;
        double limit = 0;
    };
    std::map<std::string, CarryOverSetting> carryOvers;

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

    // Appends one history row (old and awarded balances, unawarded columns "0"). deductRow: a deduct's row,
    // never subject to the duplicate test.
    void WriteHistory(const std::string& comment, const char* user, TDateTime date, bool deductRow = false);
    // Inserts a row with the given unawarded columns; no duplicate test.
    void InsertHistory(const std::string& comment, const char* user, TDateTime date, const std::string& oldUnawarded,
                       const std::string& newUnawarded);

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

    // The global carry-over of the period or day, for a pay code whose carry-over month/day is not empty.
    void ApplyGlobalCarryOver(const std::string& ruleIdentifier);
    // The carry-over date of `monthDay` (month/day text) in `year`; 29 February of a common year gives
    // 1 March. A text that is no month and day raises the conversion error.
    static TDateTime CarryOverDate(const std::string& monthDay, int year);

    // Deducts the hours taken of the pay code and its deducting pay codes in the window from..to.
    void ApplyDeductions(TDateTime fromDate, TDateTime toDate);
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

    void Log(char kind, int code, const std::string& text);
    // "#" + employee + " " + pay code
    std::string Who() const { return "#" + s_.empNo + " " + s_.payCode; }

private:
    void DeductTakenHours();
    db::TtbTable& T(AcrlComponent component) { return ctx_.host.Component(component); }
    double RuleValue(const char* field);
    int HistoryRowsOn(const std::string& comment, TDateTime date);
    const AccrualState::CarryOverSetting& CarryOverFor(const std::string& ruleIdentifier);

    AcrlEngineContext ctx_;
    AccrualEngineKind kind_;
    AccrualState& s_;
    std::function<void(TDateTime)> beforeDeduct_;
};

}  // namespace accruals
