/*
 * Loads the DEPARTMENT table into a list of departments, one per row, in department-number order.
 */
#include "poller/records/TDepartmentList.h"

#include "platform/rtl/StringUtils.h"
#include "poller/records/ReferenceList.h"

namespace poller {

bool TDepartment::Load(db::TtbTable& t) {
    const auto trimmed = [&](const char* name, size_t width) {
        // Trimming comes before the cut, so leading blanks do not use up the width; a shorter text
        // stays whole.
        return rtl::Trim(t.FieldByName(name)->AsString()).substr(0, width);
    };
    DeptNo = trimmed("DeptNo", 10);
    DeptAbrvate = trimmed("DeptAbrvate", 10);
    DeptDescrip = trimmed("DeptDescrip", 30);
    return true;
}

void TDepartmentList::Load() {
    TExtList<TDepartment>::Load();
    LoadTableRows<TDepartment>(*this, "DEPARTMENT", " 0 - DeptNo");
}

}  // namespace poller
