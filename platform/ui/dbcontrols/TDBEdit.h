// The data-aware edit: shows its field's text (through a picture mask when it has one, see
// FieldEditText.h) and writes what the user typed back into the field when the control is left or
// the table posts. Typing puts the table into edit state first; a read-only edit, a read-only table or
// an unbound edit refuses typing. Escape drops the change.
//
// A picture mask that the table declares for the field (db::TPictureMask) is checked too: validated on
// entry, a character after which the text can no longer match is refused with a beep; required, a text
// that is not empty must match the whole mask when the edit is left, or the edit beeps and keeps the focus.
#pragma once

#include <QColor>
#include <string>

#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/FieldControl.h"

namespace db {
struct TPictureMask;
}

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
    // The mask the field's table declares for the field, or null.
    const db::TPictureMask* TableMask() const;
    // The text a typed character or a paste would leave in the edit.
    QString TextAfter(QKeyEvent* event) const;
    bool IsEditingKey(QKeyEvent* event) const;

    bool showing_ = false;
};

// The same edit under the data-aware pack's name.
using TwwDBEdit = TDBEdit;

}  // namespace ui
