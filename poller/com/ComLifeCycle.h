// The dialog's life cycle, carried in its timer's Tag: 0 created (timer off); 1 shown, the operation starts at
// the next tick; 2 the operation runs (timer off); 3 done, the next tick closes the dialog, or for an
// information message counts its seconds.
#pragma once

namespace poller {

enum class TComTickAction {
    None,      // nothing to do
    Execute,   // run the operation
    Continue,  // an information message still counting its seconds
    Close,     // close the dialog
};

class TComLifeCycle {
public:
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    int TickCount() const { return tickCount_; }

    // Answers whether the showing starts the operation (not while it is already running).
    bool Show();
    // One timer tick for the operation; afterwards the Tag is 3 and the timer runs again.
    TComTickAction Tick(int operation, int informationSeconds);

private:
    int tag_ = 0;
    int tickCount_ = 0;
};

}  // namespace poller
