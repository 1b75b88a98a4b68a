/*
 * Holds the policy page's rules as plain functions. They decide which commands the notebook and
 * the tree enable for a page, selection and pay-code type, and map radio-group indexes to stored
 * option texts and back. They also build the lump-sum date text, the never-expires test, and the
 * carry-over, applied-hours and copy-confirmation answers. None of them touches a widget or a
 * table, so the handlers pass in control values and apply the results.
 */
#include "accruals/app/AcrlPolicyPageRules.h"

#include <cmath>

#include "platform/rtl/Conversions.h"

namespace accruals {

NotebookCommands NotebookEnabling(NotebookPage page, TreeSelection selection, const std::string& policyType,
                                  const std::string& currentScriptFile, bool forEachRule) {
    NotebookCommands c;
    // Only the policy page goes on to the selection switch. The employee page enables just the
    // inactive-employee command, and the other two pages leave every command false.
    switch (page) {
        case NotebookPage::Employee:
            c.inactiveEmployeeInfo = true;
            return c;
        case NotebookPage::TechnicalSupport:
        case NotebookPage::Debugging:
            return c;
        case NotebookPage::Policy:
            break;
    }
    // With no selection only onlyInactiveInfo is set, and a selected policy enables only save. A
    // selected pay code falls through to the type test.
    switch (selection) {
        case TreeSelection::None:
            c.onlyInactiveInfo = true;
            return c;
        case TreeSelection::Policy:
            c.save = true;
            return c;
        case TreeSelection::PayCode:
            break;
    }
    // Any type other than "AdvancedCalc" sets the rule-panel layout and keeps its add commands as
    // set elsewhere; AdvancedCalc enables add directly. For example, another type with script "No
    // Interval" gives setsLayout true and intervalLayout false.
    if (policyType != "AdvancedCalc") {
        c.setsLayout = true;
        c.intervalLayout = currentScriptFile != "No Interval";
        c.keepsAddRule = true;
    } else {
        c.addRule = true;
    }
    c.editDeleteRule = true;
    c.appliedHours = true;
    c.ruleGlobalCarry = forEachRule;
    c.save = true;
    return c;
}

TreeMenuCommands TreeMenuEnabling(int level) {
    TreeMenuCommands c;
    // Level 0 enables both policy commands and level 1 both pay-code commands. Any other level
    // enables none.
    c.addPolicy = c.deletePolicy = level == 0;
    c.addPayCode = c.deletePayCode = level == 1;
    return c;
}

namespace {

std::string ByChoice(int choice, const char* first, const char* second, const char* other) {
    // Any choice other than 0 or 1, including -1, maps to the third text.
    return choice == 0 ? first : choice == 1 ? second : other;
}

int ChoiceOf(const std::string& value, const char* first, const char* second, const char* third, int unknown) {
    // Matching is exact and case-sensitive, so "start" gives the unknown value rather than 0.
    if (value == first) return 0;
    if (value == second) return 1;
    if (value == third) return 2;
    return unknown;
}

}  // namespace

std::string AwardUnitsValue(int choice) { return ByChoice(choice, "PARTIAL HOURS", "WHOLE HOURS", "WHOLE DAYS"); }
int AwardUnitsChoice(const std::string& value) {
    return ChoiceOf(value, "PARTIAL HOURS", "WHOLE HOURS", "WHOLE DAYS", -1);
}
std::string AwardStrategyValue(int choice) { return ByChoice(choice, "START", "END", "DATE"); }
int AwardStrategyChoice(const std::string& value) { return ChoiceOf(value, "START", "END", "DATE", 1); }
std::string StartingDateValue(int choice) { return ByChoice(choice, "HIREDATE", "JOBDATE", "USERDATE"); }
int StartingDateChoice(const std::string& value) { return ChoiceOf(value, "HIREDATE", "JOBDATE", "USERDATE", -1); }

std::string LumpSumDateText(rtl::TDateTime awardDate) {
    // Zero is taken as no date. Month and day are not zero-padded, so March 5 gives "35".
    if (awardDate == 0) return "";
    rtl::Word year, month, day;
    rtl::DecodeDate(awardDate, year, month, day);
    return std::to_string(month) + std::to_string(day);
}

rtl::TDateTime NeverExpiresDate() { return rtl::EncodeDate(2098, 1, 1); }

// Compares whole date-time values, so any time on the cut-off day or later counts as never
// expiring.
bool NeverExpires(rtl::TDateTime terminationDate) { return terminationDate >= NeverExpiresDate(); }

GlobalCarryOverEnabling GlobalCarryOverControls(const std::string& comboText, const std::string& monthDayText) {
    // Each control is enabled only while the other one is empty. Both are enabled when both texts
    // are empty, and neither is when both hold text.
    return {comboText.empty(), monthDayText.empty()};
}

bool AppliedHoursHintComplete(bool hasAppliedPayCodes, double firstRuleHoursToQualify, bool requirementChosen) {
    // The hours test is an exact comparison with zero.
    return hasAppliedPayCodes && firstRuleHoursToQualify != 0 && requirementChosen;
}

std::string CopyPayCodeQuestion(const std::string& payCode, const std::string& source, const std::string& target) {
    return "Are you sure you want to copy the paycode " + payCode + " from the " + source + " policy to the " + target +
           " policy? ";
}

std::string PayCodeExistsText(const std::string& target, const std::string& payCode) {
    return "Accrual Policy \"" + target + "\" already has a paycode named \"" + payCode + "\"";
}

}  // namespace accruals
