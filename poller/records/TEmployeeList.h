// The employee lists of the downloads: active employees in EmpNo order (all of them, supervisors only, or
// everyone else), with the hours of the current pay period and the benefit balances they carry.
#pragma once

#include <string>
#include <vector>

#include "poller/records/TEmployee.h"
#include "poller/records/TExtObject.h"

class QLabel;

namespace poller {

class TEmployeeList : public TExtList<TEmployee> {
public:
    // Every EMP_MASTER row that AcceptEmployee takes, in " 0 - EmpNo" order.
    void Load() override;
    // Active employees.
    virtual bool AcceptEmployee(const TEmployee& employee) const { return employee.IsActive(); }
    // The first employee whose trimmed number is the trimmed argument; null when none.
    TEmployee* FindByEmpNo(const std::string& empNo) const;
    // The list lines of every employee, in list order.
    void FillStrings(std::vector<std::string>& strings) const;
    // Hours of the current pay period of each employee's pay class from DLY_HOUR, in hundredths of an
    // hour per hour type ("REG", "OT", "MSC"). The label shows how many employees are still to do; pending
    // window messages are served after each employee with a pay class.
    void LoadHours(QLabel* counterLabel);
    // The first five distinct accrual pay codes into codes, and each employee's balances of them in
    // tenths of an hour. Raises rtl::EConvertError for a balance text that is no number.
    void LoadBenefitBalances(std::vector<std::string>& codes);
};

class TSupervisorList : public TEmployeeList {
public:
    bool AcceptEmployee(const TEmployee& employee) const override {
        return employee.IsActive() && employee.IsSupervisor();
    }
};

class TNonSupervisorList : public TEmployeeList {
public:
    bool AcceptEmployee(const TEmployee& employee) const override {
        return employee.IsActive() && !employee.IsSupervisor();
    }
};

}  // namespace poller
