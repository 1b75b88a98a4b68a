/*
 * Hosts forms in sub-windows of an MDI area, each wrapped in a ChildFrame whose close box is
 * routed back through CloseChild. Windows() is the list that the counting, lookup and arranging
 * members read: sub-windows in creation order whose widget is a TForm, so the indexes of Child and
 * ChildCount follow the order in which forms were added. CloseChild asks the form's close query
 * and close action and, for caFree, marks the frame so that its own close event passes through.
 * Cascade, TileHorizontal, MinimizeAll and ArrangeIcons place those windows inside the viewport.
 */
#include "platform/ui/controls/MdiFrame.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QStyle>

#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/Events.h"

namespace ui {
namespace {

// The child's frame: its close box asks the frame, which asks the form.
class ChildFrame : public QMdiSubWindow {
public:
    ChildFrame(MdiFrame& frame, TForm& form) : frame_(frame), form_(&form) {}
    bool closing_ = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        // The close box's request is ignored and handed to CloseChild; only once closing_ is set
        // does the base close run.
        if (closing_) {
            QMdiSubWindow::closeEvent(event);
            return;
        }
        event->ignore();
        Guard([this] { frame_.CloseChild(form_); });
    }

private:
    MdiFrame& frame_;
    TForm* form_;
};

}  // namespace

MdiFrame::MdiFrame(QWidget* parent) : QMdiArea(parent) {
    // Activation order and subWindowList order follow creation.
    setActivationOrder(QMdiArea::CreationOrder);
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { Fire(OnActiveChildChange); });
}

void MdiFrame::AddChild(TForm* form, bool maximized) {
    // A child form is a plain widget inside its window, not a dialog of its own.
    form->setWindowFlags(Qt::Widget);
    auto* window = new ChildFrame(*this, *form);
    window->setWidget(form);
    // The sub-window frees itself when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(form->windowTitle());
    // A transparent 16 by 16 icon replaces the default title-bar icon.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    window->setWindowIcon(QIcon(noIcon));
    // The window's title follows later changes to the form's title.
    connect(form, &QWidget::windowTitleChanged, window, &QWidget::setWindowTitle);
    addSubWindow(window);
    form->show();
    if (maximized)
        window->showMaximized();
    else
        window->show();
    setActiveSubWindow(window);
}

std::vector<QMdiSubWindow*> MdiFrame::Windows() const {
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : subWindowList(QMdiArea::CreationOrder))
        if (qobject_cast<TForm*>(window->widget())) windows.push_back(window);
    return windows;
}

int MdiFrame::ChildCount() const { return static_cast<int>(Windows().size()); }

TForm* MdiFrame::Child(int index) const {
    const auto windows = Windows();
    return index >= 0 && index < static_cast<int>(windows.size()) ? qobject_cast<TForm*>(windows[index]->widget())
                                                                  : nullptr;
}

TForm* MdiFrame::ActiveChild() const {
    QMdiSubWindow* window = activeSubWindow();
    return window ? qobject_cast<TForm*>(window->widget()) : nullptr;
}

void MdiFrame::SetActiveChild(TForm* form) {
    if (QMdiSubWindow* window = ChildWindow(form)) setActiveSubWindow(window);
}

QMdiSubWindow* MdiFrame::ChildWindow(const TForm* form) const {
    for (QMdiSubWindow* window : Windows())
        if (window->widget() == form) return window;
    return nullptr;
}

bool MdiFrame::CloseChild(TForm* form) {
    // ChildWindow finds only windows whose widget is a TForm, and AddChild wraps each such form in
    // a ChildFrame.
    auto* window = static_cast<ChildFrame*>(ChildWindow(form));
    if (!window || !form->DoCloseQuery()) return false;
    // caMinimize is passed as the default action, so a form that leaves it unchanged is minimised.
    const TCloseAction action = form->DoClose(caMinimize);
    switch (action) {
        case caNone:
            return false;
        case caFree:
            // closing_ lets the close below through; the form is detached first so that
            // TFormDeleter frees it, not the window's deletion of its widget.
            window->closing_ = true;
            window->setWidget(nullptr);
            TFormDeleter()(form);
            window->close();  // the window deletes itself
            return true;
        default:  // a child cannot hide: it is minimised
            window->showMinimized();
            // Answers false because the window stays in the frame.
            return false;
    }
}

void MdiFrame::Cascade() {
    // Each child a title bar's height right of and below the one before, two thirds of the frame in size.
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : Windows())
        if (!window->isMinimized()) shown.push_back(window);
    const QRect area = viewport()->rect();
    // With a 20-pixel title bar and a 600 by 450 viewport, each window is 400 by 300 and the third
    // sits at (40, 40).
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(QRect(QPoint(static_cast<int>(i) * step, static_cast<int>(i) * step), size));
        shown[i]->raise();
    }
}

void MdiFrame::TileHorizontal() {
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : Windows())
        if (!window->isMinimized()) shown.push_back(window);
    if (shown.empty()) return;
    const QRect area = viewport()->rect();
    // Integer division: three windows in 500 pixels get 166 each, leaving 2 pixels unused at the
    // bottom.
    const int height = area.height() / static_cast<int>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(0, static_cast<int>(i) * height, area.width(), height);
    }
}

void MdiFrame::MinimizeAll() {
    for (QMdiSubWindow* window : Windows()) window->showMinimized();
}

void MdiFrame::ArrangeIcons() {
    const QRect area = viewport()->rect();
    int x = 0;
    // Minimised windows are laid left to right with their bottom edges at y, starting from the
    // bottom-left corner; when the next one would pass the right edge, the row restarts one
    // window-height higher.
    int y = area.bottom() + 1;
    for (QMdiSubWindow* window : Windows()) {
        if (!window->isMinimized()) continue;
        const QSize size = window->size();
        // With 160 by 30 icons in a 400-wide area, the third icon makes x + width 480, so it
        // starts a new row 30 pixels up at x 0.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

}  // namespace ui
