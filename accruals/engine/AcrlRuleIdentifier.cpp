/*
 * Builds a rule's identifier text from its worked type and values. RuleIdentifierOfRow reads those
 * values from the rules table's current row and passes them to RuleIdentifier.
 */
#include "accruals/engine/AcrlRuleIdentifier.h"

#include <cmath>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"

namespace accruals {

std::string RuleIdentifier(const std::string& workedType, double hoursWorked, double fromTime,
                           const std::string& fromInterval) {
    if (workedType == "HoursWorked") return rtl::FloatToStr(hoursWorked) + " Hours";
    // std::round rounds halves away from zero, so a from-time of 4.5 with interval "Years" gives
    // "5 Years".
    if (workedType == "AdvancedCalc") return rtl::FloatToStr(std::round(fromTime)) + " " + fromInterval;
    // Any other worked type, including an empty one, gives an empty identifier.
    return "";
}

std::string RuleIdentifierOfRow(const db::TtbTable& rules, const std::string& workedType) {
    return RuleIdentifier(workedType, rules.FieldByName("RULEHoursWorked")->AsFloat(),
                          rules.FieldByName("RULEFromTime")->AsFloat(),
                          rules.FieldByName("RULEFromInterval")->AsString());
}

}  // namespace accruals
