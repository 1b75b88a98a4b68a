/*
 * Builds a 16-pixel-wide column of two 16×12 arrow buttons without margins or spacing. Their
 * clicks go to OnClick as true for up and false for down, and nothing is called while OnClick is
 * empty.
 */
#include "accruals/app/AcrlUpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace accruals {

AcrlUpDown::AcrlUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 12);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(true);
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(false);
    });
    setFixedWidth(16);
}

}  // namespace accruals
