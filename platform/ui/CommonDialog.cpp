/*
 * Runs any common dialog through the modal seam and calls Confirmed only when the answer is mrOk;
 * real dialogs open over the active form.
 */
#include "platform/ui/CommonDialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/ModalSeam.h"

namespace ui {

bool TCommonDialog::Execute() {
    if (RunModal(ClassName(), Title, *this, [this] { return RunDialog(); }) != mrOk) return false;
    Confirmed();
    return true;
}

QWidget* TCommonDialog::DialogParent() { return Application().ActiveForm(); }

}  // namespace ui
