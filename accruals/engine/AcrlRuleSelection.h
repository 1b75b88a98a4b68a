// The rule in effect for an employee's hours worked, among the rules of the pay code being calculated (the
// rules component filtered to it), as the engine with intervals chooses it for every award period: from the
// first rule, step on while the rule asks fewer hours than worked (the table's last rule at its end), and
// one step back from a rule that asks more. Later rule values are read from the table's current row, so
// the table is left exactly where that walk leaves it (its row and its end flags).
//
// The walk itself runs over the rules' RULEHoursWorked read once per calculation (again when the table's
// filter or index changes), and the table is moved only when it no longer stands where the same walk left
// it last time: the rules do not change during a calculation, so a period that keeps its rule costs no
// read at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace db {
class TtbTable;
}

namespace accruals {

class AcrlRuleSelection {
public:
    // The moves of the walk on the table: First, `nexts` times Next, then Prior when `prior`. `found` is
    // false when there is no rule or the first asks more hours than worked (the table stays on its first).
    struct Walk {
        int nexts = 0;
        bool prior = false;
        bool found = false;
        bool operator==(const Walk&) const = default;
    };
    // The walk for rules asking hoursWorked (in table order) and the hours worked.
    static Walk WalkFor(const std::vector<double>& hoursWorked, double hours);

    // The rules are read again at the next Select (a new calculation).
    void Forget();
    // Leaves `rules` (open) where the walk for `hours` leaves it; returns Walk::found.
    bool Select(db::TtbTable& rules, double hours);

private:
    void Read(db::TtbTable& rules);
    void Place(db::TtbTable& rules, const Walk& walk);

    bool read_ = false;
    std::string filter_, index_;
    bool filtered_ = false;
    std::vector<double> hoursWorked_;
    // Where the last walk left the table: the walk, the end flags and the row.
    struct Placement {
        Walk walk;
        bool eof = false, bof = false;
        std::vector<uint8_t> record;
    };
    std::optional<Placement> placed_;
};

}  // namespace accruals
