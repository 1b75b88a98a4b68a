// The data-aware edit: shows its field's text (through a picture mask when it has one, see
// FieldEditText.h) and writes what the user typed back into the field when the control is left or
// the table posts. Typing puts the table into edit state first; a read-only edit, a read-only table or
// an unbound edit refuses typing. Escape drops the change.
#pragma once

#include <QColor>
#include <string>

#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBEdit : public PictureEdit, public FieldControl {
    Q_OBJECT

public:
    explicit TDBEdit(QWidget* parent = nullptr);

    bool ReadOnly() const { return binding_.ReadOnly(); }
    void SetReadOnly(bool value);
    // A new picture shows the field again through it.
    void SetPicture(const QString& picture);
    // The background; a read-only field shown greyed sets the button-face grey.
    void SetColor(const QColor& color);
    // Writes a pending change into the field now.
    void UpdateRecord() { binding_.Commit(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();
    bool IsEditingKey(QKeyEvent* event) const;

    bool showing_ = false;
};

// The same edit under the data-aware pack's name.
using TwwDBEdit = TDBEdit;

}  // namespace ui
