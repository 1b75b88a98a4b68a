// The main menu (a menu bar of top-level items) and the pop-up menu of a form, each holding its
// items under one root item built at run time.
#pragma once

#include <QPoint>
#include <functional>
#include <memory>

#include "platform/ui/controls/MenuItem.h"

class QMenuBar;
class QWidget;

namespace ui {

class MainMenu {
public:
    // The bar is a child of form; a layout or QMainWindow::setMenuBar places it. Shortcuts of all
    // items work in the form's window.
    explicit MainMenu(QWidget* form);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    MenuItem& Items() { return *root_; }
    QMenuBar* Bar() const { return bar_; }

private:
    std::unique_ptr<MenuItem> root_;
    QMenuBar* bar_;
};

class PopupMenu {
public:
    PopupMenu();
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    MenuItem& Items() { return *root_; }
    QMenu* Menu() const { return root_->SubMenu(); }
    // Makes the menu the widget's context menu and its items' shortcuts work in the widget's window.
    void AttachTo(QWidget* widget);
    // Shows the menu at a screen position.
    void Popup(const QPoint& screenPos);

    std::function<void()> OnPopup;

private:
    std::unique_ptr<MenuItem> root_;
};

}  // namespace ui
