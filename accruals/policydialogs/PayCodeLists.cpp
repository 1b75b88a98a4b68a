/*
 * Reads single columns from the data module's table components into string vectors for the
 * pay-code dialogs' lists, and subtracts one list from another. Column walks the component itself,
 * so it follows that component's filter and leaves the component's cursor at the end.
 */
#include "accruals/policydialogs/PayCodeLists.h"

#include <algorithm>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

namespace accruals {
namespace {

std::vector<std::string> Column(db::TtbTable& table, const char* field) {
    // A component that is already open keeps its filter and range.
    if (!table.Active()) table.Open();
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(field)->AsString());
    return values;
}

}  // namespace

std::vector<std::string> NonWorkedPayCodes(TAccrualDataModule& dm) { return Column(dm.tblNonWorkedPayCode, "PayCode"); }

std::vector<std::string> AllPayCodes(TAccrualDataModule& dm) { return Column(dm.tblPayCode, "PayCode"); }

std::vector<std::string> PolicyPayCodes(TAccrualDataModule& dm, const std::string& policy) {
    return AcrlPolicyPayCodes(dm.tblAcrlPayCode).Of(policy);
}

std::vector<std::string> ShownAppliedPayCodes(TAccrualDataModule& dm) {
    return Column(dm.tblAcrlAppl, "APPLAppliedPayCode");
}

// Each entry of `taken` is found by a linear search. Duplicates in `list` are each kept or each
// dropped.
std::vector<std::string> Without(const std::vector<std::string>& list, const std::vector<std::string>& taken) {
    std::vector<std::string> rest;
    for (const std::string& entry : list)
        if (std::find(taken.begin(), taken.end(), entry) == taken.end()) rest.push_back(entry);
    return rest;
}

}  // namespace accruals
