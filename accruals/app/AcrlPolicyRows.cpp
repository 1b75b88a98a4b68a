/*
 * Deletes and copies accrual policy rows through the data module's tables and the library, without
 * widgets. Each keyed walk wraps its table in Unfiltered, which switches the page's filter off
 * and, when its scope ends, cancels any range and puts the filter back, so a key or range search
 * sees every row. Dependent rows (rule repeats, award hours, extension rows) are deleted through
 * AcrlLib, and policy deletions log each removed row through the host. A copy first reads the
 * source rows into memory, then cancels the range and appends the copies under the target policy.
 */
#include "accruals/app/AcrlPolicyRows.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/BtrTblFn.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/MessageBoxes.h"

namespace accruals {
namespace {

// Switches a table's filter off for a keyed walk and puts filter, switch and range back afterwards.
class Unfiltered {
public:
    // The table is opened before its filter is saved, so the guarded walk runs on an open table.
    // The opening is not undone afterwards.
    explicit Unfiltered(db::TtbTable& table) : table_(table) {
        if (!table_.Active()) table_.Open();
        filter_ = table_.Filter();
        filtered_ = table_.Filtered();
        table_.SetFiltered(false);
    }
    ~Unfiltered() {
        try {
            // CancelRange runs even when the walk set no range. The filter text is restored before
            // the switch, so turning filtering back on applies the saved text.
            table_.CancelRange();
            table_.SetFilter(filter_);
            table_.SetFiltered(filtered_);
        } catch (...) {
            // The walk's own error is the one to report; the table stays unfiltered.
        }
    }
    // Copying is deleted because a copy would restore the same table a second time.
    Unfiltered(const Unfiltered&) = delete;
    Unfiltered& operator=(const Unfiltered&) = delete;

    const std::string& SavedFilter() const { return filter_; }
    bool SavedFiltered() const { return filtered_; }

private:
    db::TtbTable& table_;
    std::string filter_;
    bool filtered_ = false;
};

// The window shows these as plain messages.
void Show(const std::string& text) { ui::ShowMessage(text); }

std::string Str(db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsString(); }

}  // namespace

void AcrlPolicyRows::Log(const std::string& text) { host_.AddLogEntry('I', 40000, text); }

bool AcrlPolicyRows::DeleteAppliedPayCode(const std::string& policy, const std::string& payCode,
                                          const std::string& applied) {
    db::TtbTable& appl = dm_.tblAcrlAppl;
    Unfiltered state(appl);
    // The key is (policy, pay code, applied pay code), in the order of the table's first index.
    if (!appl.FindKey({policy, payCode, applied})) return false;
    appl.Delete();
    return true;
}

void AcrlPolicyRows::DeletePayCodeRules(const std::string& policy, const std::string& payCode) {
    // The placeholder returns before the library calls as well, so no table loses a row.
    if (payCode == kNoneSelected) return;
    {
        // This block ends the guard before the library calls, so the rules table has its filter
        // back while they run.
        db::TtbTable& rules = dm_.tblAcrlRules;
        Unfiltered state(rules);
        // The range start and end are equal, so only this pay code's rules are visible. The loop
        // repeats Delete until the range holds no row.
        rules.SetRange({policy, payCode}, {policy, payCode});
        while (!rules.IsEmpty()) rules.Delete();
    }
    lib_.DeleteRuleRepeats(policy, payCode);
    lib_.DeleteAwardHours(policy, payCode);
    for (int entryType = 1; entryType <= 5; ++entryType) lib_.DeleteNewFeatureEntries(policy, payCode, entryType);
}

void AcrlPolicyRows::DeletePayCodeRows(const std::string& policy, const std::string& payCode,
                                       const std::vector<std::string>& appliedPayCodes) {
    {
        db::TtbTable& payCodes = dm_.tblAcrlPayCode;
        if (!payCodes.Active()) payCodes.Open();
        if (payCodes.FindKey({policy, payCode})) {
            payCodes.Delete();
        } else {
            // The page shows three separate message boxes. The last one reports the filter and
            // switch, because this search runs under whatever filter the table has.
            Show("There was an unexpected problem finding the paycode.");
            Show("In AcrlPol: could not find <" + policy + "> <" + payCode + ">");
            Show("Filter=<" + payCodes.Filter() + "> Filtered= <" + (payCodes.Filtered() ? "TRUE" : "FALSE") + ">");
        }
    }
    db::TtbTable& appl = dm_.tblAcrlAppl;
    if (!appl.Active()) appl.Open();
    // Each applied code is looked up on its own. A missing one shows its three messages, and the
    // loop goes on with the next code.
    for (const std::string& applied : appliedPayCodes) {
        if (appl.FindKey({policy, payCode, applied})) {
            appl.Delete();
        } else {
            Show("There was an error finding the applied record to delete.");
            Show("In AcrlAppl: could not find <" + policy + "><" + payCode + "><" + applied + ">");
            Show("Filter=<" + appl.Filter() + "> Filtered= <" + (appl.Filtered() ? "TRUE" : "FALSE") + ">");
        }
    }
}

bool AcrlPolicyRows::PolicyHasEmployees(const std::string& policy) {
    db::TtbTable& assigned = dm_.tblEmpPolicyAll;
    Unfiltered state(assigned);
    // Scans every row and compares the policy name, stopping at the first match.
    for (assigned.First(); !assigned.Eof(); assigned.Next())
        if (Str(assigned, "POLPolicyName") == policy) return true;
    return false;
}

void AcrlPolicyRows::DeletePolicy(const std::string& policy) {
    // The library deletions of the dependent rows run before any table of this module is touched.
    lib_.DeletePolicyRuleRepeats(policy);
    lib_.DeletePolicyAwardHours(policy);
    for (int entryType = 1; entryType <= 5; ++entryType) lib_.DeletePolicyNewFeatures(policy, entryType);
    Log("Deleting policy " + policy);

    {
        db::TtbTable& appl = dm_.tblAcrlAppl;
        Unfiltered state(appl);
        // A range on the first key field alone selects every applied row of the policy, across all
        // its pay codes.
        appl.SetRange({policy}, {policy});
        while (!appl.IsEmpty()) {
            // First is called on each pass so that the logged fields come from the row about to be
            // deleted.
            appl.First();
            Log("Deleting policy-paycode-applied " + policy + "-" + Str(appl, "APPLPayCode") + "-" +
                Str(appl, "APPLAppliedPayCode"));
            appl.Delete();
        }
    }
    {
        db::TtbTable& payCodes = dm_.tblAcrlPayCode;
        Unfiltered state(payCodes);
        payCodes.SetRange({policy}, {policy});
        while (!payCodes.IsEmpty()) {
            payCodes.First();
            {
                // Every rule of the policy goes with its first pay code.
                db::TtbTable& rules = dm_.tblAcrlRules;
                Unfiltered ruleState(rules);
                // This runs on the first pay-code pass and empties all of the policy's rules, so
                // the inner loop finds nothing on later passes.
                rules.SetRange({policy}, {policy});
                while (!rules.IsEmpty()) {
                    rules.First();
                    Log("Deleting accrual rule <from " + Str(rules, "RULEFromTime") + " " +
                        Str(rules, "RULEFromInterval") + ">");
                    rules.Delete();
                }
            }
            Log("Deleting policy-paycode " + policy + "-" + Str(payCodes, "PAYPaycode"));
            payCodes.Delete();
        }
    }
    {
        db::TtbTable& policies = dm_.tblAcrlPol;
        Unfiltered state(policies);
        // A loop rather than a single delete, so that every row in the range is removed.
        policies.SetRange({policy}, {policy});
        while (!policies.IsEmpty()) {
            policies.First();
            Log("Deleting policy " + policy);
            policies.Delete();
        }
    }
}

void AcrlPolicyRows::DeleteRuleRows(const std::string& policy, const std::string& payCode,
                                    const std::string& ruleIdentifier) {
    // Only these two library calls use the rule identifier.
    lib_.DeleteRuleRepeat(policy, payCode, ruleIdentifier);
    lib_.DeleteRuleAwardHours(policy, payCode, ruleIdentifier);
    // Intended: the pay code's extension rows of types 1 to 4 all go, whichever rule was deleted.
    for (int entryType = 1; entryType <= 4; ++entryType) lib_.DeleteNewFeatureEntries(policy, payCode, entryType);
}

bool AcrlPolicyRows::PayCodeExists(const std::string& policy, const std::string& payCode) {
    db::TtbTable& payCodes = dm_.tblAcrlPayCode;
    Unfiltered state(payCodes);
    // The guard lets the lookup see pay codes hidden by the page's filter. The filter is put back
    // after FindKey's result is taken.
    return payCodes.FindKey({policy, payCode});
}

void AcrlPolicyRows::CopyPayCode(const std::string& source, const std::string& target, const std::string& payCode) {
    {
        db::TtbTable& payCodes = dm_.tblAcrlPayCode;
        if (!payCodes.Active()) payCodes.Open();
        // Passes a selecting filter for the source policy and pay code, both values quoted,
        // together with the field name and the target value.
        CopyFilteredRecords(payCodes, payCodes,
                            "POLPolicyName= " + db::QuoteFilterValue(source) + " AND " + "PAYPayCode" + "= " +
                                db::QuoteFilterValue(payCode),
                            "POLPolicyName", target);
    }
    // The rules and applied pay codes are copied after the pay-code row, each by its own method.
    CopyRulesToPolicy(source, target, payCode);
    CopyAppliedPayCodesToPolicy(source, target, payCode);
}

void AcrlPolicyRows::CopyRulesToPolicy(const std::string& source, const std::string& target,
                                       const std::string& payCode) {
    db::TtbTable& rules = dm_.tblAcrlRules;
    db::TDataSource* master = rules.MasterSource();
    // DisableControls keeps attached controls from following each move and append. Restore enables
    // them again even when a field access throws.
    rules.DisableControls();
    struct Restore {
        db::TtbTable& rules;
        db::TDataSource* master;
        ~Restore() {
            rules.SetMasterSource(master);
            rules.EnableControls();
        }
    } restore{rules, master};
    // With the master source detached, the range set below alone decides which rules are read.
    rules.SetMasterSource(nullptr);
    Unfiltered state(rules);

    // The rows are collected and the range cancelled before any append, since the copies carry the
    // target policy and would fall outside the source range.
    std::vector<RuleCopy> copies;
    rules.SetRange({source, payCode}, {source, payCode});
    for (rules.First(); !rules.Eof(); rules.Next()) {
        RuleCopy r;
        r.workedType = Str(rules, "POLWorkedType");
        r.hoursWorked = rules.FieldByName("RULEHoursWorked")->AsFloat();
        r.calcInterval = rules.FieldByName("RULECalcInterval")->AsInteger();
        r.fromTime = rules.FieldByName("RULEFromTime")->AsFloat();
        r.fromInterval = Str(rules, "RULEFromInterval");
        r.awardInterval = Str(rules, "RULEAwardInterval");
        r.oneTimeBonus = rules.FieldByName("RULEOneTimeBonus")->AsFloat();
        r.hoursAwarded = rules.FieldByName("RULEHoursAwarded")->AsFloat();
        r.awardEvery = rules.FieldByName("RULEAwardEvery")->AsFloat();
        r.maxCarryOver = rules.FieldByName("RULEMaxCarryOver")->AsFloat();
        r.hoursToQualify = rules.FieldByName("RULEHoursToQualify")->AsFloat();
        r.maxBalance = rules.FieldByName("RULEMaxBalance")->AsFloat();
        r.scriptFile = Str(rules, "RULEScriptFile");
        r.awardRule = Str(rules, "RULEAwardRule");
        // The date is read as a date-time and kept in RuleCopy's double field.
        r.date = rules.FieldByName("RULEDate")->AsDateTime();
        r.fromDate = Str(rules, "RULEFromDate");
        r.computed = rules.FieldByName("RULEComputed")->AsBoolean();
        r.repeat = Str(rules, "RULERepeat");
        copies.push_back(r);
    }
    rules.CancelRange();
    for (const RuleCopy& r : copies) {
        rules.Append();
        rules.FieldByName("POLPolicyName")->SetAsString(target);
        rules.FieldByName("POLPayCode")->SetAsString(payCode);
        rules.FieldByName("POLWorkedType")->SetAsString(r.workedType);
        rules.FieldByName("RULEHoursWorked")->SetAsFloat(r.hoursWorked);
        rules.FieldByName("RULECalcInterval")->SetAsInteger(r.calcInterval);
        rules.FieldByName("RULEFromTime")->SetAsFloat(r.fromTime);
        rules.FieldByName("RULEFromInterval")->SetAsString(r.fromInterval);
        rules.FieldByName("RULEAwardInterval")->SetAsString(r.awardInterval);
        rules.FieldByName("RULEOneTimeBonus")->SetAsFloat(r.oneTimeBonus);
        rules.FieldByName("RULEHoursAwarded")->SetAsFloat(r.hoursAwarded);
        rules.FieldByName("RULEAwardEvery")->SetAsFloat(r.awardEvery);
        rules.FieldByName("RULEMaxCarryOver")->SetAsFloat(r.maxCarryOver);
        rules.FieldByName("RULEHoursToQualify")->SetAsFloat(r.hoursToQualify);
        rules.FieldByName("RULEMaxBalance")->SetAsFloat(r.maxBalance);
        rules.FieldByName("RULEScriptFile")->SetAsString(r.scriptFile);
        rules.FieldByName("RULEAwardRule")->SetAsString(r.awardRule);
        rules.FieldByName("RULEDate")->SetAsDateTime(r.date);
        rules.FieldByName("RULEFromDate")->SetAsString(r.fromDate);
        rules.FieldByName("RULEComputed")->SetAsBoolean(r.computed);
        rules.FieldByName("RULERepeat")->SetAsString(r.repeat);
        // Each copy is posted before the next append starts.
        rules.Post();
    }
}

void AcrlPolicyRows::CopyAppliedPayCodesToPolicy(const std::string& source, const std::string& target,
                                                 const std::string& payCode) {
    db::TtbTable& appl = dm_.tblAcrlAppl;
    appl.DisableControls();
    struct Restore {
        db::TtbTable& table;
        ~Restore() { table.EnableControls(); }
    } restore{appl};
    Unfiltered state(appl);
    std::vector<std::string> codes;
    appl.SetRange({source, payCode}, {source, payCode});
    // Only the applied code is kept, since the policy and pay code are fixed by the range.
    for (appl.First(); !appl.Eof(); appl.Next()) codes.push_back(Str(appl, "APPLAppliedPayCode"));
    appl.CancelRange();
    for (const std::string& code : codes) {
        appl.Append();
        appl.FieldByName("APPLPolicyName")->SetAsString(target);
        appl.FieldByName("APPLPayCode")->SetAsString(payCode);
        appl.FieldByName("APPLAppliedPayCode")->SetAsString(code);
        appl.Post();
    }
}

}  // namespace accruals
