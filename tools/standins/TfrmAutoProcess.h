// The "Auto Process" stand-in's window: the suite's outside scheduler window, which the database maintenance
// program looks for by its title and asks to close. It only shows that it runs; a close request ends it.
#pragma once

#include "platform/ui/Form.h"

namespace standins {

inline constexpr const char* kAutoProcessTitle = "Auto Process";

class TfrmAutoProcess : public ui::TForm {
    Q_OBJECT

public:
    TfrmAutoProcess();
};

}  // namespace standins
