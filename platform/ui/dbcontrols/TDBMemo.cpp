/*
 * Binds a plain-text edit to a field through binding_. Show copies the field into the widget,
 * Store writes Text back, and textChanged reports user edits only while Show is not running. Any
 * key that would change the text must first get binding_.BeginChange to agree, and losing focus
 * commits the text.
 */
#include "platform/ui/dbcontrols/TDBMemo.h"

#include <QKeyEvent>

#include "platform/db/TField.h"
#include "platform/ui/controls/Events.h"

namespace ui {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    binding_.Show = [this] {
        showing_ = true;
        db::TField* field = binding_.Field();
        QString text = field ? QString::fromStdString(field->AsString()) : QString();
        // The same text again (entering edit state re-reads the row) keeps the cursor where it is.
        text.replace("\r\n", "\n");
        if (text != toPlainText()) setPlainText(text);
        showing_ = false;
    };
    binding_.Store = [this] { binding_.Field()->SetAsString(Text().toStdString()); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // showing_ stops the text that Show sets from marking the binding as changed.
        if (!showing_) binding_.Changed();
    });
}

void TDBMemo::SetReadOnly(bool value) {
    binding_.SetReadOnly(value);
    setReadOnly(value);
}

QString TDBMemo::Text() const { return toPlainText().replace("\n", "\r\n"); }

void TDBMemo::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Paste, cut, Backspace, Delete, Enter and any printable character typed without Ctrl count as
    // editing. Cursor moves and Ctrl shortcuts such as copy pass through without starting an edit.
    const bool editing = event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
                         event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                         event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & Qt::ControlModifier));
    // Escape with pending changes reverts them, and the key never reaches the widget.
    if (event->key() == Qt::Key_Escape && binding_.IsModified()) {
        binding_.Reset();
        return;
    }
    if (editing) {
        bool allowed = false;
        // allowed stays false unless BeginChange runs and returns true, so a refused or failed
        // start drops the key.
        GuardedInvoke([&] { allowed = binding_.BeginChange(); });
        if (!allowed) return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // The base handler runs first, then the pending text is committed to the field.
    GuardedInvoke([this] { binding_.Commit(); });
}

}  // namespace ui
