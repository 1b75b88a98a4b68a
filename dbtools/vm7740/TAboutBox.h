// The maintenance program's About box: its product label carries the suite's version from VM1000.ini.
#pragma once

#include "platform/ui/AboutBox.h"

namespace vm7740 {

class TAboutBox : public ui::TAboutBox {
    Q_OBJECT

public:
    TAboutBox();
};

}  // namespace vm7740
