/*
 * Gives the current employee a zero balance row for each pay code of their policy that has none.
 * The employee comes from the employee master's current row and the policy from the
 * employee-policy table's current row. Each pay code is checked against the policy's pay codes and
 * the employee's balances through private cursors, and a row is appended only where the policy has
 * the code and no balance exists. An employee under NO POLICY is logged and told, and nothing is
 * added. A failed append is cancelled, shown and logged, and the loop goes on with the next code.
 */
#include "accruals/app/AcrlMissingBalances.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/engine/BtrTblFn.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TField.h"
#include "platform/ui/MessageBoxes.h"

namespace accruals {
namespace {

constexpr const char* kNoPolicy = "NO POLICY";

}  // namespace

void AddMissingBalances(TAccrualDataModule& dm, AcrlLibHost& host) {
    // Turned on before the key searches below and not turned back off here.
    db::SetStringPaddedSpaces(true);
    db::TtbTable& employees = dm.tblEmpMaster;
    db::TtbTable& policyRow = dm.tblEmpPolicy;
    if (!policyRow.Active()) policyRow.Open();
    const std::string empNo = employees.FieldByName("EmpNo")->AsString();
    // An empty employee-policy table gives an empty policy name, which is not NO POLICY, so the
    // search goes ahead with that name.
    const std::string policy = policyRow.IsEmpty() ? "" : policyRow.FieldByName("POLPolicyName")->AsString();
    if (policy == kNoPolicy) {
        const std::string text =
            "#" + empNo + " " + employees.FieldByName("ShtName")->AsString() + " does not belong to any policy.";
        host.AddLogEntry('E', 11200, text);
        ui::ShowMessage(text);
        return;
    }
    if (!dm.tblPayCode.Active()) dm.tblPayCode.Open();
    std::vector<std::string> payCodes;
    GetFieldValues(dm.tblPayCode, payCodes, "PayCode");

    // Own cursors, so that the policy page's pay code and the shown balances stay where they are.
    db::TtbTable policyPayCodes;
    policyPayCodes.SetDatabaseName("Time & Attendance");
    policyPayCodes.SetTableName("ACCRUAL_PAYCODES");
    policyPayCodes.SetIndexName(" 0 - POLPolicyName+PAYPaycode");
    policyPayCodes.Open();
    db::TtbTable balances;
    balances.SetDatabaseName("Time & Attendance");
    balances.SetTableName("ACCRUAL_DETAIL");
    balances.SetIndexName(" 1 - EmpNo+ADETPaycode");
    balances.Open();
    for (const std::string& payCode : payCodes) {
        // Skipped when the policy lacks the code or the employee already has the balance, so a
        // second call adds nothing.
        if (!policyPayCodes.FindKey({policy, payCode}) || balances.FindKey({empNo, payCode})) continue;
        try {
            balances.Append();
            balances.FieldByName("EmpNo")->SetAsString(empNo);
            balances.FieldByName("ADETPaycode")->SetAsString(payCode);
            balances.FieldByName("ADETHours")->SetAsFloat(0);
            balances.FieldByName("ADETHoursUnawarded")->SetAsFloat(0);
            balances.Post();
        } catch (const std::exception&) {
            // Cancelled only while still inserting, so the cursor is not left in insert mode for
            // the next append.
            if (balances.State() == db::TDataSetState::dsInsert) balances.Cancel();
            const std::string text = "There was an error posting the record for paycode " + payCode;
            ui::ShowMessage(text);
            host.AddLogEntry('E', 41000, text);
        }
    }
    // The shown balances are refreshed, when open, so the new rows appear.
    if (dm.tblAcrlDet.Active()) dm.tblAcrlDet.Refresh();
}

}  // namespace accruals
