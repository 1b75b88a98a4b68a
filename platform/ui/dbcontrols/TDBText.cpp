/*
 * Sets the label's text from the bound field each time the binding shows it, and clears the text
 * when there is no field.
 */
#include "platform/ui/dbcontrols/TDBText.h"

#include "platform/db/TField.h"

namespace ui {

TDBText::TDBText(QWidget* parent) : QLabel(parent) {
    binding_.Show = [this] {
        db::TField* field = binding_.Field();
        setText(field ? QString::fromStdString(field->AsString()) : QString());
    };
}

}  // namespace ui
