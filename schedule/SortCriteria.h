// The sort criteria the user picks: captions and numbers (the numbers of the grid's columns).
#pragma once

#include <string>
#include <vector>

namespace schedule {

struct TSortCriterion {
    std::string Caption;
    int Number = 0;

    friend bool operator==(const TSortCriterion&, const TSortCriterion&) = default;
};

using TSortCriteria = std::vector<TSortCriterion>;

// "Short Name", "Pay Class", "Cost Center", "Department", "Job Class", "User Defined Field #1" .. "#10":
// criterion numbers 1 to 15 in this order.
const std::vector<std::string>& CriterionCaptions();

}  // namespace schedule
