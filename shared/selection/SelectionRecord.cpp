/*
 * Turns the range dialog's choices into a stored TRangeSelection and later evaluates a stored one
 * again against EMP_MASTER. Both directions use ForEachMatchingEmployee with the user's
 * restrictions, so a stored record selects only employees who, today, still match its codes, are
 * active and pass the restrictions. Codes are stored one per line as item codes.
 */
#include "shared/selection/SelectionRecord.h"

#include <set>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "shared/selection/EmployeeMatch.h"
#include "shared/selection/UserFieldRestrictions.h"

namespace selection {
namespace {

std::string CodesText(const std::vector<std::string>& items) {
    std::vector<std::string> codes;
    for (const std::string& item : items) codes.push_back(ItemCode(item));
    return LinesText(codes);
}

int CountOf(const std::string& text) {
    const std::string trimmed = rtl::Trim(text);
    // A blank field counts as 0 instead of being handed to rtl::StrToInt.
    return trimmed.empty() ? 0 : rtl::StrToInt(trimmed);
}

std::set<std::string> TrimmedLines(const std::string& text) {
    std::set<std::string> set;
    for (const std::string& line : TextLines(text)) set.insert(rtl::Trim(line));
    return set;
}

}  // namespace

TRangeSelection BuildSelectionRecord(const TRangeChoices& choices, const TUserFieldRestrictions& restrictions,
                                     const std::string& owner, const std::string& name) {
    TRangeSelection selection;
    selection.Owner = owner;
    selection.ProfileName = name;

    TCategoryCodes codes;
    for (int category = 0; category < kCodeCategories; ++category)
        codes.SetFromItems(static_cast<TCategory>(category), choices.SelectedItems[category]);
    std::set<std::string> chosen;
    for (const std::string& item : choices.SelectedEmployeeItems) chosen.insert(ItemCode(item));
    // An employee list that was never filled keeps every matching employee; a filled one splits
    // the matches into chosen and excluded employees.
    const bool listFilled = !choices.EmployeeItems.empty();

    std::vector<std::string> employees;
    std::vector<std::string> excluded;
    ForEachMatchingEmployee(codes, &restrictions, [&](const TEmployeeRow& row) {
        (listFilled && !chosen.contains(row.EmpNo) ? excluded : employees).push_back(row.EmpNo);
    });
    selection.Employees = LinesText(employees);
    selection.ExcludedEmployees = LinesText(excluded);

    selection.CostCenters = CodesText(choices.SelectedItems[ctCostCenter]);
    selection.Departments = CodesText(choices.SelectedItems[ctDepartment]);
    selection.JobClasses = CodesText(choices.SelectedItems[ctJobClass]);
    selection.PayClasses = CodesText(choices.SelectedItems[ctPayClass]);

    selection.RangeKind = choices.RangeKind;
    // Only the code of the pay class item is kept, and an empty item stays empty.
    selection.RangePayClass = choices.PayClassItem.empty() ? "" : ItemCode(choices.PayClassItem);
    selection.Forward = choices.Forward;
    selection.Backward = choices.Backward;
    selection.Until = choices.Until;
    selection.CountUnit = choices.CountUnit;
    // Count is set only for kinds 2, 7 and 8; every other kind keeps 0.
    if (choices.RangeKind == rkNextPayPeriods || choices.RangeKind == rkNextWeeks)
        selection.Count = CountOf(choices.NextText);
    else if (choices.RangeKind == rkDateRange)
        selection.Count = CountOf(choices.DistanceText);
    selection.StartDate = choices.StartDate;
    selection.EndDate = choices.EndDate;
    return selection;
}

std::vector<std::string> CollectProfileEmployees(const TRangeSelection& selection,
                                                 const TUserFieldRestrictions& restrictions) {
    TCategoryCodes codes;
    codes.SetFromLines(ctCostCenter, TextLines(selection.CostCenters));
    codes.SetFromLines(ctDepartment, TextLines(selection.Departments));
    codes.SetFromLines(ctJobClass, TextLines(selection.JobClasses));
    codes.SetFromLines(ctPayClass, TextLines(selection.PayClasses));
    const std::set<std::string> listed = TrimmedLines(selection.Employees);
    const std::set<std::string> excluded = TrimmedLines(selection.ExcludedEmployees);

    std::vector<std::string> result;
    ForEachMatchingEmployee(codes, &restrictions, [&](const TEmployeeRow& row) {
        // A number must be in Employees, so employees who only match now are not added.
        if (!excluded.contains(row.EmpNo) && listed.contains(row.EmpNo)) result.push_back(row.EmpNo);
    });
    return result;
}

}  // namespace selection
