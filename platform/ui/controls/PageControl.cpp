/*
 * Routes every page change the user starts through SelectPageByUser: a click on a tab, the arrow
 * keys on the tab bar, and Ctrl+Tab or Ctrl+PageUp/PageDown in the control. SelectPageByUser asks
 * OnChanging and sets userChange_ around the switch. The currentChanged signal raises OnChange
 * only while that flag is set, so changes made in code stay silent.
 */
#include "platform/ui/controls/PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

#include "platform/ui/controls/Events.h"

namespace ui {

namespace {

// The tab bar sends every change the user asks for through the page control's veto.
class VetoTabBar : public QTabBar {
public:
    explicit VetoTabBar(PageControl& owner) : owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int index = tabAt(event->position().toPoint());
        // Returning without the base handler keeps the tab bar from switching on its own and
        // skipping the veto; other buttons, the current tab and empty space go to the base.
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex()) {
            owner_.SelectPageByUser(index);
            return;
        }
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        int step = 0;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) step = -1;
        if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) step = 1;
        if (step == 0) return QTabBar::keyPressEvent(event);
        const int index = owner_.NextShownPage(step);
        if (index >= 0) owner_.SelectPageByUser(index);
    }
    // Ignored, so the wheel never turns tabs past the veto.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    PageControl& owner_;
};

}  // namespace

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new VetoTabBar(*this));
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (userChange_) Fire(OnChange);
    });
}

QWidget* PageControl::AddPage(const QString& caption) {
    auto* page = new QWidget;
    addTab(page, caption);
    return page;
}

void PageControl::SetActivePageIndex(int index) { setCurrentIndex(index); }

void PageControl::SetActivePage(QWidget* page) { SetActivePageIndex(indexOf(page)); }

void PageControl::SetTabVisible(int index, bool visible) { setTabVisible(index, visible); }

bool PageControl::SelectPageByUser(int index) {
    if (index < 0 || index >= count() || index == currentIndex() || !isTabVisible(index) || !isTabEnabled(index))
        return false;
    bool allowChange = true;
    Fire(OnChanging, allowChange);
    if (!allowChange) return false;
    // currentChanged is emitted inside setCurrentIndex, so the flag set here is what marks that
    // change as the user's.
    userChange_ = true;
    setCurrentIndex(index);
    userChange_ = false;
    return true;
}

int PageControl::NextShownPage(int step) const {
    const int n = count();
    for (int i = 1; i < n; ++i) {
        // Adding n before the second modulo keeps the index non-negative: with 4 pages, current 0
        // and step -1, i = 1 gives ((-1 % 4) + 4) % 4 = 3. The current page itself is never tried.
        const int index = ((currentIndex() + step * i) % n + n) % n;
        if (isTabVisible(index) && isTabEnabled(index)) return index;
    }
    return -1;
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) step = 1;
    if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) step = -1;
    if (step == 0) return QTabWidget::keyPressEvent(event);
    const int index = NextShownPage(step);
    if (index >= 0) SelectPageByUser(index);
}

}  // namespace ui
