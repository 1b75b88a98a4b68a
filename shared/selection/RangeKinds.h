// The texts of the range page's combos and which of its controls each range kind shows.
#pragma once

#include <string>
#include <vector>

namespace selection {

// Items of the "Range:" combo, in order (kind = index), and of the unit combo (0 days, 1 weeks, 2 months).
const std::vector<std::string>& RangeKindNames();
const std::vector<std::string>& CountUnitNames();

struct TRangeControls {
    bool PayClass = false;   // "Pay Class:" combo
    bool Next = false;       // "Next :" number
    bool DateRange = false;  // "Start on:", both pickers, the distance, the unit and the three boxes
    bool operator==(const TRangeControls&) const = default;
};

TRangeControls RangeControlsFor(int kind);

// The three boxes exclude each other; "Until" enables the end picker and disables the distance and the
// unit, "Forward" and "Backward" the other way round.
struct TRangeBoxes {
    bool Until = false;
    bool Forward = false;
    bool Backward = false;
    bool EndPickerEnabled() const { return Until; }
    bool DistanceEnabled() const { return Forward || Backward; }
};

}  // namespace selection
