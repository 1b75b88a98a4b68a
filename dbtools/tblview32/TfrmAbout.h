// "About": the viewer's pictures and an OK button; a click on the picture closes it too.
#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace tblview32 {

class TfrmAbout : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    QLabel* imgAbout;
    QLabel* imgIcon;
    QPushButton* btnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tblview32
