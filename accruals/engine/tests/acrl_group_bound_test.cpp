// When the recalculation's commit group commits, over runs of employees of given lengths on a manual clock:
// the groups it makes and the longest time one holds its locks. A group commits before an employee that would
// likely take it past the bound, after one that took it there, and at the employee count.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "accruals/engine/AcrlCommitGroup.h"
#include "accruals/engine/AcrlGroupBound.h"
#include "platform/rtl/Clock.h"

namespace accruals {
namespace {

struct GroupRun {
    std::vector<int> groups;  // employees per group, in order
    int64_t longestHold = 0;  // milliseconds from a group's start to its commit
};

// The run loop's use of the bound: each employee takes its milliseconds; commits take no time.
GroupRun Simulate(const std::vector<uint32_t>& employees) {
    rtl::ManualClock clock;
    AcrlGroupBound bound(AcrlCommitGroup::kMaxEmployees, AcrlCommitGroup::kMaxMilliseconds);
    GroupRun run;
    bool open = false;
    auto commit = [&] {
        run.groups.push_back(bound.Employees());
        run.longestHold = std::max<int64_t>(run.longestHold, clock.TickCount() - bound.OpenedAt());
        open = false;
    };
    for (uint32_t milliseconds : employees) {
        if (open && bound.CommitBefore(clock.TickCount())) commit();
        if (!open) {
            bound.Open(clock.TickCount());
            open = true;
        }
        bound.StartEmployee(clock.TickCount());
        clock.Advance(milliseconds);
        if (bound.CommitAfter(clock.TickCount())) commit();
    }
    if (open) commit();
    return run;
}

struct Case {
    const char* name;
    std::vector<uint32_t> employees;
    std::vector<int> groups;
    int64_t longestHold;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<uint32_t> Repeat(int n, uint32_t milliseconds) { return std::vector<uint32_t>(n, milliseconds); }

std::vector<uint32_t> Join(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AcrlGroupBoundTest : public ::testing::TestWithParam<Case> {};

TEST_P(AcrlGroupBoundTest, GroupsAndTheLongestHold) {
    const Case& c = GetParam();
    const GroupRun run = Simulate(c.employees);
    EXPECT_EQ(run.groups, c.groups);
    EXPECT_EQ(run.longestHold, c.longestHold);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AcrlGroupBoundTest,
    ::testing::Values(
        // A third employee of 200 ms would end at 600 ms: the group commits before it.
        Case{"EvenEmployeesStayUnderTheBound", Repeat(6, 200), {2, 2, 2}, 400},
        Case{"QuickEmployeesFillTheBound", Repeat(40, 30), {16, 16, 8}, 480},
        Case{"TheEmployeeCountBoundsQuickerOnes", Repeat(120, 0), {50, 50, 20}, 0},
        // The first employee is always taken; one longer than the bound commits alone after it.
        Case{"ASlowFirstEmployeeCommitsAlone", Join({900}, Repeat(3, 100)), {1, 3}, 900},
        // After a slow employee the group expects another like it, and commits rather than run past the bound;
        // an employee slower than all before it cannot be foreseen.
        Case{"ASlowEmployeeTeachesTheGroup", Join(Join(Repeat(2, 50), {300}), Repeat(4, 50)), {3, 4}, 400},
        Case{"AnUnforeseenSlowEmployeeRunsPast", Join(Repeat(4, 100), {700}), {5}, 1100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace accruals
