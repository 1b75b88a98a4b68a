// TComPort: one serial port as the poller's communication dialog and drivers use it.
//
// Settings are taken at Open. A port is held exclusively across the installation's processes while open
// (a named object per COM number, plus TIOCEXCL on the device), as on the platform the poller was written
// for. The port starts no thread: received bytes are read in pump passes only (the event loop's pass through
// a socket notifier, ProcessCommunications, WaitForEvent), appended to the input buffer, and announced through
// OnTriggerAvail with the count waiting; the handler takes what it wants with GetChar and GetBlock, and what it
// leaves is announced again at the next pass. Timer triggers fire through OnTriggerTimer in the first pass at
// or after their deadline on the run-time clock (see EventWait.h for who runs those passes).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/comm/ComSettings.h"
#include "platform/comm/TimerTriggers.h"
#include "platform/comm/TraceLog.h"

class QSocketNotifier;

namespace win {
class NamedObject;
}

namespace comm {

class TLinePeer;

class TComPort {
public:
    TComPort();
    ~TComPort();
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    // Line settings, used at the next Open. Defaults: Com 1, 9600 baud, no parity, 7 data bits, 1 stop bit.
    int ComNumber() const { return settings_.ComNumber; }
    void SetComNumber(int value) { settings_.ComNumber = value; }
    int Baud() const { return settings_.Baud; }
    void SetBaud(int value) { settings_.Baud = value; }
    TParity Parity() const { return settings_.Parity; }
    void SetParity(TParity value) { settings_.Parity = value; }
    int DataBits() const { return settings_.DataBits; }
    void SetDataBits(int value) { settings_.DataBits = value; }
    int StopBits() const { return settings_.StopBits; }
    void SetStopBits(int value) { settings_.StopBits = value; }
    const TComSettings& Settings() const { return settings_; }

    // Opens the device that "Com n" leads to now (ComSettings.h). Raises EComError, whose text names the port,
    // the device and the system's reason ("Unable to open Com 1 (/dev/ttyS0): No such file or directory").
    // Opening an open port does nothing.
    void Open();
    // Opens the port on an in-process peer instead of a device (held exclusively like a device).
    void OpenOnPeer(TLinePeer& peer);
    // Releases the hold, lowers DTR, drops the triggers and the unread input, closes the trace and log files.
    // Closing a closed port does nothing.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The device the port was last opened on (its Linux path, or "peer:<name>").
    const std::string& Device() const { return device_; }
    // The descriptor the pump watches (-1 when closed or when the line has hung up).
    int Descriptor() const { return lineDown_ ? -1 : fd_; }

    // Writes every byte. A line that takes nothing for a while (5 s on the run-time clock) raises EComError.
    void PutString(std::string_view text);

    // Bytes read and not yet taken.
    int InBuffUsed() const { return static_cast<int>(input_.size()); }
    bool CharReady() const { return !input_.empty(); }
    // The next byte (raises EComError when none is waiting).
    char GetChar();
    // Up to `count` waiting bytes.
    std::string GetBlock(int count);
    void FlushInBuffer() { input_.clear(); }

    // Timer triggers (ticks of 55 ms).
    int AddTimerTrigger();
    void SetTimerTrigger(int handle, int32_t ticks, bool activate);

    // One pump pass for this port: reads what the line holds, raises OnTriggerAvail when bytes wait, and fires
    // the triggers that are due.
    void ProcessCommunications();

    // The data-available event (count of bytes waiting) and the timer-trigger event (handle).
    std::function<void(int count)> OnTriggerAvail;
    std::function<void(int handle)> OnTriggerTimer;

    // Trace and log files (TraceLog.h).
    bool Tracing() const { return files_.Tracing(); }
    void SetTracing(bool on) { files_.SetTracing(on); }
    bool Logging() const { return files_.Logging(); }
    void SetLogging(bool on) { files_.SetLogging(on); }
    const std::string& TraceName() const { return files_.TraceName(); }
    void SetTraceName(const std::string& name) { files_.SetTraceName(name); }
    const std::string& LogName() const { return files_.LogName(); }
    void SetLogName(const std::string& name) { files_.SetLogName(name); }

    // Internal to the pump: whether the line has answers of an in-process peer not yet handed over, and the
    // firing of due triggers.
    bool HasPeerBacklog() const { return !peerBacklog_.empty(); }
    void FireDueTriggers();
    std::optional<uint32_t> NextTriggerDue(uint32_t now) const { return triggers_.NextDue(now); }

private:
    void Hold(const std::string& device);
    void OpenDevice(const std::string& device);
    void OpenPeer(TLinePeer& peer, const std::string& device);
    void Started(const std::string& settingsText);
    void ReadLine();
    void DeliverToPeer();
    void FlushPeerBacklog();
    void LineDown(int error);
    [[noreturn]] void FailOpen(const std::string& device, const std::string& reason);

    TComSettings settings_;
    std::string device_;
    int fd_ = -1;
    bool lineDown_ = false;
    bool inPass_ = false;
    std::unique_ptr<win::NamedObject> hold_;
    std::unique_ptr<QSocketNotifier> notifier_;
    TLinePeer* peer_ = nullptr;
    int peerFd_ = -1;
    std::string peerBacklog_;  // answers the line could not take yet
    std::string input_;
    TTimerTriggers triggers_;
    TTraceLog files_;
};

}  // namespace comm
