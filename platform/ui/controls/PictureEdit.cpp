/*
 * Sends each edit through the mask rather than through QLineEdit's own editing. A key builds an
 * EditState from the text and cursor, with any selection already blanked; the mask changes it, and
 * Apply writes it back. Navigation, copy and select-all keep QLineEdit's handling, while Enter,
 * Escape and the vertical arrows are ignored so they pass to the parent widget. Leaving the field
 * checks the range and takes the focus back when the check fails.
 */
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
    // textChanged is emitted for changes made in code too, so SetText, SetValue and Clear also
    // raise OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
    SetPicture(picture);
}

void PictureEdit::SetPicture(const QString& picture) {
    mask_ = PictureMask(picture);
    // An empty picture still gets a maximum length of 1.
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
        // Blanking the selection first makes typing, pasting, Backspace and Delete replace it,
        // with the cursor at its start.
        mask_.Erase(state, start, start + selectedText().size());
    }
    return state;
}

void PictureEdit::Apply(const PictureMask::EditState& state) {
    // setText is skipped when nothing changed, sparing an OnChange; because setText leaves the
    // cursor at the end, the position is set after it.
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
            // With a selection, the erase done in State() is the whole edit.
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
    // Characters typed with Control held are not entered.
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        // A refused character still applies the state when a selection was erased, so the
        // selection is cleared either way.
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

void PictureEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    // Auto-repeated releases are skipped, so a held key gives one OnKeyUp.
    if (!event->isAutoRepeat()) Fire(OnKeyUp, event->key());
}

void PictureEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Fire(OnExit);
    if (OutOfRange()) {
        Fire(OnRangeError);
        // Taking the focus back holds the user in the field while its value stays out of range.
        setFocus();
    }
}

void PictureEdit::SetRange(const QString& low, const QString& high) {
    rangeLow_ = low;
    rangeHigh_ = high;
}

std::vector<int> PictureEdit::Groups(const QString& display) const {
    const QString shown = mask_.Normalize(display);
    std::vector<int> groups;
    bool anyDigit = false;
    bool inGroup = false;
    for (int pos = 0; pos < mask_.Length(); ++pos) {
        if (!mask_.IsEditable(pos)) {
            inGroup = false;
            continue;
        }
        if (!inGroup) groups.push_back(0);
        inGroup = true;
        const QChar ch = pos < shown.size() ? shown[pos] : QChar(' ');
        if (ch.isDigit()) {
            anyDigit = true;
            // The digits of a group build one number: "hh:mm" showing "08:30" gives {8, 30};
            // blanks are skipped, so "8 :3 " gives {8, 3}.
            groups.back() = groups.back() * 10 + ch.digitValue();
        }
    }
    return anyDigit ? groups : std::vector<int>{};
}

bool PictureEdit::OutOfRange() const {
    if (rangeLow_.isEmpty() && rangeHigh_.isEmpty()) return false;
    const std::vector<int> value = Groups(text());
    if (value.empty()) return false;
    // Minutes and seconds of a time picture stay below 60.
    const QString picture = Picture().toLower();
    // Lower-casing makes 'H' count too; checking from the second group on leaves the hours alone,
    // and "23:75" fails here on group 75.
    if (picture.contains('h'))
        for (size_t i = 1; i < value.size(); ++i)
            if (value[i] > 59) return true;
    const std::vector<int> low = Groups(mask_.Normalize(rangeLow_));
    const std::vector<int> high = Groups(mask_.Normalize(rangeHigh_));
    // Vectors compare lexicographically, so earlier groups weigh more: {8, 30} is below {23, 59}.
    // An empty bound leaves that side open.
    return (!low.empty() && value < low) || (!high.empty() && value > high);
}

}  // namespace ui
