// The recalculation's group commit: the calculations of several employees commit in one transaction of the
// accrual tables' database, so that the syncs of a commit (every accrual file and its journal) are paid once
// per group instead of once per employee.
//
// A group opens with its first employee and commits when kMaxEmployees employees are in it or
// kMaxMilliseconds have passed since it opened (checked after each employee), before an employee that would
// likely take it past kMaxMilliseconds (AcrlGroupBound), and at the run's end, on Cancel and on every error. While it
// is open its files stay locked against writers elsewhere, which wait the engine's busy time-out (5 s for files; the
// server back-end's lock_timeout is 5 s too) before they give up with status 85. Half a second is a tenth of that: such
// a writer waits the rest of the group, the last employee's calculation and the commit's syncs, well inside its
// time-out. Fifty employees bound what a killed run loses (and the lines held meanwhile) when calculations are quick;
// they cost about as much as the commit they share.
//
// Each employee stays all-or-nothing: the transaction is marked before each one, and a calculation that fails
// is undone back to its mark while the employees before it in the group still commit. The log lines written
// while a group is open are held and written once it has committed: a run killed before the commit leaves
// no line about an employee whose rows it lost, and the rerun calculates those employees again. A group that
// is rolled back instead (its undo, its check or its commit failed, or the run left it open) writes its held
// error lines and one error line per employee that says it was not saved and why; a commit whose outcome the
// database server could not tell says instead that each employee may have been saved.
//
// Before each commit the group asks its check (the writer's lock, see AcrlOptions::CheckWriterLock): a check
// that raises rolls the group back, so nothing is committed by an instance that lost the writer flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accruals/engine/AcrlGroupBound.h"

namespace db {
class TtbDatabase;
}

namespace accruals {

class AcrlLogWriter;

class AcrlCommitGroup {
public:
    static constexpr int kMaxEmployees = 50;
    static constexpr int64_t kMaxMilliseconds = 500;

    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;

    // database: the accrual tables' database. log: the run's log writer (none: no lines held). clock: the
    // time of the bound (none: the system's monotonic clock).
    AcrlCommitGroup(db::TtbDatabase& database, AcrlLogWriter* log, Clock clock = {});
    // A group still open here (an error that left without FailEmployee) is rolled back with its held lines.
    ~AcrlCommitGroup();
    AcrlCommitGroup(const AcrlCommitGroup&) = delete;
    AcrlCommitGroup& operator=(const AcrlCommitGroup&) = delete;

    // Before the calculation of employee empNo: commits the open group first when the employee would likely
    // take it past its time, opens a group when none is open and marks the employee's start. Inside a
    // transaction the caller runs already, the employees join it and the caller commits. Raises the commit's
    // error.
    void BeginEmployee(const std::string& empNo);
    // The employee's calculation is over: the group commits when a bound is reached.
    void EndEmployee();
    // The employee's calculation failed: its writes are undone and the group's other employees commit; returns
    // 0. When the undo itself fails the whole group is rolled back, each of its employees logged as not saved,
    // and the number of the group's other employees, lost with it, is returned. Raises the commit's error.
    int FailEmployee();
    // Commits the open group, if any, then writes its held lines; a failed commit drops them and raises.
    void Commit();
    // Runs before each commit; when it raises, the group is rolled back and its error goes on.
    void CheckBeforeCommit(std::function<void()> check) { check_ = std::move(check); }

    // The line (code 12203) of an employee whose rows of the run were not saved, and why.
    static constexpr int kNotSavedCode = 12203;
    static std::string NotSavedText(const std::string& empNo, const std::string& why);
    // The line (code 12204) of an employee whose group's commit the database server did not answer and could
    // not tell about afterwards (status 38): its rows of the run may have been stored or not.
    static constexpr int kMaybeSavedCode = 12204;
    static std::string MaybeSavedText(const std::string& empNo, const std::string& why);

    bool Open() const { return open_; }
    // Employees in the open group.
    int Employees() const { return open_ ? bound_.Employees() : 0; }

    // For measurements: called after each group's commit with the milliseconds from its start to the end of
    // its commit, the time it held its write locks (none: nothing is called).
    static void ObserveHolds(std::function<void(int64_t milliseconds)> observer);

private:
    // Rolls the open group back: its held error lines are written, and a line for each of its employees says
    // that it was not saved and why. The engine's own error on the way is not raised: the transaction is gone.
    void Rollback(const std::string& why);
    void LogNotSaved(const std::vector<std::string>& employees, const std::string& why);

    db::TtbDatabase& database_;
    AcrlLogWriter* log_;
    Clock clock_;
    std::function<void()> check_;
    bool open_ = false;                   // a group transaction of ours is running
    std::vector<std::string> employees_;  // the open group's, in order
    AcrlGroupBound bound_{kMaxEmployees, kMaxMilliseconds};
};

}  // namespace accruals
