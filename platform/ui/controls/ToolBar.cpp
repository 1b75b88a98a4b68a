/*
 * Makes text-only, auto-raised tool buttons that pass clicks to OnClick through Fire, and a fixed
 * tool bar that creates these buttons with a hint or places other widgets on itself.
 */
#include "platform/ui/controls/ToolBar.h"

#include "platform/ui/controls/Events.h"
#include "platform/ui/controls/Menus.h"

namespace ui {

ToolButton::ToolButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { Fire(OnClick); });
}

void ToolButton::SetHint(const QString& hint) {
    setToolTip(hint);
    setStatusTip(hint);
}

void ToolButton::SetDropdownMenu(PopupMenu* menu) {
    // A null menu clears the drop-down. Instant popup makes pressing the button open its menu at
    // once.
    setMenu(menu ? menu->Menu() : nullptr);
    setPopupMode(QToolButton::InstantPopup);
}

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) { setMovable(false); }

ToolButton* ToolBar::AddButton(const QString& caption, const QString& hint) {
    auto* button = new ToolButton(caption, this);
    button->SetHint(hint);
    addWidget(button);
    return button;
}

void ToolBar::AddControl(QWidget* control) { addWidget(control); }

}  // namespace ui
