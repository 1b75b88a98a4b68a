// The rules of the accrual manager's selection dialogs apart from the widgets: the category lists from every
// user's ACCESS_FIELDS rows, the policies and user-defined values, the employee test of the one active
// category over the working table, and the filter texts that the dialogs leave on the working table.
#pragma once

#include <string>
#include <vector>

#include "shared/selection/Categories.h"

namespace selection::accrual {

// Active categories as TFRange.GetCategory answers them.
inline constexpr int kPolicyCategory = 4;
inline constexpr int kFirstUserFieldCategory = 5;  // 5..14: Field1..Field10
inline constexpr int kNoPolicyCategory = 41;
inline constexpr const char* kNoPolicyName = "NO POLICY";
// The most employees a filter names.
inline constexpr int kMaxFilterEmployees = 256;

// Items of a code category from every ACCESS_FIELDS row of that category, whatever its user, in key order:
// an all-values marker row puts the whole code table in its place (code, two blanks, description); any other
// row adds its value, one blank and the description of that code (empty when the code table lacks it).
std::vector<std::string> LoadAccessFieldItems(TCategory category);
// Every POLPolicyName of ACCRUAL_POLICY (database HorAccruals) but empty names and "NO POLICY".
std::vector<std::string> LoadPolicyItems();
// The ten display names Field1..Field10 of the first row of USER_DEFINED_NAMES (empty when it has none).
std::vector<std::string> LoadUserDefinedNames();
// Every distinct non-empty value of FieldN (1..10) in USER_DEFINED_FIELDS, in table order.
std::vector<std::string> LoadUserFieldValues(int fieldNumber);

// Code match of the accrual dialogs: the item plus a blank begins with the code plus a blank, and the item's
// first blank-delimited word equals the code.
bool AccrualCodeMatches(const std::string& item, const std::string& code);

// The choice the employee list is built from.
struct TActiveChoice {
    int category = ctCostCenter;        // 0..3, kPolicyCategory, 5..14 or kNoPolicyCategory
    std::vector<std::string> selected;  // selected items of the active list
};

// Employee items ("EmpNo  ShtName") of the working table (logical name and database of the data module's
// component, walked in its own cursor) that match the active category.
std::vector<std::string> AccrualMatchingEmployees(const std::string& databaseName, const std::string& tableName,
                                                  const TActiveChoice& choice);

// ACCRUAL_OPTIONS "EMPLOYEE" (0 active only, 1 inactive only); -1 when the row is missing.
int ReadEmployeeOption();

// One line per employee "( EmpNo = '<number>')" with " OR " lines between, then " AND (ActInact = 0) " or
// " AND (ActInact = 1) " by the option; lines joined by CR LF. The number is the item before its first blank.
std::string EmployeeFilterText(const std::vector<std::string>& items, int employeeOption);

// TFEmployee.CvtToFilterStr over a list's items and their selection: empty when every item is selected and
// wholeItem is false; otherwise "(" + fieldName + " = " + value + ")" per selected item, the clauses after the
// first beginning with " OR ". The value is the item up to and including its first blank (the whole item
// when wholeItem or it holds no blank), quoted when quote is set; an unquoted value that is not a plain
// number is quoted as well, so that a stored text never changes what the filter does.
std::vector<std::string> CvtToFilterStr(const std::string& fieldName, const std::vector<std::string>& items,
                                        const std::vector<bool>& selected, bool wholeItem, bool quote);

}  // namespace selection::accrual
