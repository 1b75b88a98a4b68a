// Every employee message (BIO_EMP_MESSAGE) in EMPNO order.
#pragma once

#include <string>

#include "poller/records/TEmployeeMessage.h"
#include "poller/records/TExtObject.h"

namespace poller {

class TEmployeeMessageList : public TExtList<TEmployeeMessage> {
public:
    void Load() override;
    // The first message whose trimmed number is the trimmed argument; null when none.
    TEmployeeMessage* FindByEmpNo(const std::string& empNo) const;
};

}  // namespace poller
