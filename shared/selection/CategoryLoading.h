// Filling the category lists of the selection dialogs from the code tables and the user's rights.
#pragma once

#include <string>
#include <vector>

#include "shared/selection/Categories.h"

namespace selection {

// Every row of the category's code table as an item, in table order.
std::vector<std::string> LoadCodeTableItems(TCategory category);

// The items a user may see in the schedule editor's dialog, from ACCESS_FIELDS: with the all-values
// marker row every row of the code table; otherwise, for each of the user's rows of the category in
// key order, the code row whose code equals its value (a value the code table lacks adds nothing).
std::vector<std::string> LoadUserCategoryItems(const std::string& scrambledUserId, TCategory category);

// The departments of the basic dialog: for each ACCESS_DEPT row of the user, in its row order, the
// DEPARTMENT row of that code.
std::vector<std::string> LoadAccessDeptItems(const std::string& scrambledUserId);

}  // namespace selection
