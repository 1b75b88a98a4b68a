// When the recalculation's commit group (AcrlCommitGroup) commits: the rule alone, over a clock the caller
// reads, so that it is tested without a database.
//
// A group promises other writers that it holds its write locks about kMaxMilliseconds. Checking only after an
// employee lets a group that is just under the bound take one more employee and run past it by that
// employee's whole calculation; so the group is also asked before an employee starts, and commits first when
// the time so far and the longest employee of the group so far would pass the bound. An employee's time is
// measured from its start to the next one's start: what the group holds its locks for, the loop's own steps
// between calculations included. A group always takes its first employee, however long it runs.
#pragma once

#include <cstdint>

namespace accruals {

class AcrlGroupBound {
public:
    AcrlGroupBound(int maxEmployees, int64_t maxMilliseconds)
        : maxEmployees_(maxEmployees), maxMilliseconds_(maxMilliseconds) {}

    // A group opened at `now` (milliseconds of a monotonic clock).
    void Open(int64_t now);
    // Before an employee starts at `now` in the open group: whether the group should commit first.
    bool CommitBefore(int64_t now) const;
    // An employee of the open group starts at `now`.
    void StartEmployee(int64_t now);
    // The employee ended at `now`: whether the group has reached a bound and commits.
    bool CommitAfter(int64_t now);

    int Employees() const { return employees_; }
    int64_t OpenedAt() const { return openedAt_; }

private:
    // The longest employee of the group, the one running until `now` included.
    int64_t Longest(int64_t now) const;

    int maxEmployees_;
    int64_t maxMilliseconds_;
    int64_t openedAt_ = 0;
    int64_t startedAt_ = 0;  // the last employee's start
    int64_t longest_ = 0;    // the longest employee that the group has finished, start to next start
    int employees_ = 0;      // employees ended in the group
    bool running_ = false;   // an employee started and not yet followed by another
};

}  // namespace accruals
