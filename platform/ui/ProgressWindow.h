// A modeless progress window: a label, a progress bar and a Cancel button that only sets a flag; the long
// work looks at Cancelled() between steps after calling ProcessMessages.
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

class TProgressWindow : public TForm {
    Q_OBJECT

public:
    explicit TProgressWindow(QWidget* owner = nullptr);

    void SetMessage(const std::string& text);
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    int Position() const;
    void StepBy(int delta);
    bool Cancelled() const { return cancelled_; }

    QLabel* lblMessage;
    QProgressBar* ProgressBar;
    QPushButton* btnCancel;

protected:
    void btnCancelClick() { cancelled_ = true; }

private:
    bool cancelled_ = false;
};

}  // namespace ui
