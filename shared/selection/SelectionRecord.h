// Building a stored selection from the dialog's choices, and collecting the employees that a stored
// selection selects today: the plain logic behind TFRange.BuildSelection and CollectProfileEmployees.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "shared/selection/Categories.h"
#include "shared/selection/RangeSelection.h"

namespace selection {

class TUserFieldRestrictions;

// What the schedule editor's range dialog holds when it is confirmed.
struct TRangeChoices {
    std::array<std::vector<std::string>, kCodeCategories> SelectedItems;  // by TCategory
    // The employee dialog's list: every item and the selected ones (empty when it was never filled).
    std::vector<std::string> EmployeeItems;
    std::vector<std::string> SelectedEmployeeItems;
    int RangeKind = 0;
    std::string PayClassItem;  // the chosen item of the pay class combo ("" when none)
    bool Forward = false;
    bool Backward = false;
    bool Until = false;
    int CountUnit = -1;
    std::string NextText;      // "Next :" field
    std::string DistanceText;  // distance field of the Date range kind
    rtl::TDateTime StartDate = 0;
    rtl::TDateTime EndDate = 0;
};

// Fills a record: owner and name, the employees that pass the employee dialog's test (those not selected
// in a filled employee list go to ExcludedEmployees), the codes, the kind and its settings. Count is
// the "Next :" number for kinds 2 and 7, the distance for kind 8, 0 for an empty field or another kind.
TRangeSelection BuildSelectionRecord(const TRangeChoices& choices, const TUserFieldRestrictions& restrictions,
                                     const std::string& owner, const std::string& name);

// The employees a stored selection selects today: active, codes among the stored lines, user-defined
// values within restrictions, listed in Employees and not in ExcludedEmployees; trimmed numbers in
// EMP_MASTER order.
std::vector<std::string> CollectProfileEmployees(const TRangeSelection& selection,
                                                 const TUserFieldRestrictions& restrictions);

}  // namespace selection
