// A progress bar: a position between Min and Max, moved by Step.
#pragma once

#include <QProgressBar>

namespace ui {

class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int value) { setMinimum(value); }
    int Max() const { return maximum(); }
    void SetMax(int value) { setMaximum(value); }
    int Position() const { return value() < minimum() ? minimum() : value(); }
    void SetPosition(int position);
    int Step = 10;
    void StepIt() { StepBy(Step); }
    void StepBy(int delta) { SetPosition(Position() + delta); }
};

}  // namespace ui
