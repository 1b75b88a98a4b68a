// Single ACCRUAL_OPTIONS rows and the extension rows of ACCRUAL_NEW_FEATURES (entry types 1 to 5).
#include <string>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"

namespace accruals {

using namespace detail;

namespace {

// ACCRUAL_NEW_FEATURES holds policy names in 15 characters: every key, filter and row uses the cut name, so
// that a longer policy name finds the rows written for it.
std::string FeaturePolicy(const std::string& policy) { return policy.substr(0, kNewFeaturesPolicyWidth); }

// Builds the filter for one extension set: the cut policy name, the pay code and the entry type,
// with the type written as quoted text.
std::string FeatureFilter(const std::string& policy, const std::string& payCode, int entryType) {
    return "POLPolicyName = " + Q(FeaturePolicy(policy)) + " AND " + "POLPayCode = " + Q(payCode) + " AND " +
           "NEWTypeOfEntry = " + Q(std::to_string(entryType));
}

}  // namespace

// ---- Options.

int AcrlLib::ReadOption(const char* name, int missing) {
    db::TtbTable& options = T(AcrlComponent::tbAcrlOptions);
    OpenIfClosed(options);
    // Looks the option up by name under the table's current index. When no row is found, the
    // caller's default is returned and nothing is written.
    return options.FindKey({name}) ? options.FieldByName("OPTValue")->AsInteger() : missing;
}

// Without a BONUS row, the option reads 1.
int AcrlLib::GetBonusOption() { return ReadOption("BONUS", 1); }

int AcrlLib::GetTimeEmployedOption() { return ReadOption("TIMEEMPLOYED", 1); }

// The option is on only when its row holds 0; a missing row reads 1, so the option is off.
bool AcrlLib::IsNonUsedHoursOn() { return ReadOption("NONUSEDHOURS", 1) == 0; }

// Updates the SETTINGS_READY row in place when it exists; a missing row is inserted holding 0.
void AcrlLib::SetSettingsReady(int value) {
    db::TtbTable& options = T(AcrlComponent::tbAcrlOptions);
    OpenIfClosed(options);
    if (options.FindKey({"SETTINGS_READY"})) {
        options.Edit();
        options.FieldByName("OPTValue")->SetAsInteger(value);
    } else {
        options.Insert();
        options.FieldByName("OPTValue")->SetAsInteger(0);
    }
    options.FieldByName("OPTName")->SetAsString("SETTINGS_READY");
    options.Post();
}

// A missing SETTINGS_READY row is created with 0 first; then the host's recalculation commands are
// disabled and 0 is returned. An existing row's value is returned as stored.
int AcrlLib::GetSettingsReady() {
    db::TtbTable& options = T(AcrlComponent::tbAcrlOptions);
    OpenIfClosed(options);
    if (options.FindKey({"SETTINGS_READY"})) return options.FieldByName("OPTValue")->AsInteger();
    SetSettingsReady(0);
    host_.EnableRecalculate(false);
    return 0;
}

void AcrlLib::DeleteClientServerOption() {
    db::TtbTable& options = T(AcrlComponent::tbAcrlOptions);
    OpenIfClosed(options);
    // Deletes only when the CLIENTSERVER row exists; otherwise nothing happens.
    if (options.FindKey({"CLIENTSERVER"})) options.Delete();
}

// ---- Extension rows.

void AcrlLib::SetNewFeatureFlag(const std::string& policy, const std::string& payCode, int entryType, int insertType,
                                const char* field, bool flag) {
    // Nothing is written when the pay code is kNoneSelected.
    if (payCode == kNoneSelected) return;
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    // The filter is cleared so the key lookup sees every row.
    FilterOn(features, "");
    // An existing row is looked up under entryType, while a new row is stored under insertType,
    // which the setters below pass as 1 for the hours-to-award flag and 2 for the carry-over flag.
    if (features.FindKey({FeaturePolicy(policy), payCode, entryType})) {
        features.Edit();
    } else {
        features.Insert();
        features.FieldByName("POLPolicyName")->SetAsString(FeaturePolicy(policy));
        features.FieldByName("POLPayCode")->SetAsString(payCode);
        features.FieldByName("NEWTypeOfEntry")->SetAsInteger(insertType);
    }
    features.FieldByName(field)->SetAsBoolean(flag);
    features.Post();
}

// Reads NEWLogFeature1 from the row of the entry type. When there is none, it creates a row with
// the flag set and reports true, so an unconfigured pay code reads as true.
bool AcrlLib::GetHoursToAwardType(const std::string& policy, const std::string& payCode, int entryType) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    FilterOn(features, "");
    if (features.FindKey({FeaturePolicy(policy), payCode, entryType}))
        return features.FieldByName("NEWLogFeature1")->AsBoolean();
    if (payCode != kNoneSelected) SetHoursToAwardType(policy, payCode, 1, true);
    return true;
}

void AcrlLib::SetHoursToAwardType(const std::string& policy, const std::string& payCode, int entryType, bool flag) {
    SetNewFeatureFlag(policy, payCode, entryType, 1, "NEWLogFeature1", flag);
}

// Works like GetHoursToAwardType for NEWLogFeature2; the row it creates is still subject to
// SetNewFeatureFlag's kNoneSelected check.
bool AcrlLib::GetGlobalCarryOverType(const std::string& policy, const std::string& payCode, int entryType) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    FilterOn(features, "");
    if (features.FindKey({FeaturePolicy(policy), payCode, entryType}))
        return features.FieldByName("NEWLogFeature2")->AsBoolean();
    SetGlobalCarryOverType(policy, payCode, entryType, true);
    return true;
}

void AcrlLib::SetGlobalCarryOverType(const std::string& policy, const std::string& payCode, int entryType, bool flag) {
    SetNewFeatureFlag(policy, payCode, entryType, 2, "NEWLogFeature2", flag);
}

// Leaves the filter on for the caller to walk; here the entry type goes in unquoted.
void AcrlLib::FilterNewFeatures(const std::string& policy, const std::string& payCode, int entryType) {
    FilterOn(T(AcrlComponent::tblNewFeatures), "POLPolicyName = " + Q(FeaturePolicy(policy)) + " AND " +
                                                   "POLPayCode = " + Q(payCode) + " AND " +
                                                   "NEWTypeOfEntry = " + std::to_string(entryType));
}

// Deletes every matching row, then clears the filter so later lookups see the whole table.
void AcrlLib::DeleteNewFeatureEntries(const std::string& policy, const std::string& payCode, int entryType) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    DeleteUnderFilter(features, FeatureFilter(policy, payCode, entryType));
    features.SetFilter("");
}

// Covers every pay code of the policy for the given entry type.
void AcrlLib::DeletePolicyNewFeatures(const std::string& policy, int entryType) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    DeleteUnderFilter(features, "POLPolicyName = " + Q(FeaturePolicy(policy)) + " AND " +
                                    "NEWTypeOfEntry = " + Q(std::to_string(entryType)));
    features.SetFilter("");
}

void AcrlLib::GetCarryOverDateKind(const std::string& policy, const std::string& payCode,
                                   const std::string& ruleIdentifier, std::string& kind) {
    kind.clear();
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    // Walks the type-2 rows and takes the kind from the first row whose NEWStrFeature1 equals the
    // rule identifier. The cursor stays on that row, which GetRuleCarryOverMonthDay reads next;
    // with no match, kind stays empty.
    FilterOn(features, FeatureFilter(policy, payCode, 2));
    for (; !features.Eof(); features.Next())
        if (Str(features, "NEWStrFeature1") == ruleIdentifier) {
            kind = Str(features, "NEWStrFeature2");
            return;
        }
}

void AcrlLib::GetReferenceMonthDay(const std::string& empNo, std::string& monthDay, const std::string& kind) {
    // Without a date to take (another kind, or no employee policy row) the month and day stay empty.
    TDateTime date = 0;
    // "Hire Date" reads the current row of the working employee set rather than looking up empNo;
    // "Effective Date" looks empNo up on the unlinked employee policy table.
    if (kind == "Hire Date") {
        db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
        OpenIfClosed(employees);
        date = employees.FieldByName("HireDate")->AsDateTime();
    } else if (kind == "Effective Date") {
        db::TtbTable& empPolicy = T(AcrlComponent::tblEmpPolicyAll);
        OpenIfClosed(empPolicy);
        if (empPolicy.FindKey({empNo})) date = empPolicy.FieldByName("EMPJobDate")->AsDateTime();
    }
    // Month and day are written without leading zeros, month first.
    monthDay = date > 0 ? MonthDayText(date) : std::string();
}

void AcrlLib::GetRuleCarryOverMonthDay(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                       std::string& monthDay, const std::string& ruleIdentifier) {
    std::string kind;
    GetCarryOverDateKind(policy, payCode, ruleIdentifier, kind);
    // A "Date" kind reads a fixed month and day from NEWStrFeature3 of the row
    // GetCarryOverDateKind stopped on. Any other kind, including none found, goes through
    // GetReferenceMonthDay, which writes an empty text when it finds no date.
    if (kind == "Date")
        monthDay = Str(T(AcrlComponent::tblNewFeatures), "NEWStrFeature3");
    else
        GetReferenceMonthDay(empNo, monthDay, kind);
}

double AcrlLib::GetHoursRequired(const std::string& policy, const std::string& payCode,
                                 const std::string& ruleIdentifier, double defaultHours) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    FilterOn(features, FeatureFilter(policy, payCode, 3));
    // Takes type-3 rows in table order: the first whose rule is "ALL" or the given identifier
    // wins, so an earlier "ALL" row outranks a later specific one. With no match, the caller's
    // default is returned.
    for (; !features.Eof(); features.Next()) {
        const std::string rule = Str(features, "NEWStrFeature4");
        if (rule == "ALL" || rule == ruleIdentifier) return features.FieldByName("NEWFltFeature2")->AsFloat();
    }
    return defaultHours;
}

void AcrlLib::GetDeductingPayCodes(const std::string& policy, const std::string& payCode,
                                   std::vector<std::string>& list) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    FilterOn(features, FeatureFilter(policy, payCode, 4));
    // Appends one pay code per type-4 row to the list without clearing it first.
    for (; !features.Eof(); features.Next()) list.push_back(Str(features, "NEWStrFeature5"));
}

void AcrlLib::GetPaidPayCode(const std::string& policy, const std::string& payCode, std::string& paidPayCode,
                             double& maxHours) {
    db::TtbTable& features = T(AcrlComponent::tblNewFeatures);
    OpenIfClosed(features);
    features.SetFilter("");
    // Reads the single type-5 row by key with the filter cleared. Without one, the paid pay code
    // is emptied and maxHours is set to kNoPaymentRow, so callers can tell a missing row from a
    // stored maximum.
    if (features.FindKey({FeaturePolicy(policy), payCode, 5})) {
        paidPayCode = Str(features, "NEWStrFeature6");
        maxHours = features.FieldByName("NEWFltFeature3")->AsFloat();
    } else {
        paidPayCode.clear();
        maxHours = kNoPaymentRow;
    }
}

}  // namespace accruals
