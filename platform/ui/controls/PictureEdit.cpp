#include "platform/ui/controls/PictureEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "platform/ui/controls/Events.h"

namespace ui {

PictureEdit::PictureEdit(QWidget* parent) : PictureEdit(QString(), parent) {}

PictureEdit::PictureEdit(const QString& picture, QWidget* parent) : QLineEdit(parent) {
    // Editing goes through the picture only: no undo stack, no context menu, no drops.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
    SetPicture(picture);
}

void PictureEdit::SetPicture(const QString& picture) {
    mask_ = PictureMask(picture);
    setMaxLength(std::max(1, mask_.Length()));
    Clear();
}

void PictureEdit::SetText(const QString& display) { setText(mask_.Normalize(display)); }

void PictureEdit::SetValue(const QString& value) { setText(mask_.DisplayFromValue(value)); }

void PictureEdit::Clear() { setText(mask_.EmptyText()); }

PictureMask::EditState PictureEdit::State() const {
    PictureMask::EditState state{text(), cursorPosition()};
    if (hasSelectedText()) {
        const int start = selectionStart();
        mask_.Erase(state, start, start + selectedText().size());
    }
    return state;
}

void PictureEdit::Apply(const PictureMask::EditState& state) {
    if (state.text != text()) setText(state.text);
    setCursorPosition(state.cursor);
}

void PictureEdit::Paste() {
    if (isReadOnly()) return;
    PictureMask::EditState state = State();
    for (QChar ch : QApplication::clipboard()->text()) mask_.Type(state, ch);
    Apply(state);
}

void PictureEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            QLineEdit::keyPressEvent(event);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->ignore();
            return;
        default:
            break;
    }
    if (isReadOnly()) return;
    const bool hadSelection = hasSelectedText();
    PictureMask::EditState state = State();
    if (event->matches(QKeySequence::Cut)) {
        if (hadSelection) QApplication::clipboard()->setText(selectedText());
        Apply(state);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Backspace:
            if (!hadSelection) mask_.Backspace(state);
            Apply(state);
            return;
        case Qt::Key_Delete:
            if (!hadSelection) mask_.Delete(state);
            Apply(state);
            return;
        default:
            break;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        if (mask_.Type(state, typed[0]) || hadSelection) Apply(state);
        return;
    }
    event->ignore();
}

void PictureEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    Fire(OnMouseDown);
}

void PictureEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) Fire(OnClick);
}

void PictureEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Fire(OnExit);
}

}  // namespace ui
