/*
 * Adds a check box and an integer to each QListWidget item, mapping Qt's three check states to
 * CheckBoxState. Every change made through these methods is wrapped in byCode_, because Qt emits
 * itemChanged for code changes too. That way OnClickCheck reports only the user's toggles.
 * Clicking an item fires OnClick separately.
 */
#include "platform/ui/controls/CheckListBox.h"

#include "platform/ui/controls/Events.h"
#include "platform/ui/controls/ItemDataRole.h"

namespace ui {

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // row(item) turns the changed item into the index passed to OnClickCheck.
        if (!byCode_) Fire(OnClickCheck, row(item));
    });
    connect(this, &QListWidget::itemClicked, this, [this] { Fire(OnClick); });
}

void CheckListBox::SetAllowGrayed(bool allow) {
    allowGrayed_ = allow;
    byCode_ = true;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        // Changing flags emits itemChanged, hence byCode_ around the loop; items added later take
        // their tristate flag from allowGrayed_.
        it->setFlags(allow ? it->flags() | Qt::ItemIsUserTristate : it->flags() & ~Qt::ItemIsUserTristate);
    }
    byCode_ = false;
}

int CheckListBox::AddItem(const QString& text, int data) {
    byCode_ = true;
    auto* it = new QListWidgetItem(text, this);
    Qt::ItemFlags flags = it->flags() | Qt::ItemIsUserCheckable;
    if (allowGrayed_) flags |= Qt::ItemIsUserTristate;
    it->setFlags(flags);
    // An explicit Unchecked state is what makes Qt show the item's check box. The new item is
    // appended, so count() - 1 is its index.
    it->setCheckState(Qt::Unchecked);
    it->setData(kDataRole, data);
    byCode_ = false;
    return count() - 1;
}

// Indexes out of range give an empty text here, 0 from ItemData and Unchecked from State, instead
// of failing.
QString CheckListBox::Items(int index) const { return item(index) ? item(index)->text() : QString(); }

int CheckListBox::ItemData(int index) const { return item(index) ? item(index)->data(kDataRole).toInt() : 0; }

void CheckListBox::SetItemData(int index, int data) {
    if (!item(index)) return;
    byCode_ = true;
    item(index)->setData(kDataRole, data);
    byCode_ = false;
}

void CheckListBox::SetChecked(int index, bool checked) {
    SetState(index, checked ? CheckBoxState::Checked : CheckBoxState::Unchecked);
}

CheckBoxState CheckListBox::State(int index) const {
    if (!item(index)) return CheckBoxState::Unchecked;
    switch (item(index)->checkState()) {
        case Qt::Checked:
            return CheckBoxState::Checked;
        case Qt::PartiallyChecked:
            return CheckBoxState::Grayed;
        default:
            return CheckBoxState::Unchecked;
    }
}

void CheckListBox::SetState(int index, CheckBoxState state) {
    if (!item(index)) return;
    byCode_ = true;
    // Grayed maps to Qt's partially checked state, and anything else to unchecked.
    item(index)->setCheckState(state == CheckBoxState::Checked  ? Qt::Checked
                               : state == CheckBoxState::Grayed ? Qt::PartiallyChecked
                                                                : Qt::Unchecked);
    byCode_ = false;
}

void CheckListBox::Clear() {
    byCode_ = true;
    clear();
    byCode_ = false;
}

}  // namespace ui
