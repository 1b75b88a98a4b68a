/*
 * Fires OnExit on focus-out after QLineEdit's own handling, skipping window deactivation and
 * pop-ups.
 */
#include "platform/ui/controls/Edit.h"

#include <QFocusEvent>

#include "platform/ui/controls/Events.h"

namespace ui {

Edit::Edit(QWidget* parent) : QLineEdit(parent) {}

void Edit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    Fire(OnExit);
}

}  // namespace ui
