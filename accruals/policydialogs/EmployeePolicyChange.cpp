#include "accruals/policydialogs/EmployeePolicyChange.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibHost.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "accruals/engine/BtrTblFn.h"
#include "accruals/policydialogs/AcrlTransaction.h"
#include "accruals/policydialogs/PolicyRows.h"
#include "platform/db/CommitOutcome.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {
namespace {

// Lifts a component's filter for the life of the object and puts it back afterwards.
class FilterLifted {
public:
    explicit FilterLifted(db::TtbTable& table) : table_(table), text_(table.Filter()), filtered_(table.Filtered()) {
        table_.Open();
        table_.SetFiltered(false);
    }
    ~FilterLifted() {
        try {
            table_.SetFilter(text_);
            table_.SetFiltered(filtered_);
        } catch (...) {
            // The text parsed when it was set; a destructor cannot report.
        }
    }
    FilterLifted(const FilterLifted&) = delete;
    FilterLifted& operator=(const FilterLifted&) = delete;

private:
    db::TtbTable& table_;
    std::string text_;
    bool filtered_;
};

// Keeps the data-aware controls of a component from following it for the life of the object.
class ControlsDisabled {
public:
    explicit ControlsDisabled(db::TtbTable& table) : table_(table) { table_.DisableControls(); }
    ~ControlsDisabled() { table_.EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    db::TtbTable& table_;
};

std::string CurrentEmpNo(TAccrualDataModule& dm) {
    dm.tblEmpMaster.Open();
    return dm.tblEmpMaster.FieldByName("EmpNo")->AsString();
}

// The history row of a balance given up with a change of policy: the balance set by hand to 0 on the day of
// the change, as the question before it said, so that the history ends on what the employee keeps and a walk
// of the pay code under a later policy that has it counts the loss too.
void RecordRemovedBalance(TAccrualDataModule& dm, AcrlLib& lib, const std::string& empNo, const std::string& payCode,
                          const std::string& hours, const std::string& newPolicy) {
    db::TtbTable& history = dm.tblAcrlHist;
    history.Open();
    history.Insert();
    history.FieldByName("EmpNo")->SetAsString(empNo);
    history.FieldByName("HISTDate")->SetAsDateTime(rtl::Date());
    history.FieldByName("HISTPayCode")->SetAsString(payCode);
    history.FieldByName("HISTUser")->SetAsString(kHistUserEdit);
    history.FieldByName("HISTComments")->SetAsString(RemovedBalanceComment(newPolicy));
    history.FieldByName("HISTOldHoursAwarded")->SetAsString(hours);
    history.FieldByName("HISTNewHoursAwarded")->SetAsString(lib.FormatHours(0));
    history.FieldByName("HISTOldHoursUnawarde")->SetAsString("0");
    history.FieldByName("HISTNewHoursUnawarde")->SetAsString("0");
    history.Post();
}

}  // namespace

std::string PolicyAddFailureText(const std::string& empNo, const std::exception* error) {
    std::string text = "There was an unexpected error performing the policy add.";
    if (!error) return text;
    text += "\n" + std::string(error->what());
    if (db::CommitOutcomeUnknown(*error))
        text += "\n" + db::MaybeStoredText("the policy of employee " + rtl::Trim(empNo),
                                           "look at the employee's policy before you assign it again");
    return text;
}

bool AddFirstPolicy(TAccrualDataModule& dm, AcrlLibHost& host, const AddMissingBalancesFn& addMissingBalances,
                    const std::string& policy, const std::function<void(const std::string& box)>& failed) {
    const std::string empNo = CurrentEmpNo(dm);
    // Runs one step; a failure is reported with the error's text where there is one.
    const auto done = [&](const std::function<void()>& step) {
        try {
            step();
            return true;
        } catch (const std::exception& error) {
            failed(PolicyAddFailureText(empNo, &error));
        } catch (...) {
            failed(PolicyAddFailureText(empNo, nullptr));
        }
        return false;
    };
    if (!done([&] { SetEmployeePolicyRow(dm, policy); })) return false;
    host.AddLogEntry('I', 38000, "#" + empNo + " accrual policy set to <" + policy + ">");
    if (addMissingBalances) done(addMissingBalances);
    return true;
}

std::string NotAssignedText(int count) {
    return count == 1 ? "1 employee was not assigned." : std::to_string(count) + " employees were not assigned.";
}

std::string RemovedBalanceComment(const std::string& newPolicy) {
    return "Removed with policy change to " + rtl::Trim(newPolicy) + " *.";
}

std::string StoredEmployeePolicy(TAccrualDataModule& dm) {
    dm.tblEmpPolicy.Open();
    if (dm.tblEmpPolicy.IsEmpty()) return "";
    return dm.tblEmpPolicy.FieldByName("POLPolicyName")->AsString();
}

void SetEmployeePolicyRow(TAccrualDataModule& dm, const std::string& policy) {
    db::TtbTable& row = dm.tblEmpPolicy;
    row.Open();
    const std::string empNo = CurrentEmpNo(dm);
    ControlsDisabled disabled(row);
    if (row.IsEmpty()) {
        row.Insert();
        row.FieldByName("EmpNo")->SetAsString(empNo);
    } else {
        row.Edit();
    }
    row.FieldByName("POLPolicyName")->SetAsString(policy);
    try {
        row.Post();
    } catch (...) {
        if (row.State() != db::TDataSetState::dsBrowse) row.Cancel();
        throw;
    }
}

std::vector<std::string> EmployeeBalancePayCodes(TAccrualDataModule& dm) {
    FilterLifted lifted(dm.tblAcrlDet);
    std::vector<std::string> codes;
    GetFieldValues(dm.tblAcrlDet, codes, "ADETPaycode");
    return codes;
}

bool PolicyHasPayCode(TAccrualDataModule& dm, const std::string& policy, const std::string& payCode) {
    return AcrlPolicyPayCodes(dm.tblAcrlPayCode).Has(policy, payCode);
}

std::vector<std::string> ReplaceEmployeePolicy(TAccrualDataModule& dm, AcrlLib& lib, const std::string& oldPolicy,
                                               const std::string& newPolicy,
                                               const std::vector<std::string>& deletions) {
    const std::string empNo = CurrentEmpNo(dm);
    std::vector<std::string> missing;
    AcrlTransaction transaction(dm);
    const bool toNoPolicy = oldPolicy != kNoPolicy && newPolicy == kNoPolicy;
    {
        FilterLifted lifted(dm.tblAcrlDet);
        FilterLifted liftedHistory(dm.tblAcrlHist);
        for (const std::string& payCode : deletions) {
            if (!dm.tblAcrlDet.FindKey({empNo, payCode})) {
                missing.push_back(payCode);
                continue;
            }
            const std::string hours = dm.tblAcrlDet.FieldByName("ADETHours")->AsString();
            dm.tblAcrlDet.Delete();
            // A change to "NO POLICY" removes the whole history below.
            if (!toNoPolicy) RecordRemovedBalance(dm, lib, empNo, payCode, hours, newPolicy);
        }
    }
    if (toNoPolicy) {
        FilterLifted lifted(dm.tblAcrlHist);
        lib.DeletePrevCalcAndHistory();
    }
    // Another policy moves the employee's start: the data module forgets the last calculation as the row is
    // posted, inside this transaction.
    SetEmployeePolicyRow(dm, newPolicy);
    transaction.Commit();
    return missing;
}

void DeleteEmployeeBalances(TAccrualDataModule& dm) {
    const std::string empNo = CurrentEmpNo(dm);
    FilterLifted lifted(dm.tblAcrlDet);
    ControlsDisabled disabled(dm.tblAcrlDet);
    while (dm.tblAcrlDet.FindKey({empNo})) dm.tblAcrlDet.Delete();
}

void ReassignEmployeePolicy(TAccrualDataModule& dm, const std::string& policy) {
    AcrlTransaction transaction(dm);
    SetEmployeePolicyRow(dm, policy);
    DeleteEmployeeBalances(dm);
    transaction.Commit();
}

}  // namespace accruals
