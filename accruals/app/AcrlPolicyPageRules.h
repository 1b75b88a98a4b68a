// The policy page's rules that need no widget: which commands a selection enables, how the option
// choices map to the stored texts, the lump-sum and never-expiring dates, the rule identifier, the texts of
// the copy confirmation. The window's handlers read their controls, ask these and
// show the answer.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace accruals {

// What the policy tree has selected.
enum class TreeSelection { None, Policy, PayCode };
// The notebook's pages, in order.
enum class NotebookPage { Employee, Policy, TechnicalSupport, Debugging };

// The commands the notebook's enabling rules set.
struct NotebookCommands {
    bool inactiveEmployeeInfo = false;  // "&Inactive Employee Info"
    bool addRule = false;               // the add button and "&Add paycode Rule"
    bool editDeleteRule = false;        // edit and delete buttons, "&Edit paycode Rule", "&Delete paycode Rule"
    bool ruleGlobalCarry = false;       // "&Rule Global Carry "
    bool appliedHours = false;          // "&Applied Hours to compute"
    bool save = false;                  // "Save changes "
    // On the policy page with a pay code of another type than "AdvancedCalc": the rule panel's layout.
    bool setsLayout = false;
    bool intervalLayout = false;
    // The add commands are left as they stand (set by the rule filter for hours-worked pay codes).
    bool keepsAddRule = false;
    // Nothing but "&Inactive Employee Info" changes (policy page without a selection).
    bool onlyInactiveInfo = false;
};

// The enabling rules by page and selection. currentScriptFile: RULEScriptFile of the current rule;
// forEachRule: "Type of Global Carry Over " shows "For Each Rule".
NotebookCommands NotebookEnabling(NotebookPage page, TreeSelection selection, const std::string& policyType,
                                  const std::string& currentScriptFile, bool forEachRule);

// The tree's pop-up commands a node of that level enables (policy: 0, pay code: 1).
struct TreeMenuCommands {
    bool addPolicy = false, deletePolicy = false, addPayCode = false, deletePayCode = false;
};
TreeMenuCommands TreeMenuEnabling(int level);

// "How to Record Accrued Credits": choice 0, 1, other <-> "PARTIAL HOURS", "WHOLE HOURS", "WHOLE DAYS";
// an unknown text gives -1 (no choice).
std::string AwardUnitsValue(int choice);
int AwardUnitsChoice(const std::string& value);
// "When To award - Awarding Strategy ": choice 0, 1, other <-> "START", "END", "DATE"; an unknown text
// shows "End of award period" (1).
std::string AwardStrategyValue(int choice);
int AwardStrategyChoice(const std::string& value);
// "Accrual Starting Date": choice 0, 1, other <-> "HIREDATE", "JOBDATE", "USERDATE"; an unknown text
// gives -1 (the choice stays as it is).
std::string StartingDateValue(int choice);
int StartingDateChoice(const std::string& value);

// The lump-sum date field's text: the month number followed directly by the day number ("1225"); empty
// for no date (0).
std::string LumpSumDateText(rtl::TDateTime awardDate);

// A termination date on or after 01/01/2098 00:00:00 never expires.
rtl::TDateTime NeverExpiresDate();
bool NeverExpires(rtl::TDateTime terminationDate);

// The global carry-over controls: the month/day field while the combo is empty, the combo while the
// month/day field is empty.
struct GlobalCarryOverEnabling {
    bool monthDay = false;
    bool combo = false;
};
GlobalCarryOverEnabling GlobalCarryOverControls(const std::string& comboText, const std::string& monthDayText);

// The applied-hours labels are black when all three hold, else green.
bool AppliedHoursHintComplete(bool hasAppliedPayCodes, double firstRuleHoursToQualify, bool requirementChosen);

// Texts of copying a pay code to another policy by dragging it.
std::string CopyPayCodeQuestion(const std::string& payCode, const std::string& source, const std::string& target);
std::string PayCodeExistsText(const std::string& target, const std::string& payCode);

}  // namespace accruals
