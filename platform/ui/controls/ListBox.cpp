/*
 * Wraps a list widget so each item stores an integer under kDataRole beside its text and reports
 * user choices through OnClick and OnDblClick. Index-based accessors answer an empty string, 0 or
 * false for an index with no item. The key handler raises OnClick only when a key moves the
 * current row, so choices made with the mouse and with the keyboard reach the owner the same way.
 */
#include "platform/ui/controls/ListBox.h"

#include "platform/ui/controls/Events.h"
#include "platform/ui/controls/ItemDataRole.h"

namespace ui {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this] { Fire(OnClick); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { Fire(OnDblClick); });
}

void ListBox::SetMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// The new item is appended as the last row, so its index is the count minus one; adding to a list
// of 3 items answers 3.
int ListBox::AddItem(const QString& text, int data) {
    auto* it = new QListWidgetItem(text, this);
    it->setData(kDataRole, data);
    return count() - 1;
}

// takeItem detaches the row and answers it, or null for an index with no row; deleting null does
// nothing.
void ListBox::Delete(int index) { delete takeItem(index); }

QString ListBox::Items(int index) const { return item(index) ? item(index)->text() : QString(); }

QStringList ListBox::ItemsText() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) texts << item(i)->text();
    return texts;
}

int ListBox::IndexOf(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text) return i;
    return -1;
}

// An index with no item gives 0, the same value as an item added without data.
int ListBox::ItemData(int index) const { return item(index) ? item(index)->data(kDataRole).toInt() : 0; }

void ListBox::SetItemData(int index, int data) {
    if (item(index)) item(index)->setData(kDataRole, data);
}

bool ListBox::Selected(int index) const { return item(index) && item(index)->isSelected(); }

void ListBox::SetSelected(int index, bool selected) {
    if (item(index)) item(index)->setSelected(selected);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // The current row is compared before and after the base handling, so a key that moves nothing
    // (Home on the first row) raises no OnClick.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before) Fire(OnClick);
}

}  // namespace ui
