// An up-down control: two small arrow buttons stacked; a click on either reports which. It holds no
// value of its own: the owner steps whatever edit it stands beside, so that the edit keeps any text.
#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace ui {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    // Vertical (the default): up and down arrows stacked. Horizontal: left and right arrows side by side,
    // the right one reporting as "up".
    Qt::Orientation Orientation() const { return orientation_; }
    void SetOrientation(Qt::Orientation orientation);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    // up: the upper arrow was clicked.
    std::function<void(bool up)> OnClick;

private:
    QToolButton* up_;
    QToolButton* down_;
    Qt::Orientation orientation_ = Qt::Vertical;
};

}  // namespace ui
