/*
 * Wraps QComboBox so that OnChange fires only for the user: a pick reported by activated, or
 * typing in an editable box's edit. byCode_ marks changes made through these methods. lastIndex_
 * follows the shown item, so picking it again in a drop-down list is ignored.
 */
#include "platform/ui/controls/ComboBox.h"

#include <QLineEdit>

#include "platform/ui/controls/Events.h"
#include "platform/ui/controls/ItemDataRole.h"

namespace ui {

ComboBox::ComboBox(QWidget* parent, ComboStyle style) : QComboBox(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    SetStyle(style);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Only a drop-down list ignores a pick of the item already shown; an editable box reports
        // every pick.
        if (index == lastIndex_ && Style() == ComboStyle::DropDownList) return;
        lastIndex_ = index;
        Fire(OnChange);
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index changes made in code update lastIndex_. The user's changes are left to activated,
        // so it still compares against the old index.
        if (byCode_) lastIndex_ = index;
    });
}

void ComboBox::SetStyle(ComboStyle style) {
    setEditable(style == ComboStyle::DropDown);
    QLineEdit* edit = lineEdit();
    // The edit exists only while the box is editable; comparing with the remembered one keeps
    // textEdited from being connected twice to the same edit.
    if (edit && edit != watchedEdit_) {
        watchedEdit_ = edit;
        connect(edit, &QLineEdit::textEdited, this, [this] { Fire(OnChange); });
    }
}

void ComboBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted) model()->sort(0);
}

int ComboBox::AddItem(const QString& text, int data) {
    byCode_ = true;
    int index = count();
    if (sorted_) {
        // Scans to the first item greater than the text, ignoring case, so equal texts keep their
        // insertion order: adding "b" to a, B, c puts it after B, at index 2.
        index = 0;
        while (index < count() && QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0) ++index;
    }
    insertItem(index, text, data);
    byCode_ = false;
    // Insertion can move the current index, for example the first item of an empty list becomes
    // current, so lastIndex_ is synced again.
    lastIndex_ = currentIndex();
    return index;
}

void ComboBox::Clear() {
    byCode_ = true;
    clear();
    byCode_ = false;
    lastIndex_ = -1;
}

int ComboBox::ItemData(int index) const { return itemData(index, kDataRole).toInt(); }

void ComboBox::SetItemIndex(int index) {
    byCode_ = true;
    setCurrentIndex(index);
    byCode_ = false;
    lastIndex_ = currentIndex();
}

void ComboBox::SetText(const QString& text) {
    byCode_ = true;
    if (isEditable()) {
        setEditText(text);
    } else {
        // With no item of that text IndexOf gives -1, which clears the choice.
        setCurrentIndex(IndexOf(text));
    }
    byCode_ = false;
    lastIndex_ = currentIndex();
}

}  // namespace ui
