// A timer that raises OnTimer every Interval milliseconds while it is enabled (an interval of 0
// never fires). In a running program a Qt timer drives it. Tests switch every timer over to the
// run-time clock (rtl::CurrentClock, a manual clock in tests) instead: then a timer fires only when
// FireDueTimers finds its interval passed on that clock's tick count, at most once per call, as
// the platform merges timer messages that pile up. While timers are driven by the clock, serving
// messages through the run-time helpers' hook (rtl::Delay) fires the due ones as well.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

namespace ui {

class Timer : public QObject {
    Q_OBJECT

public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    int Interval() const { return interval_; }
    // A new interval starts the count again.
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

    // Installed in the run-time helpers' process-messages hook in front of the hook already there,
    // which is put back when switched off.
    static void SetDrivenByClock(bool on);
    static bool DrivenByClock();
    // Fires every enabled timer whose interval has passed on the clock; answers how many fired.
    static int FireDueTimers();
    // Milliseconds on the clock until the first enabled timer is due (0 when one is), none when no timer is
    // enabled.
    static std::optional<uint32_t> TimeToNextDue();

private:
    void Restart();
    void Tick();

    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = true;
    uint32_t startTick_ = 0;  // the clock's tick count when the current interval began
};

}  // namespace ui
