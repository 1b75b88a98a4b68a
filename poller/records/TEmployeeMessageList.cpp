/*
 * Loads every BIO_EMP_MESSAGE row into the list in EMPNO index order.
 */
#include "poller/records/TEmployeeMessageList.h"

#include "platform/rtl/StringUtils.h"
#include "poller/records/ReferenceList.h"

namespace poller {

void TEmployeeMessageList::Load() {
    // The list is emptied first, so reloading does not duplicate messages.
    TExtList<TEmployeeMessage>::Load();
    LoadTableRows<TEmployeeMessage>(*this, "BIO_EMP_MESSAGE", " 0 - EMPNO");
}

TEmployeeMessage* TEmployeeMessageList::FindByEmpNo(const std::string& empNo) const {
    return FindTrimmed(*this, empNo, [](const TEmployeeMessage& m) { return m.EmpNo; });
}

}  // namespace poller
