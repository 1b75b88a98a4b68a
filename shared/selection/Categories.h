// The code categories of the selection dialogs, the code table behind each, and the texts of the
// list items: code, two blanks and description.
#pragma once

#include <string>

namespace selection {

// Numbers as ACCESS_FIELDS `Field` counts them (4..13 are the user-defined fields Field1..Field10).
enum TCategory : int { ctCostCenter = 0, ctDepartment = 1, ctJobClass = 2, ctPayClass = 3 };
inline constexpr int kCodeCategories = 4;
inline constexpr int kUserFields = 10;
inline constexpr int kFirstUserFieldCategory = 4;

// The all-values marker of ACCESS_FIELDS: a FieldValue of the single line-feed character.
inline constexpr const char* kAllValuesMarker = "\n";

struct TCodeTable {
    const char* table;          // logical name
    const char* codeField;      // code, also the field of index 0
    const char* descField;      // description
    const char* employeeField;  // the employee's code of this category in EMP_MASTER
    int codeWidth;
};

const TCodeTable& CodeTableOf(TCategory category);

// Item of a code row or an employee: code, two blanks, description (or short name).
std::string MakeItem(const std::string& code, const std::string& description);
// The code of an item: the trimmed item up to its first blank, or the whole trimmed item.
std::string ItemCode(const std::string& item);

}  // namespace selection
