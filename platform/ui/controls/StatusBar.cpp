/*
 * Lays out sunken text panels in a row, each held at its given width except the last, which
 * stretches. One more label, simple_, spans the whole bar and is shown instead of the panels while
 * SimplePanel is on. AddPanel, SetPanelWidth and SetSimplePanel all end in Arrange, which
 * reapplies widths, stretch and visibility to every panel.
 */
#include "platform/ui/controls/StatusBar.h"

#include <QHBoxLayout>

namespace ui {

namespace {
QLabel* MakePanel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    return label;
}
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), simple_(MakePanel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    // The simple label takes all the stretch; it stays hidden until SimplePanel is turned on.
    layout->addWidget(simple_, 1);
    simple_->hide();
    // The bar is one text line high plus 8 pixels for margins and panel frames.
    setFixedHeight(fontMetrics().height() + 8);
}

int StatusBar::AddPanel(int width, const QString& text) {
    QLabel* panel = MakePanel(this);
    panel->setText(text);
    panels_.push_back(panel);
    widths_.push_back(width);
    static_cast<QHBoxLayout*>(layout())->addWidget(panel);
    Arrange();
    // The index of the new panel, which PanelText and SetPanelText take; those use at() and throw
    // std::out_of_range for a bad index.
    return PanelCount() - 1;
}

QString StatusBar::PanelText(int index) const { return panels_.at(index)->text(); }

void StatusBar::SetPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

int StatusBar::PanelWidth(int index) const { return widths_.at(index); }

void StatusBar::SetPanelWidth(int index, int width) {
    widths_.at(index) = width;
    Arrange();
}

void StatusBar::SetSimplePanel(bool on) {
    simplePanel_ = on;
    Arrange();
}

void StatusBar::Arrange() {
    auto* box = static_cast<QHBoxLayout*>(layout());
    for (size_t i = 0; i < panels_.size(); ++i) {
        QLabel* panel = panels_[i];
        const bool last = i + 1 == panels_.size();
        // The last panel stretches over what is left.
        panel->setMinimumWidth(widths_[i]);
        // Equal minimum and maximum fix a panel's width; only the last one may grow.
        panel->setMaximumWidth(last ? QWIDGETSIZE_MAX : widths_[i]);
        box->setStretchFactor(panel, last ? 1 : 0);
        panel->setVisible(!simplePanel_);
    }
    simple_->setVisible(simplePanel_);
}

}  // namespace ui
