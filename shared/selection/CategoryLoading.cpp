/*
 * Fills category lists with code items, either from a whole code table or from a user's access
 * rows, where each granted code is looked up in the code table through AddCodeItem. Access rows
 * are walked within a key range on the scrambled user id (and the category). A row whose code the
 * code table lacks is skipped rather than added with a blank description.
 */
#include "shared/selection/CategoryLoading.h"

#include "platform/rtl/StringUtils.h"
#include "shared/selection/SuiteTable.h"

namespace selection {
namespace {

// Adds the code row of `code` to items; a code the table lacks (or that does not fit its code field,
// so that it cannot be one of its codes) adds nothing.
void AddCodeItem(db::TtbTable& codes, const TCodeTable& def, const std::string& code, std::vector<std::string>& items) {
    const std::string trimmed = rtl::Trim(code);
    // The width check rejects a value longer than the code field, such as a 4-character value
    // against PAY_CLASS's width 3, before FindKey, since no stored code can be that long.
    if (trimmed.empty() || static_cast<int>(trimmed.size()) > def.codeWidth) return;
    if (!codes.FindKey({trimmed})) return;
    items.push_back(
        MakeItem(codes.FieldByName(def.codeField)->AsString(), codes.FieldByName(def.descField)->AsString()));
}

}  // namespace

std::vector<std::string> LoadCodeTableItems(TCategory category) {
    const TCodeTable& def = CodeTableOf(category);
    auto codes = OpenSuiteTable(def.table);
    std::vector<std::string> items;
    for (codes->First(); !codes->Eof(); codes->Next())
        items.push_back(
            MakeItem(codes->FieldByName(def.codeField)->AsString(), codes->FieldByName(def.descField)->AsString()));
    return items;
}

std::vector<std::string> LoadUserCategoryItems(const std::string& scrambledUserId, TCategory category) {
    auto access = OpenSuiteTable("ACCESS_FIELDS", " 0 - UserID+Field+FieldValue");
    // The all-values marker row returns the whole code table, so any other rows of the same user
    // and category are ignored.
    if (access->FindKey({scrambledUserId, static_cast<int>(category), kAllValuesMarker}))
        return LoadCodeTableItems(category);

    const TCodeTable& def = CodeTableOf(category);
    auto codes = OpenSuiteTable(def.table, " 0 - " + std::string(def.codeField));
    std::vector<std::string> items;
    // A range on the first two key fields limits the walk to this user's rows of this category, in
    // FieldValue key order.
    access->SetRange({scrambledUserId, static_cast<int>(category)}, {scrambledUserId, static_cast<int>(category)});
    for (access->First(); !access->Eof(); access->Next())
        AddCodeItem(*codes, def, access->FieldByName("FieldValue")->AsString(), items);
    return items;
}

std::vector<std::string> LoadAccessDeptItems(const std::string& scrambledUserId) {
    const TCodeTable& def = CodeTableOf(ctDepartment);
    auto codes = OpenSuiteTable(def.table, " 0 - DeptNo");
    auto access = OpenSuiteTable("ACCESS_DEPT", " 0 - UserID");
    std::vector<std::string> items;
    access->SetRange({scrambledUserId}, {scrambledUserId});
    for (access->First(); !access->Eof(); access->Next())
        AddCodeItem(*codes, def, access->FieldByName("Dept")->AsString(), items);
    return items;
}

}  // namespace selection
