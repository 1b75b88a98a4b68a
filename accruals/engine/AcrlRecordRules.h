// The pure parts of the accrual record rules: the rules' sort key and the duplicate test of a policy's
// published pay codes. The data module's event handlers apply them to the rows being posted or edited.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace accruals {

// Days of one unit of an interval row: INTQuantity, times 30 when INTIntervalType is "M".
int DaysPerUnit(int quantity, const std::string& intervalType);

// RULECalcInterval: fromTime as a whole number (truncated) times daysPerUnit; nothing when the product
// lies outside the 16-bit signed range the field holds.
std::optional<int> RuleSortKey(double fromTime, int daysPerUnit);

// RULERepeat after the post's defaults: a "User Date" rule never repeats with "Yes"; any other rule's
// empty repeat becomes "No".
std::string RuleRepeat(const std::string& awardRule, const std::string& repeat);

// True unless two of the non-empty texts are equal.
bool PayCodesDistinct(const std::vector<std::string>& codes);

}  // namespace accruals
