// Base of the programs' About boxes: the program's icon, a product label, the version label lblVersion and
// a default button "&Ok" that closes the box. A program's box sets the texts (and adds the suite's version
// to lblVersion where its program does).
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {

class TAboutBox : public TForm {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner = nullptr);

    QLabel* imgIcon;
    QLabel* lblProduct;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QPushButton* btnOk;
};

}  // namespace ui
