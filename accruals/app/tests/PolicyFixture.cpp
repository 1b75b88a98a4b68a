/*
 * Writes extra accrual policies into a fixture installation and reads back per-policy row counts.
 * WriteLonePolicy fills every policy table for one name, and WritePolicyInstallation applies it
 * twice on top of the demo data in the same installation. CountPolicyRows and CountRows each open
 * tables through Opened and scan them from first to last row. RecordingHost hands engine component
 * requests to the data module and keeps log entries as strings.
 */
#include "accruals/app/tests/PolicyFixture.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "platform/db/TtbTable.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals {

void WriteLonePolicy(fixture::Installation& inst, const std::string& name, const std::string& type) {
    inst.Table("ACCRUAL_POLICY")
        .Text("POLPolicyName", name)
        .Text("POLWorkedType", type)
        .Day("POLEffectiveDate", 36526)
        .Day("POLTerminationDate", 40000)
        .Text("POLAwardInUnits", "WHOLE HOURS")
        .Post();
    // Both pay codes start on the user date with the START strategy, so no hire date is needed and
    // the policy has no employees.
    for (const char* code : {"SIC", "VAC"})
        inst.Table("ACCRUAL_PAYCODES")
            .Text("POLPolicyName", name)
            .Text("PAYPaycode", code)
            .Text("PAYAwardStrategy", "START")
            .Text("PAYStartingDateType", "USERDATE")
            .Text("PAYRequirements", "ALLOWANY")
            .Post();
    struct Rule {
        const char* code;
        int calc;
        double from;
        const char* interval;
        double hours;
    };
    // Only the 365/Years VAC rule gets RULERepeat "Time", because the repeat follows a non-zero
    // calc interval; the other two rules get "No".
    for (const Rule& r : {Rule{"VAC", 0, 0, "Days", 4}, Rule{"VAC", 365, 1, "Years", 0}, Rule{"SIC", 0, 0, "Days", 2}})
        inst.Table("ACCRUAL_POLICY_RULES")
            .Text("POLPolicyName", name)
            .Text("POLPaycode", r.code)
            .Text("POLWorkedType", type)
            .Integer("RULECalcInterval", r.calc)
            .Number("RULEFromTime", r.from)
            .Text("RULEFromInterval", r.interval)
            .Number("RULEAwardEvery", 1)
            .Text("RULEAwardInterval", "Months")
            .Text("RULERepeat", r.calc ? "Time" : "No")
            .Day("RULEDate", 36530)
            .Number("RULEHoursAwarded", r.hours)
            .Number("RULEHoursWorked", 40)
            .Number("RULEHoursToQualify", 8)
            .Number("RULEMaxBalance", 100)
            .Text("RULEScriptFile", "Interval")
            .Post();
    // VAC gets two applied pay codes (OT and REG) and SIC gets one, giving three rows per policy.
    for (const auto& [code, applied] :
         std::vector<std::pair<const char*, const char*>>{{"VAC", "OT"}, {"VAC", "REG"}, {"SIC", "REG"}})
        inst.Table("ACCRUAL_APPLIED_PAY")
            .Text("APPLPolicyName", name)
            .Text("APPLPayCode", code)
            .Text("APPLAppliedPayCode", applied)
            .Post();
    inst.Table("ACCRUAL_RULE_REP")
        .Text("POLPolicyName", name)
        .Text("POLPaycode", "VAC")
        .Text("RULEInterval", "1 Years")
        .Integer("RULETime", 2)
        .Post();
    inst.Table("ACCRUAL_AWARD_HOURS")
        .Text("AWDPolicy", name)
        .Text("AWDPayCode", "VAC")
        .Text("AWDRuleIdentifier", "1 Years")
        .Text("AWDRuleType", "DateType")
        .Number("AWDHoursToAward", 8)
        .Post();
    // Only the extension rows cut the name to 15 characters, so a longer name would leave them
    // unmatched by the other tables; "LONE STAFF" and the injection name are both shorter and stay
    // whole.
    for (int entryType = 1; entryType <= 5; ++entryType)
        inst.Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", name.substr(0, 15))
            .Text("POLPaycode", "VAC")
            .Integer("NEWTypeOfEntry", entryType)
            .Boolean("NEWLogFeature1", true)
            .Post();
}

// Both extra policies go into the one installation after the demo data, one of type HoursWorked
// and one of type AdvancedCalc.
void WritePolicyInstallation() {
    fixture::Installation installation;
    fixture::WriteDemoData(installation, {24, 7});
    WriteLonePolicy(installation, kLonePolicy, "HoursWorked");
    WriteLonePolicy(installation, kInjectionPolicy, "AdvancedCalc");
}

namespace {

db::TtbTable& Opened(db::TtbTable& table, const std::string& name) {
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName(name);
    table.Open();
    return table;
}

}  // namespace

RowCounts CountPolicyRows() {
    const std::pair<const char*, const char*> tables[] = {
        {"ACCRUAL_POLICY", "POLPolicyName"},       {"ACCRUAL_PAYCODES", "POLPolicyName"},
        {"ACCRUAL_POLICY_RULES", "POLPolicyName"}, {"ACCRUAL_APPLIED_PAY", "APPLPolicyName"},
        {"ACCRUAL_RULE_REP", "POLPolicyName"},     {"ACCRUAL_AWARD_HOURS", "AWDPolicy"},
        {"ACCRUAL_NEW_FEATURES", "POLPolicyName"}, {"ACCRUAL_EMP_POLICY", "POLPolicyName"}};
    RowCounts counts;
    for (const auto& [name, field] : tables) {
        db::TtbTable table;
        Opened(table, name);
        // The operator[] chain inserts zero before counting, so a policy with no rows in a table
        // has no entry at all rather than a zero.
        for (table.First(); !table.Eof(); table.Next()) ++counts[name][table.FieldByName(field)->AsString()];
    }
    return counts;
}

int CountRows(const std::string& name, const std::vector<std::pair<std::string, std::string>>& equal) {
    db::TtbTable table;
    Opened(table, name);
    int rows = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        bool match = true;
        // With an empty list, match stays true and every row counts; for example,
        // {{"POLPaycode","VAC"}} on ACCRUAL_POLICY_RULES finds two rows per lone policy.
        for (const auto& [field, value] : equal) match = match && table.FieldByName(field)->AsString() == value;
        rows += match;
    }
    return rows;
}

db::TtbTable& RecordingHost::Component(AcrlComponent component) { return ModuleComponent(dm_, component); }

void RecordingHost::AddLogEntry(char kind, int code, const std::string& text) {
    // Kind, code and text are joined as kind, then code, then a space and the text, so kind 'E'
    // with code 12 gives "E12 text".
    log.push_back(std::string(1, kind) + std::to_string(code) + " " + text);
}

}  // namespace accruals
