// In-process peers: the other end of a serial line, living in the test's own process.
//
// A port opened on a peer (TComPort::OpenOnPeer, or a [Serial Ports] value "peer:<name>" naming a registered
// peer) talks to it through a socket pair, so the port reads its answers through the same descriptor path as
// a device's. Every byte the port writes reaches Receive at once; what Receive answers is written to the
// line and becomes readable at the port's next pump pass. Peers run under the test clock: a peer that answers
// nothing stays silent, and the waits of the port's user time out on that clock.
#pragma once

#include <string>
#include <string_view>

namespace comm {

class TLinePeer {
public:
    virtual ~TLinePeer() = default;
    // Bytes the host wrote; the answer (possibly empty) goes back on the line.
    virtual std::string Receive(std::string_view bytes) = 0;
    // The host opened or closed the line (raised and dropped DTR).
    virtual void LineOpened() {}
    virtual void LineClosed() {}
};

// Registers a peer under a name for "peer:<name>" devices; the caller keeps ownership and unregisters it
// before destroying it. A second registration of a name replaces the first.
void RegisterPeer(const std::string& name, TLinePeer* peer);
void UnregisterPeer(const std::string& name);
// The registered peer, or nullptr.
TLinePeer* FindPeer(const std::string& name);

}  // namespace comm
