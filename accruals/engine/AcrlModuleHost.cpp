/*
 * Connects the accrual library's host interface to the running program. Table requests are mapped
 * one by one from the AcrlComponent value to the data module member of the same name. Log entries
 * go to the log writer, the hours format to the options, and recalculation and the unattended flag
 * to the frame. Every call forwards directly; the host keeps no state of its own beyond the four
 * references.
 */
#include "accruals/engine/AcrlModuleHost.h"

#include <string>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "accruals/engine/AcrlOptions.h"
#include "platform/rtl/Exception.h"

namespace accruals {

// Returns a reference to the module's own table object, so filters and cursor moves made through
// it are seen by every other user of the module.
db::TtbTable& ModuleComponent(TAccrualDataModule& m, AcrlComponent component) {
    switch (component) {
        case AcrlComponent::tblAcrlPol:
            return m.tblAcrlPol;
        case AcrlComponent::tblAcrlAppl:
            return m.tblAcrlAppl;
        case AcrlComponent::tblAcrlHoursReq:
            return m.tblAcrlHoursReq;
        case AcrlComponent::tblAllEmpMaster:
            return m.tblAllEmpMaster;
        case AcrlComponent::tblAcrlHist:
            return m.tblAcrlHist;
        case AcrlComponent::tblAcrlRules:
            return m.tblAcrlRules;
        case AcrlComponent::tblEmpPolicy:
            return m.tblEmpPolicy;
        case AcrlComponent::tblEmpPolicyAll:
            return m.tblEmpPolicyAll;
        case AcrlComponent::tblDailyHours:
            return m.tblDailyHours;
        case AcrlComponent::tblAcrlPayCode:
            return m.tblAcrlPayCode;
        case AcrlComponent::tblAcrlPrev:
            return m.tblAcrlPrev;
        case AcrlComponent::tbAcrlOptions:
            return m.tbAcrlOptions;
        case AcrlComponent::tblMyAcrlDet:
            return m.tblMyAcrlDet;
        case AcrlComponent::tblHoursToAward:
            return m.tblHoursToAward;
        case AcrlComponent::tblRuleRepeat:
            return m.tblRuleRepeat;
        case AcrlComponent::tbIinactiveEmpl:
            return m.tbIinactiveEmpl;
        case AcrlComponent::tblNewFeatures:
            return m.tblNewFeatures;
        case AcrlComponent::tblAccessFields:
            return m.tblAccessFields;
        case AcrlComponent::tblUsrDefinedFields:
            return m.tblUsrDefinedFields;
        case AcrlComponent::tblEmpMaster:
            return m.tblEmpMaster;
        case AcrlComponent::tblNoIntervalHrs:
            return m.tblNoIntervalHrs;
        case AcrlComponent::tbDailyAdd:
            return m.tbDailyAdd;
        case AcrlComponent::tblNonWorkedPayCode:
            return m.tblNonWorkedPayCode;
    }
    // Every component is named above; a value outside the enumeration reaches no table at all.
    throw rtl::Exception("No accrual data module component " + std::to_string(static_cast<int>(component)));
}

// Forwards to AcrlLogWriter::AddEntry, which never raises, so logging through the host cannot
// interrupt a library routine.
void AcrlModuleHost::AddLogEntry(char kind, int code, const std::string& text) { log_.AddEntry(kind, code, text); }

void AcrlModuleHost::GetHoursFormat(std::string& mask, double value) { options_.GetHoursFormat(mask, value); }

// CheckPolicySetup calls this with false when a required table is empty.
void AcrlModuleHost::EnableRecalculate(bool value) { frame_.EnableRecalculate(value); }

bool AcrlModuleHost::UnattendedRun() const { return frame_.UnattendedRun(); }

}  // namespace accruals
