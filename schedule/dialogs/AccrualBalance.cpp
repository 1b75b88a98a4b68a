/*
 * Reads one employee's balance for a pay code by scanning ACCRUAL_DETAIL, and turns decimal hours
 * into whole minutes.
 */
#include "schedule/dialogs/AccrualBalance.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"

namespace schedule {

int BalanceMinutes(double hours) {
    double minutes = hours * 60.0;
    // The nudge points away from zero, so -0.5 hours gives -30.0000001, which truncates to -30.
    minutes += minutes >= 0 ? 1e-7 : -1e-7;
    return static_cast<int>(rtl::Trunc(minutes));
}

bool FindAccrualBalance(const std::string& empNo, const std::string& payCode, int& minutes) {
    db::TtbTable table;
    table.SetDatabaseName(kAccrualAliasName);
    table.SetTableName("ACCRUAL_DETAIL");
    table.SetIndexName(" 0 - EmpNo");
    table.Open();
    bool found = false;
    try {
        // There is no early exit: each later matching row overwrites minutes, so the last one
        // wins.
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.FieldByName("EmpNo")->AsString() != empNo ||
                table.FieldByName("ADETPaycode")->AsString() != payCode)
                continue;
            minutes = BalanceMinutes(rtl::StrToFloat(table.FieldByName("ADETHours")->AsString()));
            found = true;
        }
    } catch (...) {
        table.Close();
        throw;
    }
    table.Close();
    return found;
}

}  // namespace schedule
