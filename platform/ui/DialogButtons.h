// The closing pair at the foot of a dialog ("OK"/"Cancel", "Save"/"Cancel", ...): two push buttons made on
// the form, right-aligned in a row of their own, the second one clicked by Escape.
#pragma once

#include <QHBoxLayout>
#include <QString>

#include "platform/ui/ModalResult.h"

class QPushButton;

namespace ui {

class TForm;

struct TDialogButtonsSpec {
    QString okCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("Cancel");
    // Object names, for forms whose tests or callers find the buttons by name; none when null.
    const char* okName = nullptr;
    const char* cancelName = nullptr;
    // The first button is the dialog's default (Enter) button.
    bool okDefault = true;
    // The modal result a click sets (bound before the form connects its own handlers); mrNone binds none.
    TModalResult okResult = mrNone;
    TModalResult cancelResult = mrCancel;
};

struct TDialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // A new row of a stretch and the two buttons, for the form's own layout, which takes it over. A form
    // that stacks the buttons otherwise lays them out itself.
    QHBoxLayout* Row() const;
};

// Makes the buttons as children of the form (they join its tab order where the call stands in the form's
// constructor) and makes the second the form's cancel button.
TDialogButtons CreateDialogButtons(TForm& form, const TDialogButtonsSpec& spec);

}  // namespace ui
