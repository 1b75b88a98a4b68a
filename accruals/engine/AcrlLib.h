// The accrual library AcrlLib: the routines that the engines, the calculation driver and the main window share
// over the data module's table components: reference dates, the filters of daily hours, history and rule rows,
// history reading and re-basing, balances and limits, award tables, inactive days, options rows, extension rows
// of ACCRUAL_NEW_FEATURES, rule helpers, the logged-in user's working set of employees and the payment of
// non-used hours. The calendar arithmetic is AcrlCalendar.h.
//
// Contract with the callers: a routine opens a closed table first and leaves its table where its walk ended;
// the filters that a routine documents as staying set are relied on by the caller, which walks the rows next.
// Every value spliced into a filter goes through the data layer's quoting helper, so that a quote in a policy
// name or a comment stays part of its literal; with ordinary values the texts are the ones shown below.
// Errors of the data layer are not caught: they reach the caller with their own text.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "accruals/engine/AcrlLibHost.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TtbTable;
}

namespace accruals {

using rtl::TDateTime;

// HISTUser values of ACCRUAL_HISTORY.
inline constexpr const char* kHistSysAdd = "SYSADD";
inline constexpr const char* kHistSysSub = "SYSSUB";
inline constexpr const char* kHistUserEdit = "USEREDIT";
// Fixed comments by which later runs find their rows.
inline constexpr const char* kGlobalCarryOverComment = "Global carryover update by system.";
inline constexpr const char* kManualSetComment = "Manual edit by userid *.";
inline constexpr const char* kManualChangeComment = "Manual edit by userid.";
// Hand edits that set the balance to a value, and those that change it by an amount.
enum class HandEditKind { SetBalance, ChangeBalance };

// The reason the payments of non-used hours carried before each of them named the pay code it pays for (see
// NonUsedHoursReason): such a row may pay any pay code paid into its paid pay code.
inline constexpr const char* kNonUsedHoursReason = "ACCRUAL: Pay non-used hours.";
// The reason of a daily addition that pays a cut of `payCode`'s non-used hours, "ACCRUAL: Pay non-used VAC.":
// it names the pay code whose cut it pays, so that pay codes paid into the same paid pay code each replace
// and take back only their own rows (the table has no other field for it, and Reason keeps its "ACCRUAL").
std::string NonUsedHoursReason(const std::string& payCode);
// Whether a daily addition's reason is one the payment of non-used hours replaces when it pays `payCode`'s
// cut: the pay code's own reason, or an "ACCRUAL" reason that names no pay code (rows written before the
// reason named one).
bool ReplacedByNonUsedHoursOf(const std::string& reason, const std::string& payCode);
// The pay-code placeholder of the main window that never gets an extension row.
inline constexpr const char* kNoneSelected = "<NONE SELECTED>";
// GetPaidPayCode's maximum when the pay code has no payment row; PayNonUsedHours answers it as "nothing paid".
inline constexpr double kNoPaymentRow = 99999;
// ACCRUAL_NEW_FEATURES keeps policy names in this many characters.
inline constexpr std::size_t kNewFeaturesPolicyWidth = 15;

class AcrlLib {
public:
    explicit AcrlLib(AcrlLibHost& host) : host_(host) {}

    // ---- Reference dates (the employee is the current row of the working table). 0 stands for "no date".
    // PAYStartingDateType "HIREDATE": HireDate; "JOBDATE": EMPJobDate of the linked employee policy row;
    // "USERDATE": PAYUserStartDate; anything else (or a pay code not found): 0.
    TDateTime GetPayCodeStartDate(const std::string& policy, const std::string& payCode);
    // Start date without an ACCRUAL_PREVIOUS row; else PREVCalcDate when above 0, else today.
    TDateTime GetLastCalcDate(const std::string& policy, const std::string& payCode);
    // Kind "Hire Date", "Effective Date" (0 without an employee policy row), else the pay code's user date.
    TDateTime GetAwardReferenceDate(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                    const std::string& kind);
    // month/day without leading zeros of the date PAYStategyInterval names; empty when there is none.
    void GetStrategyMonthDay(const std::string& empNo, const std::string& policy, const std::string& payCode,
                             std::string& monthDay);
    void GetGlobalCarryOverMonthDay(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                    std::string& monthDay);
    // Days of the employee's inactive periods up to date (a period's length is end minus start).
    int GetInactiveDays(const std::string& empNo, TDateTime date);

    // ---- Filters and positioning.
    void FilterPayCodeRules(const std::string& policy, const std::string& payCode);
    void SelectPayCodeRules(const std::string& policy, const std::string& payCode);
    void GetAppliedPayCodes(const std::string& policy, const std::string& payCode, std::vector<std::string>& list);
    static void BuildPayCodeFilter(const std::vector<std::string>& list, std::string& filter);
    bool FilterDailyHoursUpTo(const std::vector<std::string>& list, TDateTime date);
    bool FilterDailyHoursBetween(const std::vector<std::string>& list, TDateTime fromDate, TDateTime toDate);
    bool FilterDailyHoursPeriod(const std::vector<std::string>& list, TDateTime fromDate, TDateTime toDate);
    // ZoneHour of the rows from the current one to the end of the filter, in hours.
    double SumDailyHours();
    void FilterRuleAwards(const std::string& policy, const std::string& payCode, const std::string& ruleIdentifier);
    int CountEmployees();
    // "HoursWorked" or "AdvancedCalc"; empty for a missing policy or another value.
    std::string GetPolicyType(const std::string& policy);

    // ---- History (ACCRUAL_HISTORY, the current employee's rows).
    void DeleteSystemHistoryFrom(const std::string& payCode, TDateTime date);
    double HistoryRowChange();
    TDateTime GetLastHistoryDate(const std::string& payCode);
    double GetHistoryBalanceAt(const std::string& payCode, TDateTime date);
    bool HistoryEntryExists(const std::string& comment, const std::string& payCode, TDateTime date);
    bool HasGlobalCarryOverEntry(const std::string& payCode, TDateTime date);
    double AddTrailingUserEdits(const std::string& payCode, double balance, TDateTime date);
    // Re-bases the hand edits dated after fromDate up to toDate on the running balance and answers it; the
    // rows dated before keepBefore count as they stand but are not rewritten.
    double ReplayUserEdits(const std::string& payCode, double balance, TDateTime fromDate, TDateTime toDate,
                           TDateTime keepBefore = 0);
    // The hand edits of one day of one kind, in the order they were entered. Those that set the balance (a
    // comment holding "*.") give it their new balance, their old one being the balance they replaced; those
    // that change it by an amount are re-based on the running balance. Both are written again after the rows
    // the walk has written on that day so far, so that the history lists each where it takes effect (a
    // balance carried in first, then the balances set by hand, then the day's system rows, then the changes).
    // Rows dated before keepBefore count but are not rewritten. Answers the running balance.
    double ReplayDayEdits(const std::string& payCode, double balance, TDateTime day, HandEditKind kind,
                          TDateTime keepBefore = 0);
    // Deletes the employee's ACCRUAL_PREVIOUS row (when there is one) and every history row the table shows.
    void DeletePrevCalcAndHistory();
    // Hours as the history and balance fields hold them: FormatFloat with the options' hours mask.
    std::string FormatHours(double hours);

    // ---- Balances and limits.
    void SaveAccrualBalance(const std::string& empNo, const std::string& payCode, double hours, TDateTime date);
    bool CheckMaxCarryOver(const std::string& empNo, const std::string& payCode, double hours, TDateTime date);
    bool CheckMaxBalance(const std::string& empNo, const std::string& payCode, double hours, TDateTime date);

    // ---- Awards (ACCRUAL_AWARD_HOURS under FilterRuleAwards).
    double GetAwardHours(const std::string& empNo, const std::string& policy, const std::string& payCode,
                         double quantity);
    bool AwardRowMatches(const std::string& ruleType, TDateTime refDate, double quantity);
    static bool DateConditionHolds(const std::string& op, TDateTime date, TDateTime monthDayDate);
    static bool HoursConditionHolds(const std::string& op, double value, double limit);

    // ---- Fixed rows and deletes.
    void FillHoursRequirements();
    void DeletePolicyRuleRepeats(const std::string& policy);
    void DeleteRuleRepeats(const std::string& policy, const std::string& payCode);
    void DeleteRuleRepeat(const std::string& policy, const std::string& payCode, const std::string& interval);
    void DeletePolicyAwardHours(const std::string& policy);
    void DeleteAwardHours(const std::string& policy, const std::string& payCode);
    void DeleteRuleAwardHours(const std::string& policy, const std::string& payCode, const std::string& ruleIdentifier);
    void DropLaterNoIntervalAward(const std::string& empNo, TDateTime date);
    void ClearDuplicatePayCodes(const std::string& policy);

    // ---- Options rows (ACCRUAL_OPTIONS).
    int GetBonusOption();
    int GetTimeEmployedOption();
    bool IsNonUsedHoursOn();
    void SetSettingsReady(int value);
    int GetSettingsReady();
    void DeleteClientServerOption();

    // ---- Extension rows (ACCRUAL_NEW_FEATURES); the policy name is cut to the table's 15 characters.
    bool GetHoursToAwardType(const std::string& policy, const std::string& payCode, int entryType);
    void SetHoursToAwardType(const std::string& policy, const std::string& payCode, int entryType, bool flag);
    bool GetGlobalCarryOverType(const std::string& policy, const std::string& payCode, int entryType);
    void SetGlobalCarryOverType(const std::string& policy, const std::string& payCode, int entryType, bool flag);
    void FilterNewFeatures(const std::string& policy, const std::string& payCode, int entryType);
    void DeleteNewFeatureEntries(const std::string& policy, const std::string& payCode, int entryType);
    void DeletePolicyNewFeatures(const std::string& policy, int entryType);
    void GetCarryOverDateKind(const std::string& policy, const std::string& payCode, const std::string& ruleIdentifier,
                              std::string& kind);
    // Empty for a kind other than "Hire Date" and "Effective Date", or without an employee policy row.
    void GetReferenceMonthDay(const std::string& empNo, std::string& monthDay, const std::string& kind);
    void GetRuleCarryOverMonthDay(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                  std::string& monthDay, const std::string& ruleIdentifier);
    double GetHoursRequired(const std::string& policy, const std::string& payCode, const std::string& ruleIdentifier,
                            double defaultHours);
    void GetDeductingPayCodes(const std::string& policy, const std::string& payCode, std::vector<std::string>& list);
    void GetPaidPayCode(const std::string& policy, const std::string& payCode, std::string& paidPayCode,
                        double& maxHours);

    // ---- Rules and policies.
    // Appends the rule identifiers of the pay code's rules to items.
    void FillRuleIntervals(const std::string& policy, const std::string& payCode, std::vector<std::string>& items);
    int CountRules(const std::string& policy, const std::string& payCode);
    bool IsLastRule(const std::string& interval, double fromTime);
    bool PayCodeUsesIntervals(const std::string& policy, const std::string& payCode);
    void DeleteIncompleteRules();
    // 3 hire and effective date used, 1 only hire date, 2 only effective date, 0 neither.
    int GetPolicyReferenceDates(const std::string& policy);
    static bool PayCodesDistinct(const std::string& code1, const std::string& code2, const std::string& code3,
                                 const std::string& code4, const std::string& code5);
    static void GetDelimitedField(const std::string& text, const std::string& delimiter, int index, std::string& field);
    bool CheckPolicySetup();
    // Appends the PayCode of the non-worked pay codes from the component's current row to its end (the main
    // window's creation handler puts them into its combo boxes).
    void FillNonWorkedPayCodes(std::vector<std::string>& items);

    // ---- User and working set.
    // HORALIS.INI [Log In] "User ID", "ERRORS" when missing.
    static void GetLoggedInUser(std::string& userId);
    static void UnscrambleUserId(const std::string& storedId, std::string& plainId);
    // Attribute of an ACCESS_FIELDS field index 0..13; another index leaves name as it was.
    static void AccessFieldName(int index, std::string& name);
    // Empties the work file, or creates it from the dictionary of the programs' home.
    void EnsureAccrualEmpTable();
    // Fills ACCRUAL_EMP with the employees the logged-in user may see, or points the working table at
    // EMP_MASTER for a user without restrictions. restrictions: the main window's restriction list.
    void BuildEmployeeWorkingSet(std::vector<std::string>& restrictions);
    void CopyBenefitPayCodesToMaster(const std::string& empNo);

    // ---- Pay of non-used hours (DLY_ADD).
    double PayNonUsedHours(const std::string& empNo, const std::string& policy, const std::string& payCode,
                           TDateTime date, double hours);
    // What PayNonUsedHours answers for these hours, without writing: the hours up to the paid pay code's
    // maximum, or kNoPaymentRow.
    double NonUsedHoursPayable(const std::string& policy, const std::string& payCode, double hours);
    // Deletes the employee's daily additions of paidPayCode on date that the payment of payCode's non-used
    // hours replaces (ReplacedByNonUsedHoursOf).
    void DeleteAccrualAdditions(const std::string& empNo, const std::string& paidPayCode, TDateTime date,
                                const std::string& payCode);
    // Deletes the payments of payCode's non-used hours dated from date on, whatever pay code they were paid
    // into: a walk that writes from date on pays again what it cuts, and nothing where it no longer cuts or pays.
    // A payment row that names no pay code is payCode's when UntaggedPaymentOwners says so. Answers, for the
    // log, the rows naming no pay code that no carry-over row explains: those stay.
    std::vector<std::string> DeleteNonUsedHoursPaymentsFrom(const std::string& empNo, const std::string& policy,
                                                            const std::string& payCode, TDateTime date);
    // Whose are the current employee's payment rows that name no pay code, paid into paidPayCode on date (their
    // minutes, one a row): the pay codes whose global carry-over cut on that day the history shows; of several,
    // those paid into paidPayCode (all of them when none is any more), and of those the one whose cut removed
    // the row's minutes (up to its most paid), when there is one. Empty: no history row explains the row.
    std::vector<std::vector<std::string>> UntaggedPaymentOwners(const std::string& policy, TDateTime date,
                                                                const std::string& paidPayCode,
                                                                const std::vector<int>& minutes);
    // True the first time a text is asked about in a run of the driver (run: its RunNumber).
    bool FirstMentionInRun(int run, const std::string& text);
    int GetMaxAdditionSerial(const std::string& empNo, TDateTime date);

    // While muted, the library writes no log line (an engine's walk that only looks ahead).
    void MuteLog(bool muted) { logMuted_ = muted; }

private:
    db::TtbTable& T(AcrlComponent component);
    bool CheckLimit(const char* limitField, const char* what, const std::string& empNo, const std::string& payCode,
                    double hours, TDateTime date);
    void SetNewFeatureFlag(const std::string& policy, const std::string& payCode, int entryType, int insertType,
                           const char* field, bool flag);
    void DeleteUnderFilter(db::TtbTable& table, const std::string& filter);
    int ReadOption(const char* name, int missing);

    // The working set's steps.
    void CollectRestrictionMatches(const std::string& user, std::vector<std::string>& restrictions);
    int CountUserRestrictions(const std::string& user);
    int ResolveWorkingSet(int fieldCount, std::vector<std::string>& restrictions);
    void FillWorkingSet(const std::vector<std::string>& qualifying);

    AcrlLibHost& host_;
    bool logMuted_ = false;
    int mentionRun_ = -1;
    std::set<std::string> mentioned_;
};

}  // namespace accruals
