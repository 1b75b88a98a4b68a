// The data-aware combo box: shows its field's text (a drop-down list shows the item with that text,
// or none), and the user's choice goes into the field at once; text typed into an editable combo goes
// in when the control is left or the table posts. Items may be changed at any time with the combo
// box's own functions; Text() is what the box shows. A read-only box, a read-only table or an unbound
// box refuses changes and shows the field again.
//
// Mapped items: an item added as a shown text, a tab and a stored value ("RSI Hand Punch\t0") shows the
// text and stores the value. The box then shows the item whose value the field holds (none when no item
// has it), and a choice writes the item's value into the field. A sorted box sorts by the shown text.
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
    // Adds an item "shown text<TAB>stored value" (an item without a tab stores its text); answers its index.
    int AddMappedItem(const QString& item);
    // The value the item stores: its mapped value, else its text.
    QString StoredValue(int index) const;
    // The stored value of the chosen item; empty when none is chosen.
    QString Value() const { return StoredValue(ItemIndex()); }
    // The item storing that value; -1 when none.
    int IndexOfValue(const QString& value) const;
    // Shows the field again, e.g. after the items changed.
    void Refresh() { ShowField(); }
    void UpdateRecord() { binding_.Commit(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();
    void Chosen();
    void Typed();

    bool Mapped() const { return mapped_; }

    bool showing_ = false;
    bool mapped_ = false;
};

using TwwDBComboBox = TDBComboBox;

}  // namespace ui
