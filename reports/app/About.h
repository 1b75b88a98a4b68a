// TAboutBox " About this program" of the report program: the program's name and number, the product, and
// "Version " with the suite's version from VM1000.ini [Version] "Ver" (default "4.5").
#pragma once

#include "platform/ui/AboutBox.h"

class QLabel;

namespace reports {

class TAboutBox : public ui::TAboutBox {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner = nullptr);

    QLabel* LabelProgram;

protected:
    void FormCreate() override;
};

}  // namespace reports
