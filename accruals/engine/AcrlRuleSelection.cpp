/*
 * Selects the rule in effect for hours worked. WalkFor simulates the table walk on a cached list
 * of RULEHoursWorked values, and Place replays that walk on the table. Select reads the cache
 * again whenever the filter, the filtered flag or the index differs from the last read.
 */
#include "accruals/engine/AcrlRuleSelection.h"

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

namespace accruals {

// Example with rules 1000, 2000 and 3000. For 2500 hours it takes two Nexts to reach 3000, then
// Prior back to 2000. For 2000 hours it takes one Next, with no Prior. For 4000 hours it takes
// three Nexts, the last one ending at Eof while still on 3000, with no Prior.
AcrlRuleSelection::Walk AcrlRuleSelection::WalkFor(const std::vector<double>& hoursWorked, double hours) {
    Walk walk;
    if (hoursWorked.empty() || hours < hoursWorked[0]) return walk;
    walk.found = true;
    size_t at = 0;
    while (hoursWorked[at] < hours) {
        ++walk.nexts;
        if (at + 1 == hoursWorked.size()) break;  // Next on the last rule: the end of the table, still on it
        ++at;
    }
    walk.prior = hoursWorked[at] > hours;
    return walk;
}

void AcrlRuleSelection::Forget() {
    read_ = false;
    hoursWorked_.clear();
    placed_.reset();
}

void AcrlRuleSelection::Read(db::TtbTable& rules) {
    hoursWorked_.clear();
    for (rules.First(); !rules.Eof(); rules.Next())
        hoursWorked_.push_back(rules.FieldByName("RULEHoursWorked")->AsFloat());
    filter_ = rules.Filter();
    filtered_ = rules.Filtered();
    index_ = rules.IndexName();
    read_ = true;
    placed_.reset();
}

// The walk, both end flags and the current record's bytes must all match; any difference replays
// the walk from First.
void AcrlRuleSelection::Place(db::TtbTable& rules, const Walk& walk) {
    if (placed_ && placed_->walk == walk && rules.Eof() == placed_->eof && rules.Bof() == placed_->bof &&
        rules.GetBookmark().record == placed_->record)
        return;
    rules.First();
    for (int n = 0; n < walk.nexts; ++n) rules.Next();
    if (walk.prior) rules.Prior();
    placed_ = Placement{walk, rules.Eof(), rules.Bof(), rules.GetBookmark().record};
}

bool AcrlRuleSelection::Select(db::TtbTable& rules, double hours) {
    if (!rules.Active()) rules.Open();
    if (!read_ || rules.Filter() != filter_ || rules.Filtered() != filtered_ || rules.IndexName() != index_)
        Read(rules);
    const Walk walk = WalkFor(hoursWorked_, hours);
    Place(rules, walk);
    return walk.found;
}

}  // namespace accruals
