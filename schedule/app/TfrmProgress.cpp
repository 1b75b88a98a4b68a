/*
 * Sets the class name, the caption "Progress" and the loading message.
 */
#include "schedule/app/TfrmProgress.h"

namespace schedule {

TfrmProgress::TfrmProgress(QWidget* owner) : ui::TProgressWindow(owner) {
    SetClassName("TfrmProgress");
    SetCaption("Progress");
    SetMessage("Loading schedule for selected employees");
}

}  // namespace schedule
