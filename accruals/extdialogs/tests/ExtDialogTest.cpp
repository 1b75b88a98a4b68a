/*
 * Builds the fixture installation with the accruals tables and demo data and adds seven pay codes.
 * Only after that does it create the data module, bound to the fake frame. SetUp fixes the clock
 * and installs the responder before any of this. The row readers open their own table on the
 * database, not the data module's, so they never move a cursor that a dialog is using.
 */
#include "accruals/extdialogs/tests/ExtDialogTest.h"

#include "platform/db/FilterQuote.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoModel.h"

namespace accruals::testing {

// Returns the date serial's whole part, so Day(2024, 6, 15) is that day at midnight. The fixed
// clock adds 0.25 to it, which is six in the morning.
int ExtDialogTest::Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

void ExtDialogTest::SetUp() {
    // The override is installed first, so anything that reads today during the test gets the fixed
    // date.
    clockOverride_ = std::make_unique<rtl::ClockOverride>(clock);
    responder = std::make_unique<ui::TGTestResponder>();
}

void ExtDialogTest::TearDown() {
    // Teardown runs in reverse order: the data module goes before the installation whose tables it
    // uses, and the clock override goes last.
    dm.reset();
    installation_.reset();
    responder.reset();
    clockOverride_.reset();
}

void ExtDialogTest::Install() {
    fixture::InstallationOptions options;
    const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
    for (const db::TableLayout* table : catalogue.SectionTables("accruals")) options.tables.push_back(*table);
    // The four named tables are added on top of the accruals section's own tables.
    for (const char* name : {"EMP_MASTER", "PAY_CODE", "ACCRUAL_DETAIL", "ACCRUAL_PAYCODES"})
        options.tables.push_back(catalogue.Table(name));
    installation_ = std::make_unique<fixture::Installation>(options);
    fixture::WriteDemoAccruals(*installation_, {});
    // Pay codes in table order; type 1 are the non-worked ones.
    const std::pair<const char*, int> payCodes[] = {{"REG", 0}, {"OT", 0},  {"VAC", 1}, {"SIC", 1},
                                                    {"PER", 1}, {"HOL", 1}, {"JUR", 1}};
    // OrderNo runs from 1 to 7 in the array's order.
    int order = 1;
    for (const auto& [code, type] : payCodes)
        Table("PAY_CODE")
            .Integer("OrderNo", order++)
            .Text("PayCode", code)
            .Text("PayDescrip", std::string("Pay code ") + code)
            .Integer("Paytype", type)
            .Post();
    // This is committed before the data module exists, so its tables see the pay codes when they
    // open.
    Commit();
    dm = std::make_unique<TAccrualDataModule>();
    dm->SetFrame(&frame);
}

void ExtDialogTest::SelectPayCode(const std::string& policy, const std::string& payCode, int rule) {
    frame.policy = policy;
    frame.payCode = payCode;
    db::TtbTable& rules = dm->tblAcrlRules;
    if (!rules.Active()) rules.Open();
    // The filter keeps only the rules of this policy and pay code. MoveBy then steps `rule` rows
    // from the first, so a value of 1 selects the second rule.
    rules.SetFilter("POLPolicyName=" + db::QuoteFilterValue(policy) + " AND " +
                    "POLPayCode=" + db::QuoteFilterValue(payCode));
    rules.SetFiltered(true);
    rules.First();
    rules.MoveBy(rule);
}

std::vector<FeatureRow> ExtDialogTest::Features(const std::string& policy, const std::string& payCode, int type) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCRUAL_NEW_FEATURES");
    // The index sets the key order in which the walk below returns rows.
    table.SetIndexName(" 0 - POLPolicyName+POLPaycode+NEWTypeOfEntry");
    table.Open();
    std::vector<FeatureRow> rows;
    const auto s = [&](const char* f) { return table.FieldByName(f)->AsString(); };
    const auto d = [&](const char* f) { return table.FieldByName(f)->AsFloat(); };
    const auto b = [&](const char* f) { return table.FieldByName(f)->AsBoolean(); };
    // The whole table is walked, and the policy, pay code and type are compared here in code.
    for (table.First(); !table.Eof(); table.Next()) {
        if (s("POLPolicyName") != policy || s("POLPaycode") != payCode ||
            table.FieldByName("NEWTypeOfEntry")->AsInteger() != type)
            continue;
        rows.push_back({s("POLPolicyName"), s("POLPaycode"), type, s("NEWStrFeature1"), s("NEWStrFeature2"),
                        s("NEWStrFeature3"), s("NEWStrFeature4"), s("NEWStrFeature5"), s("NEWStrFeature6"),
                        d("NEWFltFeature1"), d("NEWFltFeature2"), d("NEWFltFeature3"), b("NEWLogFeature2"),
                        b("NEWLogFeature3")});
    }
    return rows;
}

std::vector<AwardRow> ExtDialogTest::Awards(const std::string& policy, const std::string& payCode) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCRUAL_AWARD_HOURS");
    table.SetIndexName(" 3 - AWDPolicy+AWDPaycode");
    table.Open();
    std::vector<AwardRow> rows;
    const auto s = [&](const char* f) { return table.FieldByName(f)->AsString(); };
    const auto d = [&](const char* f) { return table.FieldByName(f)->AsFloat(); };
    for (table.First(); !table.Eof(); table.Next()) {
        // Only the policy and pay code are compared, so entries of every rule are returned.
        if (s("AWDPolicy") != policy || s("AWDPayCode") != payCode) continue;
        rows.push_back({s("AWDPolicy"), s("AWDPayCode"), s("AWDRuleIdentifier"), s("AWDMasterRuleType"),
                        s("AWDRuleType"), s("AWDUserDate"), s("AWDStartDateReq"), s("AWDEndDateReq"), s("AWDConnector"),
                        table.FieldByName("AWDStartDate")->AsDateTime(), table.FieldByName("AWDEndDate")->AsDateTime(),
                        d("AWDBegHoursInterval"), d("AWDEndHoursInterval"), d("AWDHoursToAward")});
    }
    return rows;
}

}  // namespace accruals::testing
