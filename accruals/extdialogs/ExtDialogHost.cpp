/*
 * Passes the library's component requests to the data module, and its recalculation and unattended
 * queries to the main frame. Logging raises an exception.
 */
#include "accruals/extdialogs/ExtDialogHost.h"

#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "platform/rtl/Exception.h"

namespace accruals {

db::TtbTable& ExtDialogHost::Component(AcrlComponent component) { return ModuleComponent(module_, component); }

void ExtDialogHost::AddLogEntry(char kind, int code, const std::string& text) {
    throw rtl::Exception("The setup dialogs keep no log: " + std::string(1, kind) + " " + std::to_string(code) + " " +
                         text);
}

// The mask is "0.00" for every value.
void ExtDialogHost::GetHoursFormat(std::string& mask, double) { mask = "0.00"; }

void ExtDialogHost::EnableRecalculate(bool value) { frame_.EnableRecalculate(value); }

bool ExtDialogHost::UnattendedRun() const { return frame_.UnattendedRun(); }

}  // namespace accruals
