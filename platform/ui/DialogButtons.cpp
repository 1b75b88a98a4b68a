/*
 * Builds a dialog's closing button pair on a form from a spec, binding modal results only where
 * the spec names one, and lays the pair out right-aligned on request.
 */
#include "platform/ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/Form.h"

namespace ui {

TDialogButtons CreateDialogButtons(TForm& form, const TDialogButtonsSpec& spec) {
    TDialogButtons buttons;
    buttons.ok = new QPushButton(spec.okCaption, &form);
    buttons.cancel = new QPushButton(spec.cancelCaption, &form);
    if (spec.okName) buttons.ok->setObjectName(spec.okName);
    if (spec.cancelName) buttons.cancel->setObjectName(spec.cancelName);
    if (spec.okDefault) buttons.ok->setDefault(true);
    // okResult defaults to mrNone, so OK sets no modal result unless the spec asks for one,
    // leaving the click to the form's own handlers.
    if (spec.okResult != mrNone) form.BindModalResult(buttons.ok, spec.okResult);
    if (spec.cancelResult != mrNone) form.BindModalResult(buttons.cancel, spec.cancelResult);
    // Escape still reaches the second button when cancelResult is mrNone and no result was bound
    // to it.
    form.SetCancelButton(buttons.cancel);
    return buttons;
}

QHBoxLayout* TDialogButtons::Row() const {
    auto* row = new QHBoxLayout;
    // The stretch pushes both buttons to the right end of the row.
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace ui
