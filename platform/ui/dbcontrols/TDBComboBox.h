// The data-aware combo box: shows its field's text (a drop-down list shows the item with that text,
// or none), and the user's choice goes into the field at once; text typed into an editable combo goes
// in when the control is left or the table posts. Items may be changed at any time with the combo
// box's own functions; Text() is what the box shows. A read-only box, a read-only table or an unbound
// box refuses changes and shows the field again.
#pragma once

#include <string>

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/dbcontrols/FieldBinding.h"

namespace ui {

class TDBComboBox : public ComboBox {
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* parent = nullptr, ComboStyle style = ComboStyle::DropDown);

    db::TDataSource* DataSource() const { return binding_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { binding_.SetDataSource(source); }
    const std::string& DataField() const { return binding_.DataField(); }
    void SetDataField(const std::string& name) { binding_.SetDataField(name); }
    db::TField* Field() const { return binding_.Field(); }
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

    FieldBinding binding_;
    bool showing_ = false;
};

using TwwDBComboBox = TDBComboBox;

}  // namespace ui
