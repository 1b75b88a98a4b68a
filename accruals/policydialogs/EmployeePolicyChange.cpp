#include "accruals/policydialogs/EmployeePolicyChange.h"

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/BtrTblFn.h"
#include "accruals/policydialogs/AcrlTransaction.h"
#include "accruals/policydialogs/PolicyRows.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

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

}  // namespace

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
    dm.tblAcrlPayCode.Open();
    return dm.tblAcrlPayCode.FindKey({policy, payCode});
}

std::vector<std::string> ReplaceEmployeePolicy(TAccrualDataModule& dm, AcrlLib& lib, const std::string& oldPolicy,
                                               const std::string& newPolicy,
                                               const std::vector<std::string>& deletions) {
    const std::string empNo = CurrentEmpNo(dm);
    std::vector<std::string> missing;
    AcrlTransaction transaction(dm);
    {
        FilterLifted lifted(dm.tblAcrlDet);
        for (const std::string& payCode : deletions) {
            if (dm.tblAcrlDet.FindKey({empNo, payCode}))
                dm.tblAcrlDet.Delete();
            else
                missing.push_back(payCode);
        }
    }
    if (oldPolicy != kNoPolicy && newPolicy == kNoPolicy) {
        FilterLifted lifted(dm.tblAcrlHist);
        lib.DeletePrevCalcAndHistory();
    }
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
