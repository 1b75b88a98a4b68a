// The rule identifier: the text that names one rule of a pay code and keys its repeat, award and extension
// rows. An "HoursWorked" rule is named by its hours worked as a general number and " Hours" (2080 Hours), an
// "AdvancedCalc" rule by its from-time as a whole number, a blank and its from-interval (5 Years).
#pragma once

#include <string>

namespace db {
class TtbTable;
}

namespace accruals {

// Empty for a worked type that is neither.
std::string RuleIdentifier(const std::string& workedType, double hoursWorked, double fromTime,
                           const std::string& fromInterval);

// The identifier of the rules table's current row under `workedType`.
std::string RuleIdentifierOfRow(const db::TtbTable& rules, const std::string& workedType);

}  // namespace accruals
