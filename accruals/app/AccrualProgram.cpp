#include "accruals/app/AccrualProgram.h"

#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlModuleHost.h"

namespace accruals {

AccrualProgram::AccrualProgram() : options(dm.tbAcrlOptions, &dm.tblEmpMaster) {
    // The log folder is known once the registry has been read (TfrmAccruals::CheckRegistry).
    logs_ = ui::Create<TfrmAcrlLogs>(std::string(), &dm.tbAcrlOptions);
    dm.SetLog(&logs_->Writer());
}

AccrualProgram::~AccrualProgram() {
    run_.reset();
    lib_.reset();
    host_.reset();
    dm.SetLog(nullptr);
}

void AccrualProgram::AttachFrame(AccrualFrame& frame) {
    host_ = std::make_unique<AcrlModuleHost>(dm, frame, logs_->Writer(), options);
    lib_ = std::make_unique<AcrlLib>(*host_);
    run_ = std::make_unique<AcrlCalcRun>(dm, *host_, *lib_, frame);
}

}  // namespace accruals
