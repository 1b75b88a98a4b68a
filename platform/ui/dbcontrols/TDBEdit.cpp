/*
 * Binds a PictureEdit to a field: Show puts FieldDisplayText into the line edit, Store hands the
 * text and picture to StoreFieldText, and any text change not made by ShowField marks the binding
 * modified. Key presses are screened in order: Escape drops a pending change, the table's mask
 * refuses an inserting key that could no longer complete, and an editing key must first get the
 * binding into a change. Leaving checks a required mask, then commits; a refusal keeps the focus.
 */
#include "platform/ui/dbcontrols/TDBEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPalette>

#include "platform/db/PictureMatcher.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/Events.h"
#include "platform/ui/dbcontrols/FieldEditText.h"

namespace ui {

TDBEdit::TDBEdit(QWidget* parent) : PictureEdit(parent) {
    SetPicture(QString());
    binding_.Show = [this] { ShowField(); };
    binding_.Store = [this] { StoreFieldText(*binding_.Field(), text(), Picture()); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!showing_) binding_.Changed();
    });
}

void TDBEdit::SetReadOnly(bool value) {
    binding_.SetReadOnly(value);
    setReadOnly(value);
}

void TDBEdit::SetPicture(const QString& picture) {
    PictureEdit::SetPicture(picture);
    // Without a picture the limit goes back to 32767; ShowField narrows it to a string field's
    // size.
    if (picture.isEmpty()) setMaxLength(32767);
    ShowField();
}

void TDBEdit::SetColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TDBEdit::ShowField() {
    showing_ = true;
    db::TField* field = binding_.Field();
    if (field) {
        if (Picture().isEmpty() && field->DataType() == db::TFieldType::ftString) setMaxLength(field->Size());
        // The same text again (entering edit state re-reads the row) keeps the cursor where it is.
        const QString shown = FieldDisplayText(*field, Picture());
        if (shown != text()) setText(shown);
    } else {
        // Unbound, a picture edit shows the mask's blank text.
        setText(Picture().isEmpty() ? QString() : PictureMask(Picture()).EmptyText());
    }
    showing_ = false;
}

bool TDBEdit::IsEditingKey(QKeyEvent* event) const {
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    const QString text = event->text();
    return !text.isEmpty() && text[0].isPrint() && !(event->modifiers() & Qt::ControlModifier);
}

const db::TPictureMask* TDBEdit::TableMask() const {
    const db::TDataSource* source = binding_.DataSource();
    const db::TtbTable* table = source ? source->DataSet() : nullptr;
    return table ? table->FindPictureMask(binding_.DataField()) : nullptr;
}

QString TDBEdit::TextAfter(QKeyEvent* event) const {
    QString result = text();
    int start = cursorPosition(), end = start;
    if (hasSelectedText()) {
        start = selectionStart();
        // end is the selection's end, so the typed or pasted text replaces the selection; with
        // none it is inserted at the cursor (start equals end).
        end = start + static_cast<int>(selectedText().size());
    }
    const QString inserted = event->matches(QKeySequence::Paste) ? QApplication::clipboard()->text() : event->text();
    return result.replace(start, end - start, inserted);
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && binding_.IsModified()) {
        binding_.Reset();
        selectAll();
        return;
    }
    // Entry against the table's mask (a plain edit only: a display picture has a language of its own).
    const db::TPictureMask* mask = Picture().isEmpty() ? TableMask() : nullptr;
    // Paste or a printable key without Ctrl inserts text; Backspace, Delete and Cut only remove,
    // so the mask never refuses them.
    const bool inserts =
        event->matches(QKeySequence::Paste) || (IsEditingKey(event) && event->key() != Qt::Key_Backspace &&
                                                event->key() != Qt::Key_Delete && !event->matches(QKeySequence::Cut));
    if (mask && mask->ValidateOnEntry && inserts && !isReadOnly()) {
        const QString after = TextAfter(event);
        // An empty result always passes; otherwise the text must still be completable to the mask.
        if (!after.isEmpty() && !db::PictureMatcher(mask->Mask).CanComplete(after.toStdString())) {
            MessageBeep();
            return;
        }
    }
    if (IsEditingKey(event)) {
        bool allowed = false;
        // A BeginChange that raises is caught by GuardedInvoke and leaves allowed false, so the
        // key is dropped.
        GuardedInvoke([&] { allowed = binding_.BeginChange(); });
        if (!allowed) return;
    }
    if (Picture().isEmpty())
        QLineEdit::keyPressEvent(event);
    else
        PictureEdit::keyPressEvent(event);
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    const db::TPictureMask* mask = Picture().isEmpty() ? TableMask() : nullptr;
    if (mask && mask->Required && binding_.IsModified() &&
        !db::PictureMatcher(mask->Mask).Accepts(text().toStdString())) {
        // The base line edit still handles the focus loss before setFocus takes it back;
        // PictureEdit's handler and the commit are skipped.
        QLineEdit::focusOutEvent(event);
        MessageBeep();
        selectAll();
        setFocus();
        return;
    }
    PictureEdit::focusOutEvent(event);
    bool stored = false;
    GuardedInvoke([&] {
        binding_.Commit();
        stored = true;
    });
    // A value the field refuses keeps the user in the edit.
    if (!stored) {
        selectAll();
        setFocus();
    }
}

}  // namespace ui
