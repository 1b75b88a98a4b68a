// The filter of the balance view: one "(ADETPayCode = '<code>')" per checked pay code, in list order, joined
// with " OR "; no checked code gives "(ADETPayCode = '@@@')", which matches no row.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace accruals {

std::string BalanceFilter(const std::vector<std::pair<std::string, bool>>& payCodes);

}  // namespace accruals
