// The schedule editor's About box (caption "About HorSchedule"): "VM3370.EXE - HorSchedule" and the
// version label "Horalis Version" followed by the suite's version from VM1000.ini [Version] "Ver".
#pragma once

#include "platform/ui/AboutBox.h"

namespace schedule {

class TfrmAbout : public ui::TAboutBox {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner = nullptr);

protected:
    void FormCreate() override;
};

}  // namespace schedule
