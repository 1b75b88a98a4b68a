// An up-down control: two small arrow buttons stacked; a click on either reports which.
#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace accruals {

class AcrlUpDown : public QWidget {
    Q_OBJECT
public:
    explicit AcrlUpDown(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    // up: the upper arrow was clicked.
    std::function<void(bool up)> OnClick;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace accruals
