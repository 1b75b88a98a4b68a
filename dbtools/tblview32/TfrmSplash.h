// The splash window: a borderless picture centred on the screen, shown while the viewer starts.
#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace tblview32 {

class TfrmSplash : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* owner = nullptr);

    QLabel* imgSplash;
};

// Shows the splash and lets messages run until 3e-5 of a day has passed on the run-time clock.
void ShowSplash(TfrmSplash& splash);

}  // namespace tblview32
