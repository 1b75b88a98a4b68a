// The policy page's widget-free rules: enabling by page and selection, the option texts, dates, the rule
// identifier and the texts of copying.
#include <gtest/gtest.h>

#include "accruals/app/AcrlPolicyPageRules.h"

namespace accruals {
namespace {

// NotebookEnabling turns on the rule commands only on the Policy page with a pay code selected.
// Other pages enable at most the inactive employee info, which the Employee page gets when
// forEachRule is set. On the Policy page, no selection sets only onlyInactiveInfo, and a policy
// selection enables just save.
TEST(PolicyPageRules, NotebookEnablingByPageAndSelection) {
    struct Case {
        NotebookPage page;
        TreeSelection selection;
        const char* type;
        const char* script;
        bool forEachRule;
        bool inactive, addRule, editDelete, ruleGlobalCarry, appliedHours, save, setsLayout, interval, keepsAdd,
            onlyInactive;
    };
    using P = NotebookPage;
    using S = TreeSelection;
    // For a pay code, the Interval script picks the interval layout and forEachRule turns on the
    // rule global carry. The AdvancedCalc type enables add rule but neither sets the layout nor
    // keeps the add commands.
    const Case cases[] = {
        {P::Employee, S::PayCode, "HoursWorked", "", true, true, false, false, false, false, false, false, false, false,
         false},
        {P::TechnicalSupport, S::PayCode, "", "", false, false, false, false, false, false, false, false, false, false,
         false},
        {P::Debugging, S::None, "", "", false, false, false, false, false, false, false, false, false, false, false},
        {P::Policy, S::None, "", "", false, false, false, false, false, false, false, false, false, false, true},
        {P::Policy, S::Policy, "HoursWorked", "", false, false, false, false, false, false, true, false, false, false,
         false},
        // Hours worked: the add commands stay as the rule filter left them; the layout follows the rule.
        {P::Policy, S::PayCode, "HoursWorked", "Interval", false, false, false, true, false, true, true, true, true,
         true, false},
        {P::Policy, S::PayCode, "HoursWorked", "No Interval", true, false, false, true, true, true, true, true, false,
         true, false},
        {P::Policy, S::PayCode, "AdvancedCalc", "", true, false, true, true, true, true, true, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        // The trace names each case by the integer values of its page and selection, followed by
        // its type and script.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.page)) + " " + std::to_string(static_cast<int>(c.selection)) +
                     " " + c.type + " " + c.script);
        const NotebookCommands n = NotebookEnabling(c.page, c.selection, c.type, c.script, c.forEachRule);
        EXPECT_EQ(n.inactiveEmployeeInfo, c.inactive);
        EXPECT_EQ(n.addRule, c.addRule);
        EXPECT_EQ(n.editDeleteRule, c.editDelete);
        EXPECT_EQ(n.ruleGlobalCarry, c.ruleGlobalCarry);
        EXPECT_EQ(n.appliedHours, c.appliedHours);
        EXPECT_EQ(n.save, c.save);
        EXPECT_EQ(n.setsLayout, c.setsLayout);
        EXPECT_EQ(n.intervalLayout, c.interval);
        EXPECT_EQ(n.keepsAddRule, c.keepsAdd);
        EXPECT_EQ(n.onlyInactiveInfo, c.onlyInactive);
    }
}

// Level 0 is the policy level and level 1 the pay code level, and each level enables only its own
// add and delete.
TEST(PolicyPageRules, TreeMenuEnablingByLevel) {
    const TreeMenuCommands policy = TreeMenuEnabling(0);
    EXPECT_TRUE(policy.addPolicy && policy.deletePolicy);
    EXPECT_FALSE(policy.addPayCode || policy.deletePayCode);
    const TreeMenuCommands payCode = TreeMenuEnabling(1);
    EXPECT_TRUE(payCode.addPayCode && payCode.deletePayCode);
    EXPECT_FALSE(payCode.addPolicy || payCode.deletePolicy);
}

// Each Value function maps a list index to its stored text, and each Choice function maps back,
// returning -1 for an unknown text. AwardUnitsValue gives WHOLE DAYS for index 2 and for any index
// other than 0 and 1.
TEST(PolicyPageRules, OptionChoicesAndStoredTexts) {
    EXPECT_EQ(AwardUnitsValue(0), "PARTIAL HOURS");
    EXPECT_EQ(AwardUnitsValue(1), "WHOLE HOURS");
    EXPECT_EQ(AwardUnitsValue(2), "WHOLE DAYS");
    EXPECT_EQ(AwardUnitsValue(-1), "WHOLE DAYS") << "any other choice";
    EXPECT_EQ(AwardUnitsChoice("WHOLE DAYS"), 2);
    EXPECT_EQ(AwardUnitsChoice("HALF DAYS"), -1) << "no choice";
    EXPECT_EQ(AwardStrategyValue(2), "DATE");
    EXPECT_EQ(AwardStrategyChoice("START"), 0);
    EXPECT_EQ(AwardStrategyChoice("LATER"), 1) << "shown as the end of the award period";
    EXPECT_EQ(StartingDateValue(1), "JOBDATE");
    EXPECT_EQ(StartingDateChoice("USERDATE"), 2);
    EXPECT_EQ(StartingDateChoice(""), -1) << "the choice stays as it is";
}

// LumpSumDateText writes month then day with no zero padding, so 25 December is "1225" and 7 March
// is "37". A zero date gives an empty text.
TEST(PolicyPageRules, LumpSumAndNeverExpiringDates) {
    EXPECT_EQ(LumpSumDateText(rtl::EncodeDate(2024, 12, 25)), "1225");
    EXPECT_EQ(LumpSumDateText(rtl::EncodeDate(2024, 3, 7)), "37");
    EXPECT_EQ(LumpSumDateText(0), "");
    // NeverExpires starts at 1 January 2098, so the last fraction of 31 December 2097 is still
    // false.
    EXPECT_FALSE(NeverExpires(rtl::EncodeDate(2097, 12, 31) + 0.999));
    EXPECT_TRUE(NeverExpires(rtl::EncodeDate(2098, 1, 1)));
    EXPECT_TRUE(NeverExpires(rtl::EncodeDate(2099, 12, 31)));
}

// A non-empty first argument disables the month-day control, and a non-empty second argument
// disables the combo. With both empty, both stay enabled.
TEST(PolicyPageRules, GlobalCarryOverControlsAndAppliedHoursHint) {
    EXPECT_TRUE(GlobalCarryOverControls("", "").monthDay);
    EXPECT_TRUE(GlobalCarryOverControls("", "").combo);
    EXPECT_FALSE(GlobalCarryOverControls("Hire Date", "").monthDay);
    EXPECT_TRUE(GlobalCarryOverControls("Hire Date", "").combo);
    EXPECT_TRUE(GlobalCarryOverControls("", "0101").monthDay);
    EXPECT_FALSE(GlobalCarryOverControls("", "0101").combo);

    // The hint is complete only when the first flag is true, the hours are not zero and the last
    // flag is true. Each false case breaks exactly one of these.
    EXPECT_TRUE(AppliedHoursHintComplete(true, 8, true));
    EXPECT_FALSE(AppliedHoursHintComplete(false, 8, true));
    EXPECT_FALSE(AppliedHoursHintComplete(true, 0, true));
    EXPECT_FALSE(AppliedHoursHintComplete(true, 8, false));
}

TEST(PolicyPageRules, CopyTexts) {
    // The question ends with a space after the question mark, and the test keeps it.
    EXPECT_EQ(CopyPayCodeQuestion("VAC", "HOURLY STAFF", "PART TIME STAFF"),
              "Are you sure you want to copy the paycode VAC from the HOURLY STAFF policy to the PART TIME STAFF "
              "policy? ");
    // Both the policy name and the pay code are wrapped in double quotes.
    EXPECT_EQ(PayCodeExistsText("SALARIED STAFF", "VAC"),
              "Accrual Policy \"SALARIED STAFF\" already has a paycode named \"VAC\"");
}

}  // namespace
}  // namespace accruals
