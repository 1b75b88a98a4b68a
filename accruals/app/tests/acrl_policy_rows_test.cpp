// Deleting and copying policies, pay codes, applied pay codes and rules on the accrual tables: exactly the
// rows of the named policy and pay code go, whatever characters the name holds; copies carry the pay
// code's row, rules and applied pay codes and nothing else.
#include <gtest/gtest.h>

#include "accruals/app/AcrlPolicyRows.h"
#include "accruals/app/tests/PolicyFixture.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/GTestResponder.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals {
namespace {

// Each test gets a freshly written policy installation and a new data module, recording host,
// library and rows object built on it. The responder is declared before the pointers, so it exists
// before SetUp runs and can take a test's message-box expectations before any call that shows a
// box.
class PolicyRowsTest : public testsupport::RootTest {
protected:
    // The installation is written before anything is built on it. Each later object takes a
    // reference to the one before it (host to dm, lib to host, rows to all three), so this order
    // cannot change.
    void SetUp() override {
        WritePolicyInstallation();
        dm = std::make_unique<TAccrualDataModule>();
        host = std::make_unique<RecordingHost>(*dm);
        lib = std::make_unique<AcrlLib>(*host);
        rows = std::make_unique<AcrlPolicyRows>(*dm, *lib, *host);
    }
    // Resets run in reverse construction order, so no object outlives one it holds a reference to.
    void TearDown() override {
        rows.reset();
        lib.reset();
        host.reset();
        dm.reset();
    }
    // The counts of `before` with the named policy's rows of the listed tables taken away.
    static RowCounts Without(RowCounts before, const std::string& policy, std::initializer_list<const char*> tables) {
        // `before` is taken by value, so the caller's counts stay as they were.
        for (const char* table : tables) before[table].erase(policy);
        return before;
    }
    // Drops every per-policy entry whose count is 0, but keeps the table keys. An expected map
    // where a subtraction reached 0 then equals a recount in which the policy has no rows at all.
    // For example, a PAYCODES count of 1 minus 1 gives 0; Clean removes it, matching a table with
    // no row for that policy.
    static RowCounts Clean(RowCounts counts) {
        for (auto& [table, perPolicy] : counts)
            for (auto it = perPolicy.begin(); it != perPolicy.end();) it = it->second == 0 ? perPolicy.erase(it) : ++it;
        return counts;
    }

    ui::TGTestResponder responder;
    std::unique_ptr<TAccrualDataModule> dm;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<AcrlLib> lib;
    std::unique_ptr<AcrlPolicyRows> rows;
};

// The seven tables that hold a policy's rows. The first test expects every one of them to lose all
// of the deleted policy's rows and nothing else.
constexpr std::initializer_list<const char*> kPolicyTables = {
    "ACCRUAL_POLICY",   "ACCRUAL_PAYCODES",    "ACCRUAL_POLICY_RULES", "ACCRUAL_APPLIED_PAY",
    "ACCRUAL_RULE_REP", "ACCRUAL_AWARD_HOURS", "ACCRUAL_NEW_FEATURES"};

TEST_F(PolicyRowsTest, DeletingAPolicyNamedLikeAFilterDeletesItsRowsAndNothingElse) {
    const RowCounts before = CountPolicyRows();
    // These preconditions make sure the policy really has rows to delete: one policy row and five
    // extension rows. A delete that removed nothing therefore cannot pass.
    ASSERT_EQ(before.at("ACCRUAL_POLICY").at(kInjectionPolicy), 1);
    ASSERT_EQ(before.at("ACCRUAL_NEW_FEATURES").at(kInjectionPolicy), 5);
    // The page's own filters stay as they were.
    dm->tblAcrlRules.Open();
    // This filter is set before the delete and checked again afterwards, so any filter the delete
    // sets on tblAcrlRules must be put back.
    dm->tblAcrlRules.SetFilter("POLPolicyName='HOURLY STAFF' AND POLPayCode='VAC'");
    dm->tblAcrlRules.SetFiltered(true);

    // Deletion is only exercised on a policy with no employees; the ASSERT stops the test if the
    // installation assigns any.
    ASSERT_FALSE(rows->PolicyHasEmployees(kInjectionPolicy));
    rows->DeletePolicy(kInjectionPolicy);

    // Without erases the policy's key and Clean drops the zero counts the recount leaves, so
    // neither side lists the policy.
    EXPECT_EQ(Clean(CountPolicyRows()), Without(before, kInjectionPolicy, kPolicyTables));
    EXPECT_EQ(dm->tblAcrlRules.Filter(), "POLPolicyName='HOURLY STAFF' AND POLPayCode='VAC'");
    EXPECT_TRUE(dm->tblAcrlRules.Filtered());
    const std::string p = kInjectionPolicy;
    // The log fixes the order of the deletes: the applied rows for each pay-code/applied pair,
    // then the three rules, then the two pay codes, and last the policy line a second time.
    // Reordering the deletes changes this vector.
    EXPECT_EQ(host->log, (std::vector<std::string>{
                             "I40000 Deleting policy " + p,
                             "I40000 Deleting policy-paycode-applied " + p + "-SIC-REG",
                             "I40000 Deleting policy-paycode-applied " + p + "-VAC-OT",
                             "I40000 Deleting policy-paycode-applied " + p + "-VAC-REG",
                             "I40000 Deleting accrual rule <from 0 Days>",
                             "I40000 Deleting accrual rule <from 0 Days>",
                             "I40000 Deleting accrual rule <from 1 Years>",
                             "I40000 Deleting policy-paycode " + p + "-SIC",
                             "I40000 Deleting policy-paycode " + p + "-VAC",
                             "I40000 Deleting policy " + p,
                         }));
}

// The hourly demo policy has employees and the lone policy has none; the delete test relies on the
// false case.
TEST_F(PolicyRowsTest, APolicyWithEmployeesIsKnownAsSuch) {
    EXPECT_TRUE(rows->PolicyHasEmployees(fixture::kPolicyHourly));
    EXPECT_FALSE(rows->PolicyHasEmployees(kLonePolicy));
}

// The same VAC delete is expected to take the same amounts from both policies: 1 pay code, 2
// rules, 2 applied rows (OT and REG), 1 repeat, 1 award row and 5 extension rows.
TEST_F(PolicyRowsTest, DeletingAPayCodeRemovesItsRulesRepeatsAwardsExtensionRowsAndAppliedRows) {
    for (const char* policy : {kLonePolicy, kInjectionPolicy}) {
        SCOPED_TRACE(policy);
        const RowCounts before = CountPolicyRows();
        // The rules are deleted first, then the pay code's own rows together with its applied
        // codes OT and REG.
        rows->DeletePayCodeRules(policy, "VAC");
        rows->DeletePayCodeRows(policy, "VAC", {"OT", "REG"});
        RowCounts expected = before;
        expected["ACCRUAL_PAYCODES"][policy] -= 1;
        expected["ACCRUAL_POLICY_RULES"][policy] -= 2;
        expected["ACCRUAL_APPLIED_PAY"][policy] -= 2;
        expected["ACCRUAL_RULE_REP"][policy] -= 1;
        expected["ACCRUAL_AWARD_HOURS"][policy] -= 1;
        expected["ACCRUAL_NEW_FEATURES"][policy] -= 5;
        // Both sides are cleaned, since a subtraction may bring an expected count to 0.
        EXPECT_EQ(Clean(CountPolicyRows()), Clean(expected));
        // The SIC rule survives, which shows the delete is limited to the named pay code.
        EXPECT_EQ(CountRows("ACCRUAL_POLICY_RULES", {{"POLPolicyName", policy}, {"POLPaycode", "SIC"}}), 1);
    }
    // The placeholder of a selected policy names no pay code: nothing goes.
    const RowCounts before = CountPolicyRows();
    // Compared without Clean: nothing should change, so not even a zero entry may appear.
    rows->DeletePayCodeRules(kLonePolicy, kNoneSelected);
    EXPECT_EQ(CountPolicyRows(), before);
}

// Neither the pay code PER nor the applied code XX exists on the lone policy. Six boxes are
// expected, each answered with OK, and the call still returns normally.
TEST_F(PolicyRowsTest, AMissingPayCodeOrAppliedRowShowsItsMessagesAndTheRestGoes) {
    responder.ExpectBox(ui::mrOk).WithText("There was an unexpected problem finding the paycode.");
    responder.ExpectBox(ui::mrOk).WithText("In AcrlPol: could not find <LONE STAFF> <PER>");
    responder.ExpectBox(ui::mrOk).WithText("Filter=<> Filtered= <FALSE>");
    responder.ExpectBox(ui::mrOk).WithText("There was an error finding the applied record to delete.");
    responder.ExpectBox(ui::mrOk).WithText("In AcrlAppl: could not find <LONE STAFF><PER><XX>");
    responder.ExpectBox(ui::mrOk).WithText("Filter=<> Filtered= <FALSE>");
    rows->DeletePayCodeRows(kLonePolicy, "PER", {"XX"});

    // The first delete finds VAC-OT and reports true. Repeating it finds nothing and reports
    // false, with no box expected.
    EXPECT_TRUE(rows->DeleteAppliedPayCode(kLonePolicy, "VAC", "OT"));
    EXPECT_FALSE(rows->DeleteAppliedPayCode(kLonePolicy, "VAC", "OT"));
    // Two applied rows are left after the single delete that succeeded.
    EXPECT_EQ(CountRows("ACCRUAL_APPLIED_PAY", {{"APPLPolicyName", kLonePolicy}}), 2);
}

TEST_F(PolicyRowsTest, DeletingOneRuleRemovesEveryExtensionRowOfItsPayCodeOfTypesOneToFour) {
    // Intended: the extension rows of types 1 to 4 belong to the pay code, not to the deleted rule.
    rows->DeleteRuleRows(kLonePolicy, "VAC", "0 Days");
    EXPECT_EQ(CountRows("ACCRUAL_NEW_FEATURES", {{"POLPolicyName", kLonePolicy}}), 1);
    EXPECT_EQ(CountRows("ACCRUAL_NEW_FEATURES", {{"POLPolicyName", kLonePolicy}, {"NEWTypeOfEntry", "5"}}), 1);
    EXPECT_EQ(CountRows("ACCRUAL_RULE_REP", {{"POLPolicyName", kLonePolicy}}), 1) << "another rule's repeat stays";
    // Once the "1 Years" rule goes too, its repeat row and the award-hours row are gone.
    rows->DeleteRuleRows(kLonePolicy, "VAC", "1 Years");
    EXPECT_EQ(CountRows("ACCRUAL_RULE_REP", {{"POLPolicyName", kLonePolicy}}), 0);
    EXPECT_EQ(CountRows("ACCRUAL_AWARD_HOURS", {{"AWDPolicy", kLonePolicy}}), 0);
}

// VAC is copied from the policy with the filter-like name onto the part-time demo policy. Expected
// gains: 1 pay-code row, 2 rules and 2 applied rows.
TEST_F(PolicyRowsTest, CopyingAPayCodeCarriesItsRowRulesAndAppliedPayCodesOnly) {
    const RowCounts before = CountPolicyRows();
    rows->CopyPayCode(kInjectionPolicy, fixture::kPolicyPartTime, "VAC");
    RowCounts expected = before;
    const std::string target = fixture::kPolicyPartTime;
    expected["ACCRUAL_PAYCODES"][target] += 1;
    expected["ACCRUAL_POLICY_RULES"][target] += 2;
    expected["ACCRUAL_APPLIED_PAY"][target] += 2;
    EXPECT_EQ(Clean(CountPolicyRows()), Clean(expected)) << "no repeat, award or extension row is copied";
    // The copied pay-code row keeps its USERDATE starting-date type.
    EXPECT_EQ(CountRows("ACCRUAL_PAYCODES",
                        {{"POLPolicyName", target}, {"PAYPaycode", "VAC"}, {"PAYStartingDateType", "USERDATE"}}),
              1);
    EXPECT_EQ(CountRows("ACCRUAL_POLICY_RULES", {{"POLPolicyName", target},
                                                 {"POLPaycode", "VAC"},
                                                 {"RULEFromInterval", "Years"},
                                                 {"RULERepeat", "Time"},
                                                 {"RULEMaxBalance", "100"},
                                                 {"RULEAwardInterval", "Months"},
                                                 {"POLWorkedType", "AdvancedCalc"},
                                                 {"RULEHoursWorked", "40"}}),
              1)
        << "a copied rule keeps every field of its own, its type and hours worked too";
    EXPECT_EQ(CountRows("ACCRUAL_APPLIED_PAY", {{"APPLPolicyName", target}, {"APPLPayCode", "VAC"}}), 2);
    // The copied pay code can be found by its new policy name.
    EXPECT_TRUE(rows->PayCodeExists(target, "VAC"));
}

}  // namespace
}  // namespace accruals
