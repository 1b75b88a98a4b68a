// A menu item of a main or pop-up menu, built at run time: caption ("-" makes a separator), tag,
// check mark, shortcut, an OnClick handler that receives the item (so several items can share
// one handler and tell themselves apart by tag) and child items that make it a submenu. As in the
// class library, choosing a checked item does not toggle its mark: the handler decides.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace ui {

class MenuItem {
public:
    explicit MenuItem(const QString& caption = {});
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Caption() const;
    void SetCaption(const QString& caption);
    int Tag = 0;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    QKeySequence ShortCut() const;
    void SetShortCut(const QKeySequence& shortcut);

    std::function<void(MenuItem& sender)> OnClick;

    // Child items; the item owns them. Add and Insert answer the added item.
    MenuItem* Add(std::unique_ptr<MenuItem> item);
    MenuItem* Add(const QString& caption);
    MenuItem* Insert(int index, std::unique_ptr<MenuItem> item);
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    MenuItem* Items(int index) const { return items_.at(index).get(); }
    // The child whose caption, without '&', equals caption; nullptr when none.
    MenuItem* Find(const QString& caption) const;
    int IndexOf(const MenuItem* item) const;
    MenuItem* Parent() const { return parent_; }

    // Runs the item as choosing it does (nothing for a disabled item).
    void Click();

    QAction* Action() const { return action_.get(); }
    // The submenu of an item that has children; nullptr otherwise.
    QMenu* SubMenu() const { return menu_.get(); }
    // The item's submenu, made (empty) when the item has none yet.
    QMenu* MakeSubMenu();

    // Items whose shortcuts must work while their menu is closed are attached to a widget of the window.
    void AttachShortcutsTo(QWidget* widget);

private:
    void Triggered();
    QWidget* ShortcutHost() const;

    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> menu_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    MenuItem* parent_ = nullptr;
    QWidget* shortcutHost_ = nullptr;
    bool checked_ = false;
};

}  // namespace ui
