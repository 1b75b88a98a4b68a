/*
 * Runs the platform colour picker starting from Color, and keeps a pick only when one was made. A
 * cancelled pick or an unreadable scripted name leaves Color unchanged.
 */
#include "platform/ui/ColorDialog.h"

#include <QColorDialog>

namespace ui {

void TColorDialog::SetScriptedValue(const std::string& value) {
    const QColor color(QString::fromStdString(value));
    if (color.isValid()) Color = color;
}

TModalResult TColorDialog::RunDialog() {
    const QColor chosen = QColorDialog::getColor(Color, DialogParent(), QString::fromStdString(Title));
    if (!chosen.isValid()) return mrCancel;
    Color = chosen;
    return mrOk;
}

}  // namespace ui
