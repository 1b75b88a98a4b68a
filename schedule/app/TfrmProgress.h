// The progress dialog of a load (caption "Progress"): "Loading schedule for selected employees", a bar and
// "&Cancel", which only sets Cancelled; the load looks at it before every employee.
#pragma once

#include "platform/ui/ProgressWindow.h"

namespace schedule {

class TfrmProgress : public ui::TProgressWindow {
    Q_OBJECT

public:
    explicit TfrmProgress(QWidget* owner = nullptr);
};

}  // namespace schedule
