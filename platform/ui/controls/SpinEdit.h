// A spin edit for whole numbers between MinValue and MaxValue; both 0 means no limit, as in the
// class library.
#pragma once

#include <QSpinBox>
#include <functional>

namespace ui {

class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }

    std::function<void()> OnChange;

private:
    void ApplyRange();
    int minValue_ = 0;
    int maxValue_ = 0;
};

}  // namespace ui
