// The data-aware combo box: shows its field's text (a drop-down list shows the item with that text,
// or none), and the user's choice goes into the field at once; text typed into an editable combo goes
// in when the control is left or the table posts. Items may be changed at any time with the combo
// box's own functions; Text() is what the box shows. A read-only box, a read-only table or an unbound
// box refuses changes and shows the field again.
#pragma once

#include <string>

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBComboBox : public ComboBox, public FieldControl {
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* parent = nullptr, ComboStyle style = ComboStyle::DropDown);

    bool ReadOnly() const { return binding_.ReadOnly(); }
    void SetReadOnly(bool value) { binding_.SetReadOnly(value); }
    // Shows the field again, e.g. after the items changed.
    void Refresh() { ShowField(); }
    void UpdateRecord() { binding_.Commit(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();
    void Chosen();
    void Typed();

    bool showing_ = false;
};

using TwwDBComboBox = TDBComboBox;

}  // namespace ui
