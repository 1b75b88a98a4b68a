#include "platform/ui/CommonDialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/ModalSeam.h"

namespace ui {

bool TCommonDialog::Execute() {
    return RunModal(ClassName(), Title, *this, [this] { return RunDialog(); }) == mrOk;
}

QWidget* TCommonDialog::DialogParent() { return Application().ActiveForm(); }

}  // namespace ui
