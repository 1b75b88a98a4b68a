// Which commands of the report program's main window are enabled: the rules of its report windows' life
// kept apart from the widgets. Edit; the window actions (Cascade, Tile Horizontally, Minimize All, Arrange
// icons and Close All); Close; New and Open. While any report window is busy (its run or its engine's job
// in progress) Close, New, Open and Edit stay disabled whichever window is activated, so that no second run
// or profile save starts inside the first run's message processing.
#pragma once

#include <functional>

namespace reports {

struct TCommandState {
    bool edit = true;
    bool windowActions = true;
    bool close = true;
    bool newOpen = true;

    bool operator==(const TCommandState&) const = default;
};

class TCommandEnabling {
public:
    // The Part's switches: Edit; the window actions with Close All; Close, New and Open. Turning Edit, Close,
    // New or Open on is refused while a report window is busy.
    void EnableEditAction(bool on);
    void EnableWindowActions(bool on);
    void EnableProfileActions(bool on);

    int ReportWindowCount() const { return windows_; }
    int BusyWindowCount() const { return busy_; }
    const TCommandState& State() const { return state_; }

    // The main window of a start that is not the unattended run: no report window yet, so everything but
    // New and Open is off.
    void MainWindowCreated();
    // A report window is created and starts its run (busy).
    void WindowStarted();
    // Its run ended: shown (finished) or closed (cancelled, failed); it is no longer busy.
    void WindowFinished();
    // A report window became the active one, or lost that.
    void WindowActivated();
    void WindowDeactivated();
    // A report window closed (after WindowFinished when it had been busy). The last one takes Edit, Close
    // and the window actions with it; New and Open stay, since nothing else could give them back.
    void WindowClosed();

    // Called after every change of the state.
    std::function<void(const TCommandState&)> OnChange;

private:
    void Changed();

    TCommandState state_;
    int windows_ = 0;
    int busy_ = 0;
};

}  // namespace reports
