/*
 * Builds the lists and filter text for choosing employees in the accrual programs. Loaders read
 * code tables, access rights, policies and user-defined fields through OpenSuiteTable into display
 * items. AccrualMatchingEmployees walks an employee table and keeps the rows that match the chosen
 * category. EmployeeFilterText and CvtToFilterStr turn chosen items into filter clauses joined by
 * OR. In each case the code is read back from an item as its first blank-separated word.
 */
#include "shared/selection/AccrualSelection.h"

#include <algorithm>
#include <set>

#include "platform/db/FilterQuote.h"
#include "platform/rtl/StringUtils.h"
#include "shared/selection/SuiteTable.h"

namespace selection::accrual {

namespace {

constexpr const char* kAccrualDatabase = "HorAccruals";

// Leading blanks are dropped, then everything up to the first blank is kept: "  12 Sales" gives
// "12". Text without a blank comes back whole, because find returns npos.
std::string FirstWord(const std::string& text) {
    const std::string trimmed = rtl::TrimLeft(text);
    return trimmed.substr(0, trimmed.find(' '));
}

// After trimming, only digits, dots and a leading sign pass, and at least one digit is needed:
// "-3.5" and "12 " pass, while "." and "1-2" fail.
bool IsPlainNumber(const std::string& text) {
    const std::string value = rtl::Trim(text);
    if (value.empty()) return false;
    bool digit = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!(c == '.' || ((c == '-' || c == '+') && i == 0)))
            return false;
    }
    return digit;
}

}  // namespace

std::vector<std::string> LoadAccessFieldItems(TCategory category) {
    const TCodeTable& def = CodeTableOf(category);
    auto codes = OpenSuiteTable(def.table, " 0 - " + std::string(def.codeField));
    auto access = OpenSuiteTable("ACCESS_FIELDS", " 0 - UserID+Field+FieldValue");
    std::vector<std::string> items;
    // Scans every ACCESS_FIELDS row and keeps those whose Field number equals the category.
    for (access->First(); !access->Eof(); access->Next()) {
        if (access->FieldByName("Field")->AsInteger() != static_cast<int>(category)) continue;
        const std::string value = access->FieldByName("FieldValue")->AsString();
        // The all-values marker throws away the items gathered so far and puts in the whole code
        // table. Rows read after it still append.
        if (value == kAllValuesMarker) {
            items.clear();
            for (codes->First(); !codes->Eof(); codes->Next())
                items.push_back(MakeItem(codes->FieldByName(def.codeField)->AsString(),
                                         codes->FieldByName(def.descField)->AsString()));
            continue;
        }
        // A value missing from the code table keeps an empty description, giving "value " with a
        // trailing blank.
        const std::string description =
            codes->FindKey({value}) ? codes->FieldByName(def.descField)->AsString() : std::string();
        items.push_back(value + " " + description);
    }
    return items;
}

std::vector<std::string> LoadPolicyItems() {
    auto policies = OpenSuiteTable("ACCRUAL_POLICY", " 0 - POLPolicyName", kAccrualDatabase);
    std::vector<std::string> items;
    for (policies->First(); !policies->Eof(); policies->Next()) {
        const std::string name = policies->FieldByName("POLPolicyName")->AsString();
        // Empty names and the no-policy name are left out of the list.
        if (!name.empty() && name != kNoPolicyName) items.push_back(name);
    }
    return items;
}

std::vector<std::string> LoadUserDefinedNames() {
    auto names = OpenSuiteTable("USER_DEFINED_NAMES");
    std::vector<std::string> items;
    // An empty table gives no names. Otherwise Field1 to FieldN are read from the row the table
    // stands on after opening.
    if (names->IsEmpty()) return items;
    for (int n = 1; n <= kUserFields; ++n) items.push_back(names->FieldByName("Field" + std::to_string(n))->AsString());
    return items;
}

std::vector<std::string> LoadUserFieldValues(int fieldNumber) {
    auto fields = OpenSuiteTable("USER_DEFINED_FIELDS");
    const std::string field = "Field" + std::to_string(fieldNumber);
    std::vector<std::string> values;
    std::set<std::string> seen;
    for (fields->First(); !fields->Eof(); fields->Next()) {
        const std::string value = fields->FieldByName(field)->AsString();
        // Keeps the first occurrence of each non-empty value, in table order.
        if (!value.empty() && seen.insert(value).second) values.push_back(value);
    }
    return values;
}

bool AccrualCodeMatches(const std::string& item, const std::string& code) {
    const std::string head = code + " ";
    // Both tests must hold. The item, padded with a blank, must start with the code and a blank,
    // and its first word must equal the code. With code "12", the items "12" and "12 Sales" match,
    // but "123 X" does not.
    return (item + " ").compare(0, head.size(), head) == 0 && FirstWord(item) == code;
}

std::vector<std::string> AccrualMatchingEmployees(const std::string& databaseName, const std::string& tableName,
                                                  const TActiveChoice& choice) {
    auto employees = OpenSuiteTable(tableName, " 0 - EmpNo", databaseName);
    std::unique_ptr<db::TtbTable> policies;
    std::unique_ptr<db::TtbTable> userFields;
    const bool policyCategory = choice.category == kPolicyCategory || choice.category == kNoPolicyCategory;
    // User-field categories are a run of kUserFields numbers starting at kFirstUserFieldCategory.
    const bool userCategory =
        choice.category >= kFirstUserFieldCategory && choice.category < kFirstUserFieldCategory + kUserFields;
    if (policyCategory) policies = OpenSuiteTable("ACCRUAL_EMP_POLICY", " 0 - EmpNo");
    if (userCategory) userFields = OpenSuiteTable("USER_DEFINED_FIELDS", " 0 - Employee Number");
    std::set<std::string> selected;
    // The trimmed set serves only the policy and user-field categories. Code categories test the
    // untrimmed items through AccrualCodeMatches.
    for (const std::string& item : choice.selected) selected.insert(rtl::Trim(item));

    std::vector<std::string> items;
    for (employees->First(); !employees->Eof(); employees->Next()) {
        const std::string empNo = employees->FieldByName("EmpNo")->AsString();
        bool matches = false;
        if (choice.category >= 0 && choice.category < kCodeCategories) {
            const std::string code =
                employees->FieldByName(CodeTableOf(static_cast<TCategory>(choice.category)).employeeField)->AsString();
            matches = std::any_of(choice.selected.begin(), choice.selected.end(),
                                  [&](const std::string& item) { return AccrualCodeMatches(item, code); });
        } else if (choice.category == kPolicyCategory) {
            matches =
                policies->FindKey({empNo}) && selected.contains(policies->FieldByName("POLPolicyName")->AsString());
        } else if (choice.category == kNoPolicyCategory) {
            const bool found = policies->FindKey({empNo});
            const std::string policy = found ? policies->FieldByName("POLPolicyName")->AsString() : std::string();
            // An employee without a policy row counts as having no policy, the same as an empty
            // name or the no-policy name.
            matches = policy.empty() || policy == kNoPolicyName;
        } else if (userCategory) {
            // Category kFirstUserFieldCategory reads Field1, the next category Field2, and so on.
            const std::string field = "Field" + std::to_string(choice.category - kFirstUserFieldCategory + 1);
            matches = userFields->FindKey({empNo}) && selected.contains(userFields->FieldByName(field)->AsString());
        }
        if (matches) items.push_back(MakeItem(empNo, employees->FieldByName("ShtName")->AsString()));
    }
    return items;
}

int ReadEmployeeOption() {
    auto options = OpenSuiteTable("ACCRUAL_OPTIONS", " 1 - OPTName");
    // A missing EMPLOYEE row gives -1, so EmployeeFilterText adds no active/inactive clause.
    return options->FindKey({"EMPLOYEE"}) ? options->FieldByName("OPTValue")->AsInteger() : -1;
}

std::string EmployeeFilterText(const std::vector<std::string>& items, int employeeOption) {
    std::vector<std::string> lines;
    for (const std::string& item : items) {
        // " OR " is a line of its own between clauses, and all lines are joined with CRLF. Items
        // "12 A" and "15 B" with option 1 give the quoted EmpNo clause for 12, then " OR ", then
        // the clause for 15, then the ActInact = 1 line.
        if (!lines.empty()) lines.push_back(" OR ");
        lines.push_back("( EmpNo = " + db::QuoteFilterValue(FirstWord(item)) + ")");
    }
    if (employeeOption == 0) lines.push_back(" AND (ActInact = 0) ");
    if (employeeOption == 1) lines.push_back(" AND (ActInact = 1) ");
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

std::vector<std::string> CvtToFilterStr(const std::string& fieldName, const std::vector<std::string>& items,
                                        const std::vector<bool>& selected, bool wholeItem, bool quote) {
    std::vector<std::string> clauses;
    const bool all = std::all_of(selected.begin(), selected.end(), [](bool s) { return s; });
    // When every flag is set, or there are none, and wholeItem is false, nothing is returned,
    // which means no restriction. The flags must be as many as the items.
    if (all && !wholeItem) return clauses;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!selected[i]) continue;
        const std::size_t blank = items[i].find(' ');
        // The code part keeps its trailing blank: "12 Sales" gives "12 ". Because IsPlainNumber
        // trims, that value still counts as a number and goes in unquoted, blank included.
        const std::string value = wholeItem || blank == std::string::npos ? items[i] : items[i].substr(0, blank + 1);
        const std::string literal = quote || !IsPlainNumber(value) ? db::QuoteFilterValue(value) : value;
        clauses.push_back(std::string(clauses.empty() ? "" : " OR ") + "(" + fieldName + " = " + literal + ")");
    }
    return clauses;
}

}  // namespace selection::accrual
