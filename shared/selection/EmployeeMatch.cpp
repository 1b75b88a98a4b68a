/*
 * Tests employee rows against the chosen codes and walks EMP_MASTER, calling a visitor for each
 * match. TCategoryCodes holds one set of trimmed codes per category, and an employee matches only
 * when each of its four codes is in the set of its category, so an empty set in any category
 * matches nobody. The walk reads each row into a single reused TEmployeeRow, so the visitor must
 * copy whatever it keeps.
 */
#include "shared/selection/EmployeeMatch.h"

#include <memory>

#include "platform/rtl/StringUtils.h"
#include "shared/selection/SuiteTable.h"
#include "shared/selection/UserFieldRestrictions.h"

namespace selection {

void TCategoryCodes::SetFromLines(TCategory category, const std::vector<std::string>& lines) {
    // at() throws std::out_of_range for a category outside 0..3.
    std::set<std::string>& set = Codes.at(category);
    set.clear();
    for (const std::string& line : lines) set.insert(rtl::Trim(line));
}

void TCategoryCodes::SetFromItems(TCategory category, const std::vector<std::string>& items) {
    std::set<std::string>& set = Codes.at(category);
    set.clear();
    for (const std::string& item : items) set.insert(ItemCode(item));
}

bool TCategoryCodes::Matches(const TEmployeeRow& row) const {
    for (int category = 0; category < kCodeCategories; ++category)
        if (!Codes[category].contains(row.Codes[category])) return false;
    return true;
}

std::string EmployeeItem(const TEmployeeRow& row) { return MakeItem(row.EmpNo, row.ShtName); }

void ForEachMatchingEmployee(const TCategoryCodes& codes, const TUserFieldRestrictions* restrictions,
                             const std::function<void(const TEmployeeRow&)>& visit) {
    auto employees = OpenSuiteTable("EMP_MASTER");
    std::unique_ptr<TUserFieldReader> userFields;
    // The reader is created only when restrictions are given, so a walk without restrictions reads
    // no user-defined values.
    if (restrictions) userFields = std::make_unique<TUserFieldReader>();

    db::TField* empNo = employees->FieldByName("EmpNo");
    db::TField* shtName = employees->FieldByName("ShtName");
    db::TField* actInact = employees->FieldByName("ActInact");
    // Field pointers are looked up by name once, before the loop, instead of again for every row.
    std::array<db::TField*, kCodeCategories> codeFields{};
    for (int category = 0; category < kCodeCategories; ++category)
        codeFields[category] = employees->FieldByName(CodeTableOf(static_cast<TCategory>(category)).employeeField);

    TEmployeeRow row;
    for (employees->First(); !employees->Eof(); employees->Next()) {
        row.EmpNo = rtl::Trim(empNo->AsString());
        row.ShtName = rtl::Trim(shtName->AsString());
        row.ActInact = actInact->AsInteger();
        for (int category = 0; category < kCodeCategories; ++category)
            row.Codes[category] = rtl::Trim(codeFields[category]->AsString());
        // Any ActInact other than 0 is skipped before the code test runs, so inactive employees
        // never reach the restriction check.
        if (row.ActInact != 0 || !codes.Matches(row)) continue;
        if (userFields) {
            TUserFieldValues values;
            // An employee without a row has ten empty values, which pass any restriction.
            if (userFields->Read(row.EmpNo, values) && !restrictions->Passes(values)) continue;
        }
        visit(row);
    }
}

}  // namespace selection
