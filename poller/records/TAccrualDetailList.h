// Accrual balances (ACCRUAL_DETAIL) in memory, and the benefit balances of an employee built from them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"

namespace poller {

class TEmployee;

class TAccrualDetail {
public:
    void LoadFromTable(db::TtbTable& table);

    std::string EmpNo, ADETPaycode;
    std::string ADETHours;           // an hours balance as a decimal number with "."
    std::string ADETHoursUnawarded;  // as text
    rtl::TDateTime ADETDate = 0;
};

// Whole tenths of a decimal hours text ("12.56" gives 125, "-3.75" gives -37). The text is read with "." as
// the decimal separator whatever the settings say; raises rtl::EConvertError for text that is no number.
int HoursTextToTenths(const std::string& text);

class TAccrualDetailList : public TExtList<TAccrualDetail> {
public:
    // Every row in " 0 - EmpNo" order.
    void Load() override;
    // Empties the selection (without freeing) and adds every row of the employee (trimmed numbers).
    void SelectEmployee(const TEmployee& employee, std::vector<TAccrualDetail*>& selection) const;
    // The employee's five balances: 0, then each of the employee's rows adds its tenths to the balance of
    // its pay code's position among the benefit codes (ignoring letter case). Balances keep 16 bits.
    void AddBalances(TEmployee& employee, const std::vector<std::string>& benefitPayCodes) const;

    // Every row grouped by trimmed EmpNo, each group in list order: one pass over the rows, so that a list of
    // employees needs no walk over every row per employee.
    using TEmployeeRows = std::unordered_map<std::string, std::vector<const TAccrualDetail*>>;
    TEmployeeRows RowsByEmployee() const;
    // AddBalances over the employee's group of rows.
    static void AddBalances(TEmployee& employee, const TEmployeeRows& rows,
                            const std::vector<std::string>& benefitPayCodes);
};

}  // namespace poller
