#include "reports/core/ProfileReading.h"

#include "platform/rtl/Exception.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/UserInfo.h"

namespace reports {

std::string RequiredProperty(TDM& dm, int repId, int code, const std::string& error) {
    std::string value;
    if (!ReadProperty(dm, repId, code, value) || value.empty()) throw rtl::Exception(error);
    return value;
}

std::array<std::string, 4> ReadSortOptions(TDM& dm, int repId, int n) {
    static const char* const kErrors[4] = {
        "Wrong ordering info for sorting field ", "Wrong page break info for sorting field ",
        "Wrong totalling info for sorting field ", "Wrong header info for sorting field "};
    std::array<std::string, 4> options;
    for (int part = 1; part <= 4; ++part)
        options[part - 1] =
            RequiredProperty(dm, repId, prop::SortFieldOption(n, part), kErrors[part - 1] + std::to_string(n) + " !");
    return options;
}

void ReadCategoryLists(TDM& dm, int repId, const TUserInfo& owner, const TCategoryLists& lists) {
    struct Category {
        int code;
        std::vector<std::string>* list;
        db::TtbTable* table;
        const char* field;
        bool (TUserInfo::*allowed)(const std::string&) const;
    };
    const Category categories[] = {
        {prop::kCostCenters, lists.costCenters, &dm.tbTableCST_CENTER, "CostCenter", &TUserInfo::IsCostCenterAllowed},
        {prop::kDepartments, lists.departments, &dm.tbTableDEPARTMENT, "DeptNo", &TUserInfo::IsDepartmentAllowed},
        {prop::kJobClasses, lists.jobClasses, &dm.tbTableJOB_CLASS, "JobClass", &TUserInfo::IsJobClassAllowed},
        {prop::kPayClasses, lists.payClasses, &dm.tbTablePAY_CLASS, "PayClass", &TUserInfo::IsPayClassAllowed}};
    for (const Category& c : categories) {
        ReadPropertyList(dm, repId, c.code, *c.list);
        std::erase_if(*c.list, [&](const std::string& code) {
            return !LocateByField(*c.table, code, c.field) || !(owner.*c.allowed)(code);
        });
    }
    ReadPropertyList(dm, repId, prop::kEmployeesAdded, *lists.added);
    std::erase_if(*lists.added, [&](const std::string& empNo) { return !owner.IsEmployeeAllowed(empNo); });
    db::TtbTable& master = dm.tbTableEMP_MASTER;
    if (master.IndexName() != " 0 - EmpNo") master.SetIndexName(" 0 - EmpNo");
    ReadPropertyList(dm, repId, prop::kEmployeesRemoved, *lists.removed);
    std::erase_if(*lists.removed, [&](const std::string& empNo) { return !LocateByField(master, empNo, "EmpNo"); });
}

}  // namespace reports
