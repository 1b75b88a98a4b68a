/*
 * Supplies the fixed texts of the range page's combos and maps each range kind to the controls it
 * shows. The order of RangeKindNames must stay aligned with TRangeKind, because the combo index is
 * stored as the kind.
 */
#include "shared/selection/RangeKinds.h"

#include "shared/selection/RangeSelection.h"

namespace selection {

const std::vector<std::string>& RangeKindNames() {
    static const std::vector<std::string> names = {
        "Current Pay Period", "Previous Pay Period", "Next n Pay Periods", "Today",     "Yesterday",
        "Current Week",       "Last week ",          "Next n Weeks",       "Date range"};
    return names;
}

const std::vector<std::string>& CountUnitNames() {
    static const std::vector<std::string> names = {"Days", "Weeks", "Months"};
    return names;
}

TRangeControls RangeControlsFor(int kind) {
    switch (kind) {
        case rkCurrentPayPeriod:
        case rkPreviousPayPeriod:
            return {true, false, false};
        case rkNextPayPeriods:
            return {true, true, false};
        case rkNextWeeks:
            return {false, true, false};
        case rkDateRange:
            return {false, false, true};
        default:
            // Kinds 3 to 6, and any unknown kind, show none of the three control groups.
            return {};
    }
}

}  // namespace selection
