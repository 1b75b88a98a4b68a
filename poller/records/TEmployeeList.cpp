/*
 * Builds the list of employees from EMP_MASTER, keeping only those the virtual AcceptEmployee
 * takes, so each subclass narrows the list without its own loading code. Load must run first:
 * LoadHours and LoadBenefitBalances only fill in employees already in the list. LoadHours depends
 * on DLY_HOUR being indexed by EmpNo and then CalcDate. It seeks to each employee's period start
 * and reads rows until the employee number changes.
 */
#include "poller/records/TEmployeeList.h"

#include <QLabel>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "poller/records/ReferenceList.h"
#include "poller/records/TAccrualDetailList.h"
#include "poller/records/TAccrualPaycodesList.h"
#include "poller/records/TPayClassList.h"
#include "poller/records/TPayCodeList.h"

namespace poller {

void TEmployeeList::Load() {
    // The base Load empties the list, so loading again does not duplicate employees.
    TExtList<TEmployee>::Load();
    db::TtbTable table;
    table.SetDatabaseName(kDatabaseAlias);
    table.SetTableName("EMP_MASTER");
    table.Open();
    // If the table does not open, the list stays empty.
    if (!table.Active()) return;
    table.SetIndexName(" 0 - EmpNo");
    // The filter is switched off and the data refreshed so that the walk covers every row in EmpNo
    // order.
    table.SetFilter("");
    table.SetFiltered(false);
    table.Refresh();
    for (table.First(); !table.Eof(); table.Next()) {
        auto employee = std::make_unique<TEmployee>();
        employee->Load(table);
        // A rejected employee is freed at the end of the iteration.
        if (AcceptEmployee(*employee)) Add(std::move(employee));
    }
}

TEmployee* TEmployeeList::FindByEmpNo(const std::string& empNo) const {
    return FindTrimmed(*this, empNo, [](const TEmployee& e) { return e.EmpNo(); });
}

void TEmployeeList::FillStrings(std::vector<std::string>& strings) const {
    strings.clear();
    for (const auto& employee : items_) strings.push_back(employee->ListLine());
}

void TEmployeeList::LoadHours(QLabel* counterLabel) {
    db::TtbTable hours;
    hours.SetDatabaseName(kDatabaseAlias);
    hours.SetTableName("DLY_HOUR");
    hours.SetIndexName("10 - EmpNo+CalcDate+PayCode+CostCenter+Department+JobClass");
    hours.Open();
    TPayClassList payClasses;
    payClasses.Load();
    TPayCodeList payCodes;
    payCodes.Load();
    // The field pointers are fetched once and read again at each row as the cursor moves.
    db::TField* empNoField = hours.FieldByName("EmpNo");
    db::TField* dateField = hours.FieldByName("CalcDate");
    db::TField* payCodeField = hours.FieldByName("PayCode");
    db::TField* minutesField = hours.FieldByName("ZoneHour");

    for (int i = 0; i < Count(); ++i) {
        TEmployee& employee = *Items(i);
        // The count runs down. With 40 employees it shows 40 for the first employee and 1 for the
        // last.
        if (counterLabel) counterLabel->setText(QString::number(Count() - i));
        // The totals are reset before the checks, so skipped employees end with zero hours rather
        // than old values.
        employee.RegHours = employee.OTHours = employee.MscHours = 0;
        if (!AcceptEmployee(employee)) continue;
        const TPayClass* payClass = payClasses.Find(employee.PayClass());
        if (!payClass) continue;
        rtl::TDateTime start = 0, end = 0;
        payClass->PayPeriodDates(0, start, end);
        const std::string empNo = rtl::Trim(employee.EmpNo());
        // Seeks to the first key at or after this employee's number and period start, with the
        // other key parts left blank.
        hours.FindNearest({empNo, start, "", "", "", ""});
        // The walk goes on to the employee's last row; rows outside the period are passed over.
        for (; !hours.Eof(); hours.Next()) {
            // The index is ordered by EmpNo first, so the first row with another number ends this
            // employee's rows.
            if (rtl::Trim(empNoField->AsString()) != empNo) break;
            const rtl::TDateTime day = dateField->AsDateTime();
            if (day < start || day > end) continue;
            const TPayCode* payCode = payCodes.Find(payCodeField->AsString());
            // A row whose pay code is unknown adds nothing.
            if (!payCode) continue;
            // Hundredths of an hour, truncated row by row; the sums keep their low 16 bits.
            const auto amount = static_cast<uint16_t>(minutesField->AsInteger() * 100 / 60);
            // A type other than REG, OT or MSC adds to no total.
            const std::string type = payCode->HourTypeText();
            if (type == "REG")
                employee.RegHours = static_cast<uint16_t>(employee.RegHours + amount);
            else if (type == "OT")
                employee.OTHours = static_cast<uint16_t>(employee.OTHours + amount);
            else if (type == "MSC")
                employee.MscHours = static_cast<uint16_t>(employee.MscHours + amount);
        }
        ui::Application().ProcessMessages();
    }
}

void TEmployeeList::LoadBenefitBalances(std::vector<std::string>& codes) {
    TAccrualPaycodesList payCodes;
    payCodes.Load();
    // codes comes back holding the pay codes whose balances are added below.
    payCodes.BenefitPayCodes(codes);
    TAccrualDetailList details;
    details.Load();
    // The details are grouped by employee once, so no employee's lookup has to rescan them.
    const TAccrualDetailList::TEmployeeRows rows = details.RowsByEmployee();
    for (const auto& employee : items_) TAccrualDetailList::AddBalances(*employee, rows, codes);
}

}  // namespace poller
