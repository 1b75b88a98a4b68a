/*
 * MainMenu and PopupMenu each wrap a root MenuItem whose submenu holds the top-level items. For
 * the main menu, BarMirror watches that submenu and copies each added or removed action into the
 * menu bar at the same position, so items added through the root appear in the bar. PopupMenu
 * shows the root's submenu itself.
 */
#include "platform/ui/controls/Menus.h"

#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "platform/ui/controls/Events.h"

namespace ui {

namespace {

// Shows the root menu's items in the bar as they are inserted and removed.
class BarMirror : public QObject {
public:
    BarMirror(QMenuBar* bar, QObject* parent) : QObject(parent), bar_(bar) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ActionAdded) {
            auto* e = static_cast<QActionEvent*>(event);
            // before() keeps the bar's order equal to the menu's.
            if (bar_) bar_->insertAction(e->before(), e->action());
        } else if (event->type() == QEvent::ActionRemoved) {
            if (bar_) bar_->removeAction(static_cast<QActionEvent*>(event)->action());
        }
        // Answering false lets the menu handle the event as well.
        return false;
    }

private:
    QPointer<QMenuBar> bar_;  // the form may go before the menu items
};

}  // namespace

MainMenu::MainMenu(QWidget* form) : root_(std::make_unique<MenuItem>()), bar_(new QMenuBar(form)) {
    // Not native, so the bar stays inside the form.
    bar_->setNativeMenuBar(false);
    QMenu* top = root_->MakeSubMenu();
    // The filter is parented to the menu and goes with it.
    top->installEventFilter(new BarMirror(bar_, top));
    if (form) root_->AttachShortcutsTo(form);
}

MainMenu::~MainMenu() = default;

PopupMenu::PopupMenu() : root_(std::make_unique<MenuItem>()) {
    QObject::connect(root_->MakeSubMenu(), &QMenu::aboutToShow, [this] { Fire(OnPopup); });
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::AttachTo(QWidget* widget) {
    root_->AttachShortcutsTo(widget);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Menu() is the connection's context, so the connection ends with the menu; positions arrive
    // in widget coordinates and are mapped to the screen.
    QObject::connect(widget, &QWidget::customContextMenuRequested, Menu(),
                     [this, widget](const QPoint& pos) { Popup(widget->mapToGlobal(pos)); });
}

void PopupMenu::Popup(const QPoint& screenPos) { Menu()->popup(screenPos); }

}  // namespace ui
