/*
 * Puts two tool buttons in a box layout with no margins or spacing. A click on the first reports
 * OnClick(true), a click on the second reports OnClick(false), and nothing happens when no handler
 * is set. SetOrientation changes the box direction, arrow shapes and fixed sizes, so the same
 * buttons work stacked or side by side.
 */
#include "platform/ui/controls/UpDown.h"

#include <QBoxLayout>
#include <QToolButton>

namespace ui {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(true);
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(false);
    });
    // This runs after the layout is installed, because SetOrientation casts layout() to
    // QBoxLayout.
    SetOrientation(Qt::Vertical);
}

void UpDown::SetOrientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    const bool vertical = orientation == Qt::Vertical;
    // Horizontal: the left arrow (down) first, then the right one (up).
    layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    up_->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
    down_->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
    // Vertical: two 16x12 buttons fill the 16x24 control. Horizontal: two 16x16 buttons fill
    // 32x16.
    for (QToolButton* b : {up_, down_}) b->setFixedSize(vertical ? QSize(16, 12) : QSize(16, 16));
    if (vertical) {
        setFixedSize(16, 24);
    } else {
        setFixedSize(32, 16);
    }
}

}  // namespace ui
