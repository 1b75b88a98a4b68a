// A tool bar of tool buttons (caption, hint shown as tool tip and status tip, click handler, an
// optional drop-down menu) and other controls placed on it.
#pragma once

#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace ui {

class PopupMenu;

class ToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit ToolButton(const QString& caption = {}, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint);
    // The menu that the button drops down; clicking the button shows it.
    void SetDropdownMenu(PopupMenu* menu);

    std::function<void()> OnClick;
};

class ToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent = nullptr);

    ToolButton* AddButton(const QString& caption, const QString& hint = {});
    // Places a control (a label, a combo box) on the bar; the bar takes it over.
    void AddControl(QWidget* control);
    void AddSeparator() { addSeparator(); }
};

}  // namespace ui
