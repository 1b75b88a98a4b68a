/*
 * Builds the filter texts of the employee page and its dialogs. Pay-code filters are comparisons
 * for the ticked codes joined by OR, with a placeholder comparison when nothing is ticked, and are
 * optionally ANDed with a history-user test. The policy and employee-number filters are single
 * comparisons. Every value goes through db::QuoteFilterValue.
 */
#include "accruals/app/AcrlPaycodeFilters.h"

#include "accruals/engine/AcrlLib.h"
#include "platform/db/FilterQuote.h"

namespace accruals {
namespace {

// "(<field> = '<code>')" per ticked code, joined with " OR "; empty without a tick.
std::string TickedComparisons(const char* field, const PaycodeItems& items) {
    std::string filter;
    for (const auto& [code, ticked] : items) {
        if (!ticked) continue;
        // The separator goes in only before the second and later terms, so one ticked code gives a
        // single "(field = 'code')" with no OR.
        if (!filter.empty()) filter += " OR ";
        filter += std::string("(") + field + " = " + db::QuoteFilterValue(code) + ")";
    }
    return filter;
}

}  // namespace

std::string HistoryBalanceFilter(const PaycodeItems& items) {
    const std::string filter = TickedComparisons("ADETPayCode", items);
    return filter.empty() ? "( ADETPayCode= '@@@')" : filter;
}

std::string HistoryFilter(const PaycodeItems& items, HistoryKind kind) {
    std::string filter = TickedComparisons("HISTPayCode", items);
    if (filter.empty()) filter = "(HISTPayCode = '@@@')";
    if (kind == HistoryKind::All) return filter;
    const char* user = kind == HistoryKind::Accrued ? kHistSysAdd : kHistSysSub;
    // The OR list is wrapped in its own parentheses so that the AND applies to the whole list and
    // not only to its last comparison.
    return "(" + filter + ") AND (" + "(HISTUser = " + db::QuoteFilterValue(user) + "))";
}

std::string PolicyEmployeesFilter(const std::string& policy) { return "POLPolicyName=" + db::QuoteFilterValue(policy); }

std::string InactivePeriodsFilter(const std::string& empNo) { return "EmpNo = " + db::QuoteFilterValue(empNo); }

}  // namespace accruals
