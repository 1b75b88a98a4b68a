#include "reports/app/CommandEnabling.h"

namespace reports {

void TCommandEnabling::EnableEditAction(bool on) {
    state_.edit = on && busy_ == 0;
    Changed();
}

void TCommandEnabling::EnableWindowActions(bool on) {
    state_.windowActions = on;
    Changed();
}

void TCommandEnabling::EnableProfileActions(bool on) {
    state_.close = state_.newOpen = on && busy_ == 0;
    Changed();
}

void TCommandEnabling::MainWindowCreated() {
    state_ = {false, false, false, true};
    Changed();
}

void TCommandEnabling::WindowStarted() {
    ++windows_;
    ++busy_;
    state_ = {false, false, false, false};
    Changed();
}

void TCommandEnabling::WindowFinished() {
    if (busy_ > 0) --busy_;
    if (busy_ > 0) return;
    state_ = {true, true, true, true};
    Changed();
}

void TCommandEnabling::WindowActivated() { EnableProfileActions(true); }

void TCommandEnabling::WindowDeactivated() { EnableProfileActions(false); }

void TCommandEnabling::WindowClosed() {
    if (windows_ > 0) --windows_;
    if (windows_ > 0) return;
    state_.edit = state_.windowActions = state_.close = false;
    state_.newOpen = busy_ == 0;
    Changed();
}

void TCommandEnabling::Changed() {
    if (OnChange) OnChange(state_);
}

}  // namespace reports
