// The text a data-aware edit shows for a field and the way typed text goes back into the field.
//
// Without a picture the text is the field's own (TField::AsString / SetAsString). With a picture
// (PictureMask's language) a date or time field is shown place by place: runs of M/m, D/d and Y/y
// places take the month, day and year of a date (H/h, M/m, S/s the hours, minutes and seconds of a
// time), zero-padded to the run's width, so "MM/DD/yyyy" shows 03/07/2026; an empty date shows the
// picture's blank text. Typed text is read back the same way: all places blank empties the field,
// anything else must make a valid date or time. Other fields show their text fitted to the picture.
// Plain logic, no widgets.
#pragma once

#include <QString>

namespace db {
class TField;
}

namespace ui {

QString FieldDisplayText(const db::TField& field, const QString& picture);

// Raises rtl::EConvertError ("'..' is not a valid date" / "... valid time") for a date or time that
// the places do not make.
void StoreFieldText(db::TField& field, const QString& text, const QString& picture);

}  // namespace ui
