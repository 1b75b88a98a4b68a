// The employee test of the selection dialogs: the four codes among the chosen ones, active, and (in the
// schedule editor) the user-defined values within the user's restrictions; and the walk of EMP_MASTER
// that applies it.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shared/selection/Categories.h"

namespace selection {

class TUserFieldRestrictions;

struct TEmployeeRow {
    std::string EmpNo;                               // trimmed
    std::string ShtName;                             // trimmed
    std::array<std::string, kCodeCategories> Codes;  // by TCategory, trimmed
    int ActInact = 0;
};

// The codes chosen per category; whole trimmed codes are compared ("10" never matches "1").
struct TCategoryCodes {
    std::array<std::set<std::string>, kCodeCategories> Codes;

    // Codes of the given lines or items, trimmed (items through ItemCode).
    void SetFromLines(TCategory category, const std::vector<std::string>& lines);
    void SetFromItems(TCategory category, const std::vector<std::string>& items);
    bool Matches(const TEmployeeRow& row) const;
};

// The employee list item: number, two blanks, short name.
std::string EmployeeItem(const TEmployeeRow& row);

// Walks EMP_MASTER in table order and calls visit for every employee that is active (ActInact 0), whose
// four codes match and, when restrictions are given, whose USER_DEFINED_FIELDS row (if any) passes them.
void ForEachMatchingEmployee(const TCategoryCodes& codes, const TUserFieldRestrictions* restrictions,
                             const std::function<void(const TEmployeeRow&)>& visit);

}  // namespace selection
