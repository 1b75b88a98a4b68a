/*
 * Pure helpers for accrual rule records: interval days, a sort key, the repeat value and pay-code
 * uniqueness.
 */
#include "accruals/engine/AcrlRecordRules.h"

#include <cmath>

namespace accruals {

int DaysPerUnit(int quantity, const std::string& intervalType) {
    // Example: 3 "M" gives 90 days.
    return intervalType == "M" ? quantity * 30 : quantity;
}

std::optional<int> RuleSortKey(double fromTime, int daysPerUnit) {
    const double product = std::trunc(fromTime) * daysPerUnit;
    // Example: 2.7 and 30 give 60; a product outside the 16-bit signed range yields no key.
    if (product < -32768 || product > 32767) return std::nullopt;
    return static_cast<int>(product);
}

std::string RuleRepeat(const std::string& awardRule, const std::string& repeat) {
    if (awardRule != "User Date" && repeat.empty()) return "No";
    if (awardRule == "User Date" && repeat == "Yes") return "No";
    return repeat;
}

bool PayCodesDistinct(const std::vector<std::string>& codes) {
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j)
            if (!codes[i].empty() && codes[i] == codes[j]) return false;
    return true;
}

}  // namespace accruals
