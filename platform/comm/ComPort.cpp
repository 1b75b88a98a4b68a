/*
 * Implements the serial port over a non-blocking descriptor: either a termios device or one end of
 * a Unix socket pair whose other end an in-process peer serves. Open checks the settings, takes
 * the named hold for the COM number, opens and configures the line, and Started then registers the
 * port with the pump and, under a Qt application, a read notifier. Received bytes reach input_
 * only in ReadLine during a pump pass, which then raises OnTriggerAvail and fires due timer
 * triggers. Writes go through WriteAll, which for a peer hands bytes to the peer between partial
 * writes and queues its answers in peerBacklog_. Every open failure goes through FailOpen.
 */
#include "platform/comm/ComPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/comm/ComError.h"
#include "platform/comm/EventWait.h"
#include "platform/comm/LinePeer.h"
#include "platform/rtl/Clock.h"
#include "platform/win/NamedObjects.h"

namespace comm {

namespace {

// How long PutString waits for a line that takes nothing before it gives up.
constexpr uint32_t kWriteTimeoutMs = 5000;

const char* ParityText(TParity parity) {
    switch (parity) {
        case TParity::pOdd:
            return "odd";
        case TParity::pEven:
            return "even";
        default:
            return "none";
    }
}

// Builds the text for the "opened" log line, for example "9600 baud, parity none, 7 data bits, 1
// stop bit"; with 2 stop bits the last word becomes "bits".
std::string SettingsText(const TComSettings& settings) {
    return std::to_string(settings.Baud) + " baud, parity " + ParityText(settings.Parity) + ", " +
           std::to_string(settings.DataBits) + " data bits, " + std::to_string(settings.StopBits) + " stop bit" +
           (settings.StopBits == 1 ? "" : "s");
}

void SetModemLines(int fd, bool raise) {
    // A pseudo-terminal or a socket has no modem lines; the request then fails and changes nothing.
    int bits = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits);
}

// Writes all of `bytes` to a non-blocking descriptor, waiting on the run-time clock while the line is full.
// `drain` runs after every partial write and while waiting (the in-process peer empties its end there).
void WriteAll(int fd, std::string_view bytes, const std::function<void()>& drain, const std::string& what) {
    size_t done = 0;
    // blockedSince marks the start of the current run of attempts that wrote nothing; any byte
    // written clears `blocked`, so the timeout counts only time without progress, not the length
    // of the whole write.
    uint32_t blockedSince = 0;
    bool blocked = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            blocked = false;
            if (drain) drain();
            continue;
        }
        // An interrupted write is retried at once and does not count as a blocked attempt.
        if (n < 0 && errno == EINTR) continue;
        // Any other error ends the write with the caller's prefix and the system's reason; a write
        // that returns 0 falls through and is handled like a full line.
        if (n < 0 && errno != EAGAIN) throw EComError(what + ": " + std::strerror(errno));
        if (!blocked) {
            blocked = true;
            blockedSince = rtl::GetTickCount();
        } else if (rtl::GetTickCount() - blockedSince >= kWriteTimeoutMs) {
            throw EComError(what + ": the line takes no more data");
        }
        // Draining before waiting matters for a peer: the socket pair is full because the peer's
        // end has not been read, so without this the line would stay full until the timeout.
        if (drain) drain();
        // Under a test clock the wait goes through rtl::Sleep, so it passes on the run-time clock
        // the timeout is measured with instead of on the system's.
        if (OnTestClock()) {
            rtl::Sleep(10);
        } else {
            // Waits up to 50 ms for room; the result is not checked because the loop tries the
            // write again either way.
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 50);
        }
    }
}

}  // namespace

TComPort::TComPort() = default;

// Closing here releases the hold, the notifier and the port's place in the pump when an open port
// is destroyed.
TComPort::~TComPort() { Close(); }

// Opens the log only to record the error and closes it again, then closes any descriptor already
// opened and drops the hold, so a failed open leaves the port closed and the COM number free.
// Marked noreturn: it always ends by throwing.
void TComPort::FailOpen(const std::string& device, const std::string& reason) {
    const std::string text = "Unable to open " + PortName(settings_.ComNumber) + " (" + device + "): " + reason;
    files_.Start(PortName(settings_.ComNumber));
    files_.Log("error: " + text);
    files_.Stop();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    hold_.reset();
    throw EComError(text);
}

// The named mutex is created owned; if it already exists, another holder has this COM number open
// and the open fails with EBUSY's text. A creation failure reports the error code CreateMutex
// returned.
void TComPort::Hold(const std::string& device) {
    int error = 0;
    hold_ = win::CreateMutex("Serial port Com" + std::to_string(settings_.ComNumber), true, &error);
    if (!hold_) FailOpen(device, std::strerror(error));
    if (hold_->AlreadyExists()) FailOpen(device, std::strerror(EBUSY));
}

// The device is looked up again at each open, so a changed setting takes effect at the next Open.
// A "peer:<name>" value must name a peer registered in this process; an unknown name fails like a
// missing device.
void TComPort::Open() {
    if (IsOpen()) return;
    CheckSettings(settings_);
    const std::string device = DevicePath(settings_.ComNumber);
    const std::string peerName = PeerName(device);
    if (!peerName.empty()) {
        TLinePeer* peer = FindPeer(peerName);
        if (!peer) FailOpen(device, "no such peer");
        OpenPeer(*peer, device);
    } else {
        OpenDevice(device);
    }
}

// The peer is given directly, so the device text is only the prefix; the hold still uses the COM
// number, so this conflicts with a device open on the same number.
void TComPort::OpenOnPeer(TLinePeer& peer) {
    if (IsOpen()) return;
    CheckSettings(settings_);
    OpenPeer(peer, "peer:");
}

void TComPort::OpenDevice(const std::string& device) {
    Hold(device);
    // O_NONBLOCK keeps reads and writes from stalling the single-threaded pump; O_NOCTTY keeps the
    // device from becoming the process's controlling terminal.
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) FailOpen(device, std::strerror(errno));
    // TIOCEXCL refuses further opens of the device itself, including by processes that do not take
    // the named hold.
    if (::ioctl(fd_, TIOCEXCL) != 0) FailOpen(device, std::strerror(errno));
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) FailOpen(device, std::strerror(errno));
    ApplySettings(settings_, tio);
    // The C library answers EINVAL when the device took none of the changes, as a pseudo-terminal that is
    // already set up does with the framing it ignores; the read-back below decides.
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0 && errno != EINVAL) FailOpen(device, std::strerror(errno));
    termios kept{};
    if (::tcgetattr(fd_, &kept) != 0) FailOpen(device, std::strerror(errno));
    // Only the speeds decide success; framing the device ignores is reported in the log text
    // instead of failing the open.
    if (cfgetospeed(&kept) != cfgetospeed(&tio) || cfgetispeed(&kept) != cfgetispeed(&tio))
        FailOpen(device, "the device does not take " + std::to_string(settings_.Baud) + " baud");
    ::tcflush(fd_, TCIFLUSH);
    SetModemLines(fd_, true);
    device_ = device;
    std::string text = SettingsText(settings_);
    // A pseudo-terminal keeps 8 data bits without parity whatever it is told; say so where it matters.
    const tcflag_t framing = CSIZE | PARENB;
    // Example: asked for 7 data bits with even parity, a device that keeps CS8 without PARENB logs
    // "... (the device keeps 8 data bits, no parity)".
    if ((kept.c_cflag & framing) != (tio.c_cflag & framing))
        text += " (the device keeps " + std::string((kept.c_cflag & CSIZE) == CS7 ? "7" : "8") + " data bits, " +
                ((kept.c_cflag & PARENB) ? "parity" : "no parity") + ")";
    Started(text);
}

// fd_ is the port's end and peerFd_ the peer's; the peer does not read its end itself,
// DeliverToPeer reads it and passes the bytes to Receive. LineOpened runs after Started, so the
// port is already registered with the pump when the peer hears of it.
void TComPort::OpenPeer(TLinePeer& peer, const std::string& device) {
    Hold(device);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        FailOpen(device, std::strerror(errno));
    fd_ = pair[0];
    peerFd_ = pair[1];
    peer_ = &peer;
    device_ = device;
    Started(SettingsText(settings_));
    peer_->LineOpened();
}

void TComPort::Started(const std::string& settingsText) {
    // A hang-up from an earlier open must not carry over, or the new line would never be read.
    lineDown_ = false;
    input_.clear();
    files_.Start(PortName(settings_.ComNumber));
    files_.Log("opened " + device_ + ": " + settingsText);
    AttachPort(this);
    // Without a Qt application there is no notifier; bytes are then read only through
    // ProcessCommunications or WaitForEvent.
    if (QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            // Nothing may leave a Qt slot by exception: a handler's error is reported and the pass ends.
            try {
                ProcessCommunications();
            } catch (const std::exception& error) {
                files_.Log(std::string("error: ") + error.what());
                std::cerr << PortName(settings_.ComNumber) << ": " << error.what() << std::endl;
            }
        });
    }
}

void TComPort::Close() {
    if (!IsOpen()) return;
    // The notifier goes first so no slot runs on a descriptor about to be closed.
    notifier_.reset();
    if (peer_) {
        ::close(peerFd_);
        peerFd_ = -1;
        // peer_ is cleared before LineClosed runs, so during the callback the port no longer
        // counts as being on a peer.
        TLinePeer* peer = std::exchange(peer_, nullptr);
        peer->LineClosed();
    } else {
        SetModemLines(fd_, false);
    }
    ::close(fd_);
    fd_ = -1;
    peerBacklog_.clear();
    input_.clear();
    triggers_.Clear();
    hold_.reset();
    DetachPort(this);
    files_.Log("closed");
    files_.Stop();
}

void TComPort::PutString(std::string_view text) {
    if (!IsOpen()) throw EComError(PortName(settings_.ComNumber) + ": the port is not open");
    if (text.empty()) return;
    // Traced before writing, so a write that fails still shows in the trace what was attempted.
    files_.Trace(TDirection::dOut, text);
    try {
        WriteAll(fd_, text, peer_ ? std::function<void()>([this] { DeliverToPeer(); }) : nullptr,
                 "Unable to write to " + PortName(settings_.ComNumber) + " (" + device_ + ")");
    } catch (const EComError& error) {
        // The error is logged here and rethrown to the caller.
        files_.Log(std::string("error: ") + error.what());
        throw;
    }
}

// Reads everything waiting on the peer's end and queues each of the peer's answers;
// FlushPeerBacklog then puts what the line takes on the port's side, and the rest waits for
// ReadLine or the next delivery.
void TComPort::DeliverToPeer() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(peerFd_, buffer, sizeof buffer);
        if (n <= 0) break;
        peerBacklog_ += peer_->Receive(std::string_view(buffer, static_cast<size_t>(n)));
    }
    FlushPeerBacklog();
}

void TComPort::FlushPeerBacklog() {
    while (!peerBacklog_.empty()) {
        const ssize_t n = ::write(peerFd_, peerBacklog_.data(), peerBacklog_.size());
        if (n <= 0) break;  // the line is full: the rest goes at a later pass
        peerBacklog_.erase(0, static_cast<size_t>(n));
    }
}

char TComPort::GetChar() {
    if (input_.empty()) throw EComError(PortName(settings_.ComNumber) + ": no character waiting");
    const char c = input_.front();
    input_.erase(0, 1);
    return c;
}

std::string TComPort::GetBlock(int count) {
    // A negative count takes nothing; a count above what waits takes all. Example: 5 bytes waiting
    // and count 8 returns the 5 and empties input_.
    const size_t n = std::min(input_.size(), static_cast<size_t>(std::max(0, count)));
    std::string block = input_.substr(0, n);
    input_.erase(0, n);
    return block;
}

int TComPort::AddTimerTrigger() { return triggers_.Add(); }

void TComPort::SetTimerTrigger(int handle, int32_t ticks, bool activate) {
    // An unknown handle is ignored without error.
    if (!triggers_.Known(handle)) return;
    const bool cancelled = triggers_.Set(handle, ticks, activate, rtl::GetTickCount());
    if (activate)
        files_.Log("trigger " + std::to_string(handle) + " set: " + std::to_string(ticks) + " ticks");
    else if (cancelled)
        files_.Log("trigger " + std::to_string(handle) + " cancelled");
    // Rearms the shared Qt timer for the earliest deadline across all open ports.
    TriggersChanged();
}

// The port stays open and keeps fd_ until Close, but Descriptor then answers -1 and the notifier
// is gone, so neither the pump nor Qt keeps waking on a descriptor that would report readiness
// forever.
void TComPort::LineDown(int error) {
    lineDown_ = true;
    notifier_.reset();
    files_.Log(std::string("error: the line hung up (") + std::strerror(error) + ")");
}

void TComPort::ReadLine() {
    if (lineDown_) return;
    // Answers the peer's end could not take earlier are pushed first, so they can reach fd_ in
    // this same read.
    if (peer_) FlushPeerBacklog();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            files_.Trace(TDirection::dIn, std::string_view(buffer, static_cast<size_t>(n)));
            input_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A terminal read with VMIN and VTIME 0 answers 0 when nothing waits; the in-process peer's end stays
        // open while the port is.
        if (n == 0 || errno == EAGAIN) return;
        // EIO from a pseudo-terminal whose other side has closed, or a device gone.
        LineDown(errno);
        return;
    }
}

void TComPort::ProcessCommunications() {
    // inPass_ stops re-entry, for example from an OnTriggerAvail handler that runs a pump pass
    // itself, which would otherwise read and announce again inside the first announcement.
    if (!IsOpen() || inPass_) return;
    inPass_ = true;
    try {
        ReadLine();
        // The count is everything waiting, including bytes an earlier handler left unread.
        if (!input_.empty() && OnTriggerAvail) OnTriggerAvail(static_cast<int>(input_.size()));
        inPass_ = false;
    } catch (...) {
        // The flag is cleared on any exception too, or the port would never run a pass again.
        inPass_ = false;
        throw;
    }
    // Triggers fire after inPass_ is cleared, so a trigger handler may run a pump pass of its own.
    FireDueTriggers();
}

void TComPort::FireDueTriggers() {
    if (!IsOpen()) return;
    for (const int handle : triggers_.TakeDue(rtl::GetTickCount())) {
        files_.Log("trigger " + std::to_string(handle) + " fired");
        if (OnTriggerTimer) OnTriggerTimer(handle);
        // Checked after each handler, so the remaining handles returned by TakeDue are not fired
        // on a closed port.
        if (!IsOpen()) return;  // the handler closed the port
    }
}

}  // namespace comm
