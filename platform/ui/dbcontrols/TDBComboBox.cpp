#include "platform/ui/dbcontrols/TDBComboBox.h"

#include <QLineEdit>

#include "platform/db/TField.h"
#include "platform/ui/controls/Events.h"

namespace ui {

TDBComboBox::TDBComboBox(QWidget* parent, ComboStyle style) : ComboBox(parent, style) {
    binding_.Show = [this] { ShowField(); };
    binding_.Store = [this] { binding_.Field()->SetAsString(Text().toStdString()); };
    connect(this, &QComboBox::activated, this, [this] { GuardedInvoke([this] { Chosen(); }); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!showing_ && lineEdit() && lineEdit()->hasFocus()) GuardedInvoke([this] { Typed(); });
    });
}

void TDBComboBox::ShowField() {
    showing_ = true;
    db::TField* field = binding_.Field();
    const QString text = field ? QString::fromStdString(field->AsString()) : QString();
    if (Text() != text || (Style() == ComboStyle::DropDownList && IndexOf(text) != ItemIndex())) SetText(text);
    showing_ = false;
}

void TDBComboBox::Chosen() {
    const int chosen = ItemIndex();
    // Entering edit state may re-read the row and show it: the choice is made again afterwards.
    if (!binding_.BeginChange()) {
        ShowField();
        return;
    }
    showing_ = true;
    SetItemIndex(chosen);
    showing_ = false;
    binding_.Changed();
    binding_.Commit();
}

void TDBComboBox::Typed() {
    const QString typed = Text();
    const int cursor = lineEdit()->cursorPosition();
    if (!binding_.BeginChange()) {
        ShowField();
        return;
    }
    if (Text() != typed) {
        showing_ = true;
        SetText(typed);
        lineEdit()->setCursorPosition(cursor);
        showing_ = false;
    }
    binding_.Changed();
}

void TDBComboBox::focusOutEvent(QFocusEvent* event) {
    ComboBox::focusOutEvent(event);
    GuardedInvoke([this] { binding_.Commit(); });
}

}  // namespace ui
