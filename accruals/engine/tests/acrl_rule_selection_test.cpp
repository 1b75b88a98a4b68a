// The rule in effect chosen from the rules read once, against the walk on the rules table itself: for rule
// sets in and out of order, with equal tiers, a first tier above zero, one rule and none, and hours on,
// around and beyond every boundary, both leave the table on the same row with the same end flags and give
// the same answer, whether the table stood elsewhere before or where the last choice left it.
#include "accruals/engine/AcrlRuleSelection.h"
#include "accruals/engine/tests/AcrlEngineTest.h"

namespace accruals::testing {
namespace {

// What a choice leaves: its answer, the table's end flags, and the row (its order number and tier).
struct Placed {
    bool found = false, eof = false, bof = false;
    int row = -1;
    double hoursWorked = -1;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{found " << p.found << " eof " << p.eof << " bof " << p.bof << " row " << p.row << " hours "
               << p.hoursWorked << "}";
}

double HoursOf(db::TtbTable& rules) { return rules.FieldByName("RULEHoursWorked")->AsFloat(); }

Placed State(db::TtbTable& rules, bool found) {
    Placed p{found, rules.Eof(), rules.Bof()};
    if (!rules.IsEmpty()) {
        p.row = rules.FieldByName("RULECalcInterval")->AsInteger();
        p.hoursWorked = HoursOf(rules);
    }
    return p;
}

// The walk on the table, move by move.
Placed WalkOnTheTable(db::TtbTable& rules, double hours) {
    rules.First();
    if (rules.IsEmpty() || hours < HoursOf(rules)) return State(rules, false);
    while (HoursOf(rules) < hours) {
        rules.Next();
        if (rules.Eof()) break;
    }
    if (HoursOf(rules) > hours) rules.Prior();
    return State(rules, true);
}

class RuleSelectionTest : public AcrlEngineTest {};

TEST_F(RuleSelectionTest, TheChoiceFromRulesReadOnceLeavesTheTableAsTheWalkOnTheTable) {
    Install();
    AddPolicy(Day(2024, 1, 1));
    const std::vector<std::pair<std::string, std::vector<double>>> sets = {
        {"ASC", {0, 100, 200}},        {"HIGH", {40, 80}}, {"MIXED", {0, 300, 100, 200}},
        {"EQUAL", {0, 100, 100, 200}}, {"ONE", {50}},      {"NONE", {}},
    };
    for (const auto& [payCode, tiers] : sets) {
        AddPayCode(payCode, {});
        for (double tier : tiers) {
            RuleSetup rule;
            rule.hoursWorked = tier;
            AddRule(payCode, rule);
        }
    }
    Commit();

    db::TtbTable& rules = host.Component(AcrlComponent::tblAcrlRules);
    AcrlRuleSelection selection;
    int compared = 0;
    for (const auto& [payCode, tiers] : sets) {
        SCOPED_TRACE(payCode);
        lib.FilterPayCodeRules(kPolicy, payCode);  // a new filter: the rules are read again
        std::vector<double> hours = {-1, 1e6};
        std::vector<double> boundaries = tiers;
        boundaries.push_back(0);
        for (double tier : boundaries)
            for (double near : {tier - 0.5, tier, tier + 0.5}) hours.push_back(near);
        // Up, down, and back and forth across the boundaries.
        std::vector<double> order = hours;
        order.insert(order.end(), hours.rbegin(), hours.rend());
        for (size_t i = 0; i + 1 < hours.size(); i += 2) order.insert(order.end(), {hours[i + 1], hours[i]});
        int moved = 0;
        for (double h : order) {
            SCOPED_TRACE(h);
            const Placed expected = WalkOnTheTable(rules, h);
            // The table stood where the walk left it, or was moved away since.
            switch (moved++ % 3) {
                case 1:
                    rules.First();
                    break;
                case 2:
                    rules.Last();
                    rules.Next();
                    break;
            }
            EXPECT_EQ(State(rules, selection.Select(rules, h)), expected);
            EXPECT_EQ(State(rules, selection.Select(rules, h)), expected) << "chosen again in place";
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

TEST(RuleWalkTest, TheMovesOfTheWalk) {
    using Walk = AcrlRuleSelection::Walk;
    struct Case {
        std::vector<double> tiers;
        double hours;
        Walk walk;
    };
    const std::vector<Case> cases = {
        {{}, 10, {0, false, false}},
        {{40, 80}, 39, {0, false, false}},            // below the first tier: not found, on the first rule
        {{40, 80}, 40, {0, false, true}},             // on the first tier
        {{40, 80}, 60, {1, true, true}},              // between: one on, one back
        {{40, 80}, 80, {1, false, true}},             // on the last tier
        {{40, 80}, 99, {2, false, true}},             // beyond the last: the end of the table, no step back
        {{0, 300, 100, 200}, 150, {1, true, true}},   // out of order: stops at the first tier above
        {{0, 100, 100, 200}, 100, {1, false, true}},  // equal tiers: the first of them
    };
    for (const Case& c : cases) EXPECT_EQ(AcrlRuleSelection::WalkFor(c.tiers, c.hours), c.walk) << c.hours;
}

}  // namespace
}  // namespace accruals::testing
