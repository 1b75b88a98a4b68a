// What the accrual library needs from the program around it: the data module's table components by their
// names, the accrual log, the hours format of the options, the main window's recalculation commands and
// whether the run is unattended. The data module and the main window implement it; tests give a small one.
#pragma once

#include <string>

namespace db {
class TtbTable;
}

namespace accruals {

// The data module's table components the library works on (names as the data module has them).
enum class AcrlComponent {
    tblAcrlPol,           // ACCRUAL_POLICY " 0 - POLPolicyName"
    tblAcrlAppl,          // ACCRUAL_APPLIED_PAY
    tblAcrlHoursReq,      // ACCRUAL_HOURS_REQ
    tblAllEmpMaster,      // EMP_MASTER " 0 - EmpNo"
    tblAcrlHist,          // ACCRUAL_HISTORY " 2 - EmpNo+HISTDate+HISTPayCode", linked to the employee
    tblAcrlRules,         // ACCRUAL_POLICY_RULES " 0 - POLPolicyName+POLPaycode+RULECalcInterval"
    tblEmpPolicy,         // ACCRUAL_EMP_POLICY, linked to the employee
    tblEmpPolicyAll,      // ACCRUAL_EMP_POLICY, unlinked
    tblDailyHours,        // DLY_HOUR, linked to the employee
    tblAcrlPayCode,       // ACCRUAL_PAYCODES " 0 - POLPolicyName+PAYPaycode"
    tblAcrlPrev,          // ACCRUAL_PREVIOUS, linked to the employee
    tbAcrlOptions,        // ACCRUAL_OPTIONS " 1 - OPTName"
    tblMyAcrlDet,         // ACCRUAL_DETAIL " 1 - EmpNo+ADETPaycode", unlinked
    tblHoursToAward,      // ACCRUAL_AWARD_HOURS " 3 - AWDPolicy+AWDPaycode"
    tblRuleRepeat,        // ACCRUAL_RULE_REP " 0 - POLPolicyName+POLPaycode+RULEInterval"
    tbIinactiveEmpl,      // ACCRUAL_INACTIVE_EMP " 1 - INAVStartDate"
    tblNewFeatures,       // ACCRUAL_NEW_FEATURES " 0 - POLPolicyName+POLPaycode+NEWTypeOfEntry"
    tblAccessFields,      // ACCESS_FIELDS " 0 - UserID+Field+FieldValue"
    tblUsrDefinedFields,  // USER_DEFINED_FIELDS
    tblEmpMaster,         // the working set: ACCRUAL_EMP (or EMP_MASTER) " 0 - EmpNo"; master of the linked ones
    tblNoIntervalHrs,     // ACCRUAL_NO_INTERVAL " 0 - EmpNo"
    tbDailyAdd,           // DLY_ADD " 0 - EmpNo+CalcDate+ShiftMode+SerialNo"
    tblNonWorkedPayCode,  // PAY_CODE filtered "PayType = 1"
};

class AcrlLibHost {
public:
    virtual ~AcrlLibHost() = default;

    virtual db::TtbTable& Component(AcrlComponent component) = 0;
    // TfrmAcrlLogs.AddEntry: one entry of the daily accrual log.
    virtual void AddLogEntry(char kind, int code, const std::string& text) = 0;
    // TfrmAcrualOptions.GetHoursFormat: the mask with which `value` is written as text.
    virtual void GetHoursFormat(std::string& mask, double value) = 0;
    // The main window's "&Recalculate" button and "&Update Accruals To Today" command.
    virtual void EnableRecalculate(bool value) = 0;
    // The run was started with "RECALC" (nobody answers, nobody logged in meaningfully).
    virtual bool UnattendedRun() const = 0;
};

}  // namespace accruals
