#include "platform/ui/controls/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "platform/ui/controls/Events.h"

namespace ui {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    group_ = new QButtonGroup(this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Only a click of the user's: toggling in code goes through SetItemIndex, which sends no click.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == itemIndex_) return;
        itemIndex_ = id;
        Click();
    });
}

void RadioGroup::Click() { Fire(OnClick); }

QStringList RadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_) items << button->text();
    return items;
}

void RadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Items rebuilt while the group is shown appear at once, not after the next event round.
        button->show();
        group_->addButton(button, i);
        buttons_.push_back(button);
    }
    itemIndex_ = -1;
    Arrange();
}

void RadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    Arrange();
}

void RadioGroup::Arrange() {
    auto* grid = static_cast<QGridLayout*>(layout());
    for (QRadioButton* button : buttons_) grid->removeWidget(button);
    const int count = static_cast<int>(buttons_.size());
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) grid->addWidget(buttons_[i], i % std::max(1, rows), i / std::max(1, rows));
    for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
    if (isVisible()) grid->activate();  // a shown group lays rebuilt items out at once
}

void RadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(buttons_.size())) return;
    itemIndex_ = index;
    if (index >= 0) {
        buttons_[index]->setChecked(true);
    } else {
        // An exclusive group keeps one button checked: let go of exclusiveness to clear it.
        group_->setExclusive(false);
        for (QRadioButton* button : buttons_) button->setChecked(false);
        group_->setExclusive(true);
    }
}

bool RadioGroup::ItemEnabled(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) && buttons_[index]->isEnabled();
}

void RadioGroup::SetItemEnabled(int index, bool enabled) {
    if (index >= 0 && index < static_cast<int>(buttons_.size())) buttons_[index]->setEnabled(enabled);
}

QRadioButton* RadioGroup::Button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

}  // namespace ui
