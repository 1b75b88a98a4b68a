/*
 * Binds a ComboBox to a field: Show fills the box from the field, Store writes the chosen item's
 * stored value (a mapped drop-down list) or else the shown text. A choice from the list begins a
 * change, re-applies the choice and commits at once; typing begins a change and only marks it,
 * leaving the commit to focus-out or UpdateRecord. showing_ marks text the control sets itself, so
 * editTextChanged does not take it for typing.
 */
#include "platform/ui/dbcontrols/TDBComboBox.h"

#include <QLineEdit>

#include "platform/db/TField.h"
#include "platform/ui/controls/Events.h"

namespace ui {

namespace {
// The role that holds a mapped item's stored value.
constexpr int kStoredRole = Qt::UserRole + 1;
}  // namespace

TDBComboBox::TDBComboBox(QWidget* parent, ComboStyle style) : ComboBox(parent, style) {
    binding_.Show = [this] { ShowField(); };
    binding_.Store = [this] {
        binding_.Field()->SetAsString(
            (mapped_ && Style() == ComboStyle::DropDownList ? Value() : Text()).toStdString());
    };
    connect(this, &QComboBox::activated, this, [this] { GuardedInvoke([this] { Chosen(); }); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // Only text changed while the line edit has focus counts as typing; text set by ShowField
        // or while the editor lacks focus begins no change.
        if (!showing_ && lineEdit() && lineEdit()->hasFocus()) GuardedInvoke([this] { Typed(); });
    });
}

int TDBComboBox::AddMappedItem(const QString& item) {
    const int tab = item.indexOf('\t');
    const QString shown = tab < 0 ? item : item.left(tab);
    const int index = AddItem(shown);
    // For "shown<TAB>value" the stored value is what follows the first tab, trimmed; an item
    // without a tab stores its own text, and either way the box becomes mapped.
    setItemData(index, tab < 0 ? shown : item.mid(tab + 1).trimmed(), kStoredRole);
    mapped_ = true;
    return index;
}

QString TDBComboBox::StoredValue(int index) const {
    if (index < 0 || index >= Count()) return {};
    const QVariant stored = itemData(index, kStoredRole);
    return stored.isValid() ? stored.toString() : Items(index);
}

int TDBComboBox::IndexOfValue(const QString& value) const {
    for (int i = 0; i < Count(); ++i)
        if (StoredValue(i) == value) return i;
    return -1;
}

void TDBComboBox::ShowField() {
    showing_ = true;
    db::TField* field = binding_.Field();
    if (mapped_ && Style() == ComboStyle::DropDownList) {
        // The field's text is trimmed before the lookup; no item storing it gives -1, which clears
        // the choice.
        const int index = field ? IndexOfValue(QString::fromStdString(field->AsString()).trimmed()) : -1;
        if (index != ItemIndex()) SetItemIndex(index);
        showing_ = false;
        return;
    }
    const QString text = field ? QString::fromStdString(field->AsString()) : QString();
    if (Text() != text || (Style() == ComboStyle::DropDownList && IndexOf(text) != ItemIndex())) SetText(text);
    showing_ = false;
}

void TDBComboBox::Chosen() {
    const int chosen = ItemIndex();
    // Entering edit state may re-read the row and show it: the choice is made again afterwards.
    if (!binding_.BeginChange()) {
        ShowField();
        return;
    }
    showing_ = true;
    // The choice is put back because BeginChange may have shown the field again over it.
    SetItemIndex(chosen);
    showing_ = false;
    binding_.Changed();
    binding_.Commit();
}

void TDBComboBox::Typed() {
    const QString typed = Text();
    const int cursor = lineEdit()->cursorPosition();
    if (!binding_.BeginChange()) {
        ShowField();
        return;
    }
    if (Text() != typed) {
        showing_ = true;
        SetText(typed);
        lineEdit()->setCursorPosition(cursor);
        showing_ = false;
    }
    binding_.Changed();
}

void TDBComboBox::focusOutEvent(QFocusEvent* event) {
    ComboBox::focusOutEvent(event);
    GuardedInvoke([this] { binding_.Commit(); });
}

}  // namespace ui
