/*
 * Steps the dialog's Tag through its life cycle: Show refuses while an operation runs, and each
 * Tick counts itself and picks the next action from the Tag.
 */
#include "poller/com/ComLifeCycle.h"

namespace poller {

bool TComLifeCycle::Show() {
    if (tag_ == 2) return false;
    tag_ = 1;
    return true;
}

TComTickAction TComLifeCycle::Tick(int operation, int informationSeconds) {
    ++tickCount_;
    TComTickAction action = TComTickAction::None;
    if (tag_ == 1)
        action = TComTickAction::Execute;
    else if (tag_ >= 3)
        action = operation == 9 && tickCount_ < informationSeconds ? TComTickAction::Continue : TComTickAction::Close;
    return action;
}

}  // namespace poller
