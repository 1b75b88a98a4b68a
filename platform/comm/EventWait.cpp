/*
 * Keeps the process-wide list of open ports and drives their pump passes. Ports join in Started
 * and leave in Close; while any is open, a process-messages hook fires due triggers on each Delay,
 * and a single-shot Qt timer, rearmed by TriggersChanged, fires them at the earliest deadline.
 * WaitForEvent blocks on the ports' descriptors up to that deadline, then runs one pass of the
 * hook, Qt's events and every port.
 */
#include "platform/comm/EventWait.h"

#include <poll.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/comm/ComPort.h"
#include "platform/rtl/Clock.h"

namespace comm {

namespace {

std::vector<TComPort*>& OpenPorts() {
    static std::vector<TComPort*> ports;
    return ports;
}

uint64_t blockingPolls = 0;
bool hookInstalled = false;
std::function<void()> previousHook;  // the process-messages hook in place before the first port opened

bool IsOpenPort(TComPort* port) { return std::find(OpenPorts().begin(), OpenPorts().end(), port) != OpenPorts().end(); }

// Runs `action` on each port open now; a handler may close ports meanwhile.
void ForEachPort(const std::function<void(TComPort&)>& action) {
    // A copy, because a handler may open or close ports and change the list; IsOpenPort skips a
    // port closed earlier in the same loop.
    const std::vector<TComPort*> ports = OpenPorts();
    for (TComPort* port : ports)
        if (IsOpenPort(port)) action(*port);
}

void FireAllDueTriggers() {
    ForEachPort([](TComPort& port) { port.FireDueTriggers(); });
}

std::optional<uint32_t> NextDeadline() {
    std::optional<uint32_t> next;
    const uint32_t now = rtl::GetTickCount();
    ForEachPort([&next, now](TComPort& port) {
        const std::optional<uint32_t> due = port.NextTriggerDue(now);
        // Keeps the smallest value over all ports; WaitForEvent and TriggersChanged use it as
        // milliseconds to wait.
        if (due && (!next || *due < *next)) next = due;
    });
    return next;
}

QTimer* TriggerTimer() {
    static QPointer<QTimer> timer;
    // Created only under a Qt application and owned by it; once the application deletes it, the
    // QPointer reads null and a new timer is made on the next call.
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [] {
            FireAllDueTriggers();
            TriggersChanged();
        });
    }
    return timer;
}

}  // namespace

// Any clock other than the system clock counts as a test clock.
bool OnTestClock() { return dynamic_cast<rtl::SystemClock*>(&rtl::CurrentClock()) == nullptr; }

uint64_t BlockingPollCount() { return blockingPolls; }

void AttachPort(TComPort* port) {
    if (IsOpenPort(port)) return;
    OpenPorts().push_back(port);
    if (!hookInstalled) {
        hookInstalled = true;
        // The new hook runs the one it replaces first; DetachPort puts that one back when the last
        // port leaves.
        previousHook = rtl::SetProcessMessagesHook([] {
            if (previousHook) previousHook();
            FireAllDueTriggers();
        });
    }
}

void DetachPort(TComPort* port) {
    std::erase(OpenPorts(), port);
    if (OpenPorts().empty() && hookInstalled) {
        hookInstalled = false;
        rtl::SetProcessMessagesHook(std::move(previousHook));
        previousHook = nullptr;
    }
    TriggersChanged();
}

void TriggersChanged() {
    QTimer* timer = TriggerTimer();
    if (!timer) return;
    // Under a test clock the timer stays stopped, and triggers fire through the hook and
    // WaitForEvent's passes instead. The delay is capped at 2^30 so it fits the int QTimer takes.
    const std::optional<uint32_t> next = OnTestClock() ? std::nullopt : NextDeadline();
    if (next)
        timer->start(static_cast<int>(std::min<uint32_t>(*next, 1u << 30)));
    else
        timer->stop();
}

void WaitForEvent(uint32_t milliseconds) {
    uint32_t wait = milliseconds;
    if (const std::optional<uint32_t> next = NextDeadline()) wait = std::min(wait, *next);

    std::vector<pollfd> fds;
    bool backlog = false;
    ForEachPort([&](TComPort& port) {
        if (port.HasPeerBacklog()) backlog = true;
        if (port.Descriptor() >= 0) fds.push_back(pollfd{port.Descriptor(), POLLIN, 0});
    });
    // Peer answers still queued make the wait zero, so this pass delivers them at once.
    if (backlog) wait = 0;

    if (OnTestClock()) {
        // Under a test clock the descriptors are only checked without waiting, and any wait passes
        // through rtl::Sleep on the run-time clock.
        const bool readable = !fds.empty() && ::poll(fds.data(), fds.size(), 0) > 0;
        if (!readable && wait > 0) rtl::Sleep(wait);
    } else if (wait > 0) {
        // Counts only the waits that really block on the system clock.
        ++blockingPolls;
        ::poll(fds.data(), fds.size(), static_cast<int>(wait));
    }

    // One pass: the hook (which also fires clock-driven timers), Qt's events, every port.
    rtl::Delay(0);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    ForEachPort([](TComPort& port) { port.ProcessCommunications(); });
}

}  // namespace comm
