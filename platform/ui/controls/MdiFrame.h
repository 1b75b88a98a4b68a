// The multiple-document frame: forms shown as child windows inside the main window, cascaded, tiled
// horizontally (one above the other, as wide as the frame), minimised all at once, their icons arranged
// along the frame's bottom edge; the active child and an event when it changes. Closing a child runs its
// form's close query and close event as the class library does for a child: the default action
// minimises it, caFree closes and frees it, caNone keeps it.
#pragma once

#include <QMdiArea>
#include <functional>
#include <vector>

namespace ui {

class TForm;

class MdiFrame : public QMdiArea {
    Q_OBJECT

public:
    explicit MdiFrame(QWidget* parent = nullptr);

    // Shows form as a child, maximized or normal; the frame owns it from then on.
    void AddChild(TForm* form, bool maximized = false);
    int ChildCount() const;
    TForm* Child(int index) const;
    TForm* ActiveChild() const;
    void SetActiveChild(TForm* form);
    // The child's window inside the frame (position, size, state).
    QMdiSubWindow* ChildWindow(const TForm* form) const;
    // Closes a child as its close box does; answers whether it went.
    bool CloseChild(TForm* form);

    void Cascade();
    void TileHorizontal();
    void MinimizeAll();
    void ArrangeIcons();

    std::function<void()> OnActiveChildChange;

private:
    std::vector<QMdiSubWindow*> Windows() const;
};

}  // namespace ui
