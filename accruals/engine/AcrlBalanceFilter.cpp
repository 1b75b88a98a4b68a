/*
 * Builds the balance view's filter text, passing each checked pay code through
 * db::QuoteFilterValue before it enters a clause.
 */
#include "accruals/engine/AcrlBalanceFilter.h"

#include "platform/db/FilterQuote.h"

namespace accruals {

std::string BalanceFilter(const std::vector<std::pair<std::string, bool>>& payCodes) {
    std::string filter;
    for (const auto& [code, checked] : payCodes) {
        if (!checked) continue;
        // The separator goes only between clauses, so with A and C checked and B not, the result
        // is two clauses joined by one OR.
        if (!filter.empty()) filter += " OR ";
        filter += "(ADETPayCode = " + db::QuoteFilterValue(code) + ")";
    }
    return filter.empty() ? "(ADETPayCode = '@@@')" : filter;
}

}  // namespace accruals
