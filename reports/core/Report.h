// TReport: one run of one report profile. Load reads the profile with the rights of its owner; Run selects
// the employees (categories, added and removed employees, activity and the filter expression through the
// selection filter library), evaluates each selected employee's days and shifts and writes the results
// into the six work tables of the workstation, all inside one transaction on the data module's database.
// A stop by an error rolls the run back (the profile's previous rows come back); a cancel keeps what was
// written. Progress goes to six callbacks, each skipped when unset.
//
// Loading and selection: Report.cpp; the work-table rows: ReportRows.cpp.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "reports/core/EmployeeDaySchedule.h"
#include "reports/core/ICfgFields.h"
#include "reports/core/OutputTarget.h"
#include "reports/core/UserInfo.h"

namespace report {
class TCrpe;
}

namespace reports {

class TDM;

// The report definition the report engine runs, in the data directory.
inline constexpr const char* kReportDefinition = "VM6600.rpt";
class TFilterLibrary;

enum TTotalFormat : int { tfDollars = 0, tfHours = 1, tfBoth = 2 };
enum TActivity : int { acActiveOnly = 0, acAll = 1, acInactiveOnly = 2 };
// Section codes as profiles store them.
enum TSection : int { rsLabourDistr = 0, rsAudit = 1, rsException = 2, rsSignature = 3, rsPunches = 4, rsReasons = 5 };

struct TSortField {
    std::string name;  // display name of the catalogue field
    bool descending = false;
    bool pageBreak = false;
    bool totals = false;
    bool header = false;
};

// A chosen exception: its code and its index 1 to 30.
struct TChosenException {
    std::string code;
    int index = 0;
};

class TReport {
public:
    using Callback = std::function<void(TReport&)>;
    using EmployeeCallback = std::function<void(TReport&, const std::string& empNo)>;
    using DayCallback = std::function<void(TReport&, rtl::TDateTime date)>;

    explicit TReport(TDM& dm);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Loads profile repId; false (after OnBeforeLoad and OnAfterLoad) when no profile has that RepId.
    // Raises rtl::Exception with the text of the first property that is missing or wrong.
    bool Load(int repId);
    // Loads the profile that sch_rptsel asks the report program to run at (startWeek, startTime): the
    // first row of that key, in index order, whose program is "vm6600" in any letter case. False when
    // there is none.
    bool LoadForSchedule(int startWeek, int startTime);
    // The pay class's period holding today (offset 0) or the one before (-1) becomes the reporting period.
    // Raises "Undefind Pay Class: " + the code for a class PAY_CLASS does not hold.
    void SetPayPeriod(int offset);
    // Whether the loaded profile reports the employee (number trimmed).
    // filter: the bound selection filter library, needed when the profile has an expression.
    bool SelectEmployee(const std::string& empNo, TFilterLibrary* filter);
    // Fills the work tables for the loaded profile; nothing when none is loaded.
    void Run();
    // Asks a running Run to stop after the current day.
    void Cancel() { cancel_ = true; }

    void ClearRows();

    // Sets the engine up for the finished run (ReportSetup.cpp): title, options, the report definition
    // of the data directory, its tables pointed at the work folder (the six work files, by their exact
    // file names) or at the data directory, every parameter "Report" set to RepId, the group options from
    // the sorting fields, and the output target. A profile without a target leaves the output as it was.
    // Nothing happens for a report that is not loaded. Errors of the engine reach the caller.
    void SetupCrystal(report::TCrpe& crpe) const;

    // Callbacks.
    void SetOnEmployee(EmployeeCallback callback) { onEmployee_ = std::move(callback); }
    void SetOnDay(DayCallback callback) { onDay_ = std::move(callback); }
    void SetOnBeforeLoad(Callback callback) { onBeforeLoad_ = std::move(callback); }
    void SetOnAfterLoad(Callback callback) { onAfterLoad_ = std::move(callback); }
    void SetOnBeforeRun(Callback callback) { onBeforeRun_ = std::move(callback); }
    void SetOnAfterRun(Callback callback) { onAfterRun_ = std::move(callback); }

    // State.
    TDM& DM() const { return dm_; }
    int RepId() const { return repId_; }
    const std::string& Name() const { return name_; }
    bool Loaded() const { return loaded_; }
    bool Finished() const { return finished_; }
    bool CancelRequested() const { return cancel_; }
    const TUserInfo* Owner() const { return owner_.get(); }
    int IntervalType() const { return intervalType_; }
    int32_t FirstDay() const { return firstDay_; }  // day numbers
    int32_t LastDay() const { return lastDay_; }
    const std::string& PayClass() const { return payClass_; }
    const std::vector<std::string>& CostCenters() const { return costCenters_; }
    const std::vector<std::string>& Departments() const { return departments_; }
    const std::vector<std::string>& JobClasses() const { return jobClasses_; }
    const std::vector<std::string>& PayClasses() const { return payClasses_; }
    const std::vector<std::string>& AddedEmployees() const { return added_; }
    const std::vector<std::string>& RemovedEmployees() const { return removed_; }
    const std::vector<std::string>& ReportFields() const { return reportFields_; }
    const std::string& Expression() const { return expression_; }
    const std::vector<TSortField>& SortFields() const { return sortFields_; }
    const std::string& Title() const { return title_; }
    int TotalFormat() const { return totalFormat_; }
    bool HasSection(TSection section) const { return sections_.count(section) > 0; }
    const CodedList& LabourFields() const { return labourFields_; }
    TOutputData* Output() const { return output_.get(); }
    int Activity() const { return activity_; }
    const std::vector<TChosenException>& Exceptions() const { return exceptions_; }
    bool OnlyWithExceptions() const { return onlyWithExceptions_; }
    TEmployeeDaySchedule& Day() const { return *day_; }

    // The rows of the current employee's evaluated shift (ReportRows.cpp).
    void WriteDailyRows();
    std::string ScheduleText() const;
    void WriteLabourRows();
    void WriteReasonRows();
    void WriteEmployeeRow();
    void WriteAuditRows();
    void WriteConfigRow();
    bool HasSelectedException() const;

private:
    void Reset();
    void LoadInterval();
    void LoadCategories();
    void LoadSortFields();
    bool ShowsHours() const { return totalFormat_ == tfHours || totalFormat_ == tfBoth; }
    bool ShowsDollars() const { return totalFormat_ == tfDollars || totalFormat_ == tfBoth; }
    void RunEmployees(TFilterLibrary& library);
    void Fire(const Callback& callback) {
        if (callback) callback(*this);
    }

    TDM& dm_;
    int repId_ = 0;
    std::string name_;
    std::unique_ptr<TUserInfo> owner_;
    int intervalType_ = 0;
    int32_t firstDay_ = 0, lastDay_ = 0;
    rtl::TDateTime firstDate_ = 0, lastDate_ = 0;
    std::string payClass_;
    std::vector<std::string> costCenters_, departments_, jobClasses_, payClasses_, added_, removed_;
    std::vector<std::string> reportFields_;
    // The chosen fields' own codes: the configuration row flags a field by its code, so a user-defined
    // field without a name, or named like another field, flags its own column.
    std::vector<int> reportFieldCodes_;
    std::string expression_;
    std::vector<TSortField> sortFields_;
    std::string title_;
    int totalFormat_ = tfBoth;
    std::set<int> sections_;
    CodedList labourFields_;
    std::unique_ptr<TOutputData> output_;
    int activity_ = acAll;
    std::vector<TChosenException> exceptions_;
    bool onlyWithExceptions_ = false;

    bool loaded_ = false;
    bool finished_ = false;
    bool cancel_ = false;

    std::unique_ptr<TEmployeeDaySchedule> day_;
    TAuditList audit_;

    EmployeeCallback onEmployee_;
    DayCallback onDay_;
    Callback onBeforeLoad_, onAfterLoad_, onBeforeRun_, onAfterRun_;
};

}  // namespace reports
