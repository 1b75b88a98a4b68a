// Departments (DEPARTMENT) in memory, trimmed.
#pragma once

#include <string>

#include "poller/records/TExtObject.h"

namespace poller {

class TDepartment : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;

    std::string DeptNo;       // at most 10 characters
    std::string DeptAbrvate;  // at most 10
    std::string DeptDescrip;  // at most 30
};

class TDepartmentList : public TExtList<TDepartment> {
public:
    // Every department in " 0 - DeptNo" order.
    void Load() override;
};

}  // namespace poller
