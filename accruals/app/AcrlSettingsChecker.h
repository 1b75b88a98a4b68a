// The settings checker's rules without its window: twelve consistency checks over the accrual policy setup
// and the employees' assignments, each writing its findings to the accrual log, the repair of hours-worked
// rules without a rule kind, and the verdict that decides "SETTINGS_READY" and the recalculation commands.
//
// Checks 1 to 4 and 6 to 8 walk the rows that the policy, pay-code and rule components show at the time (their
// filters are the caller's); checks 5, 12 and the repair look at every rule and put the rules filter back.
// Errors of the data layer are not caught: they leave the run where it stood.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace accruals {

class AcrlLib;
class AcrlLibHost;

// The check points in the order in which a run performs them.
enum class CheckPoint {
    PolicyDate,
    AwardStrategy,
    NegativeBalance,
    UserDefinedDate,
    UniqueRules,
    Intervals,
    TypeOfRule,
    HoursToQualify,
    InactiveTime,
    AssignmentStatus,
    DateType,
    PolicyType,
};
inline constexpr int kCheckPointCount = 12;

// The texts of a check point in the window: its box, its item in the list of points to check and the label
// of the group its box stands in.
struct CheckPointTexts {
    CheckPoint point;
    const char* box;
    const char* item;
    const char* group;
};
const std::vector<CheckPointTexts>& CheckPoints();

// How a run ended.
enum class SettingsVerdict {
    Incomplete,  // no policy, pay code or rule: the counts mean nothing
    Errors,      // at least one error: recalculation stays disabled
    Warnings,    // only warnings: ready
    Clean,       // nothing found: ready
};

class AcrlSettingsChecker {
public:
    // Refers to host for its whole life: the data module's components, the log and the recalculation commands.
    explicit AcrlSettingsChecker(AcrlLibHost& host);
    ~AcrlSettingsChecker();
    AcrlSettingsChecker(const AcrlSettingsChecker&) = delete;
    AcrlSettingsChecker& operator=(const AcrlSettingsChecker&) = delete;

    // Told when a check's list item is to be marked done: as the check starts, for the inactive-time check
    // as it ends.
    using MarkDone = std::function<void(CheckPoint point)>;

    // Runs the selected checks (in the order above, whatever the order of `selected`), the data correction
    // and the verdict: "SETTINGS_READY" and the recalculation commands follow it. Both counters start at 0.
    SettingsVerdict Run(const std::vector<CheckPoint>& selected, const MarkDone& markDone = {});

    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }

    // The status panel's text for a verdict and the counts of the run.
    static std::string StatusText(SettingsVerdict verdict, int errors, int warnings);

private:
    void Log(char kind, int code, const std::string& text);
    void Error(int code, const std::string& text);
    void Warning(char kind, int code, const std::string& text);

    void CheckPolicyDates();
    void CheckAwardStrategy();
    void CheckNegativeBalance();
    void CheckUserDefinedDate();
    void CheckUniqueRules();
    void CheckIntervals();
    void CheckTypeOfRule();
    void CheckHoursToQualify();
    void CheckInactiveTime();
    void CheckAssignmentStatus();
    void CheckDateTypes();
    void CheckPolicyType();
    void CorrectData();
    SettingsVerdict Verdict();

    void ReportDuplicates(const std::vector<std::string>& keys, bool advanced);

    AcrlLibHost& host_;
    std::unique_ptr<AcrlLib> lib_;
    int errors_ = 0;
    int warnings_ = 0;
    // The unique-rule check's keys: policy#paycode#rule#.
    std::vector<std::string> advancedKeys_;
    std::vector<std::string> hoursWorkedKeys_;
};

}  // namespace accruals
