// TFormIndicator "Time Distribution Report processing.....": the progress form of a report window. It shows
// the employee and the day being evaluated, an animation (a magnifier searching while the run evaluates, a
// book while the engine builds the report) and a Cancel button that sets the form's cancel flag.
#pragma once

#include <QPixmap>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class AnimatedImage;
}

namespace reports {

class TFormIndicator : public ui::TForm {
    Q_OBJECT

public:
    explicit TFormIndicator(QWidget* owner = nullptr);

    bool CancelRequested() const { return cancel_; }

    QLabel* LabelEmpNo;
    QLabel* LabelDay;
    ui::AnimatedImage* AnimatedImage;
    // The hidden pictures the animation is fed from: 12 and 5 frames side by side.
    QPixmap ImageSearch;
    QPixmap ImageBook;
    QPushButton* ButtonCancel;

    static constexpr int kSearchFrames = 12;
    static constexpr int kBookFrames = 5;

    void ButtonCancelClick();
    // Shows the step: the two labels' texts (LabelsChanged follows).
    void ShowStep(const QString& empNo, const QString& day);
    // Shows a picture's frames and starts them; stops and hides the animation.
    void Animate(const QPixmap& picture, int frames);
    void StopAnimation();

protected:
    // Centred on the desktop.
    void FormShow() override;

signals:
    // The labels show a new step (a run's progress for whoever follows it).
    void LabelsChanged();

private:
    bool cancel_ = false;
};

}  // namespace reports
