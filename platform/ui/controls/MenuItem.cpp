/*
 * Builds a tree of menu items in which each item owns a QAction, and an item that gets children
 * also owns a QMenu, set as the action's submenu, that holds its children's actions. Insert and
 * Delete keep items_ and the menu's action list in the same order, and add or remove actions on
 * the shortcut host found by walking up the parents. Choosing an item puts back its stored check
 * state before OnClick is raised.
 */
#include "platform/ui/controls/MenuItem.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "platform/ui/controls/Events.h"

namespace ui {

MenuItem::MenuItem(const QString& caption) : action_(std::make_unique<QAction>()) {
    SetCaption(caption);
    QObject::connect(action_.get(), &QAction::triggered, [this] { Triggered(); });
}

MenuItem::~MenuItem() {
    // Children first, while this item's menu still exists to drop their actions.
    items_.clear();
    // The action drops the submenu before the member destructors delete the menu.
    if (menu_) action_->setMenu(static_cast<QMenu*>(nullptr));
}

QString MenuItem::Caption() const { return action_->isSeparator() ? QStringLiteral("-") : action_->text(); }

void MenuItem::SetCaption(const QString& caption) {
    // "-" makes the action a separator with empty text; Caption turns it back into "-".
    action_->setSeparator(caption == "-");
    action_->setText(caption == "-" ? QString() : caption);
    if (menu_) menu_->setTitle(action_->text());
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    // Checking makes the action checkable; unchecking leaves it checkable if it already was.
    action_->setCheckable(checked || action_->isCheckable());
    action_->setChecked(checked);
}

bool MenuItem::Enabled() const { return action_->isEnabled(); }
void MenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItem::Visible() const { return action_->isVisible(); }
void MenuItem::SetVisible(bool visible) { action_->setVisible(visible); }
QKeySequence MenuItem::ShortCut() const { return action_->shortcut(); }
void MenuItem::SetShortCut(const QKeySequence& shortcut) { action_->setShortcut(shortcut); }

MenuItem* MenuItem::Add(std::unique_ptr<MenuItem> item) { return Insert(Count(), std::move(item)); }

MenuItem* MenuItem::Add(const QString& caption) { return Add(std::make_unique<MenuItem>(caption)); }

QMenu* MenuItem::MakeSubMenu() {
    if (!menu_) {
        menu_ = std::make_unique<QMenu>(action_->text());
        action_->setMenu(menu_.get());
    }
    return menu_.get();
}

MenuItem* MenuItem::Insert(int index, std::unique_ptr<MenuItem> item) {
    MakeSubMenu();
    // Indexes are clamped, so -1 inserts first and a too-large index appends.
    index = std::clamp(index, 0, Count());
    MenuItem* added = item.get();
    added->parent_ = this;
    // The action goes before the child now at that index, or at the end when appending.
    QAction* before = index < Count() ? items_[index]->Action() : nullptr;
    menu_->insertAction(before, added->Action());
    items_.insert(items_.begin() + index, std::move(item));
    // A subtree inserted after its root was attached gets its shortcuts attached too.
    if (QWidget* host = ShortcutHost()) added->AttachShortcutsTo(host);
    return added;
}

void MenuItem::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    // Removed from the host before erase, because erasing destroys the child and its action.
    if (QWidget* host = ShortcutHost()) host->removeAction(items_[index]->Action());
    menu_->removeAction(items_[index]->Action());
    items_.erase(items_.begin() + index);
}

void MenuItem::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

MenuItem* MenuItem::Find(const QString& caption) const {
    for (const auto& item : items_) {
        QString text = item->Caption();
        // Ampersand mnemonics are stripped, so "&Open" matches "Open".
        text.remove('&');
        if (text == caption) return item.get();
    }
    return nullptr;
}

int MenuItem::IndexOf(const MenuItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == item) return i;
    return -1;
}

void MenuItem::Click() {
    if (!action_->isEnabled() || action_->isSeparator()) return;
    Fire(OnClick, *this);
}

void MenuItem::Triggered() {
    // Qt toggles a checkable action when it is chosen; the mark belongs to the handler.
    action_->setChecked(checked_);
    Fire(OnClick, *this);
}

QWidget* MenuItem::ShortcutHost() const {
    // The nearest ancestor with a host wins; AttachShortcutsTo records a host only on a root.
    for (const MenuItem* item = this; item; item = item->parent_)
        if (item->shortcutHost_) return item->shortcutHost_;
    return nullptr;
}

void MenuItem::AttachShortcutsTo(QWidget* widget) {
    // The root records the host but adds no action of its own; each descendant that is not a
    // separator adds its action to the widget, so its shortcut works while the menus are closed.
    if (!parent_) shortcutHost_ = widget;
    if (parent_ && !action_->isSeparator()) widget->addAction(action_.get());
    for (const auto& item : items_) item->AttachShortcutsTo(widget);
}

}  // namespace ui
