/*
 * Name-to-peer registry in one function-local static map. Registering a name overwrites any
 * earlier entry, unregistering erases it, and looking up an absent name gives nullptr.
 */
#include "platform/comm/LinePeer.h"

#include <map>

namespace comm {

namespace {

std::map<std::string, TLinePeer*>& Peers() {
    static std::map<std::string, TLinePeer*> peers;
    return peers;
}

}  // namespace

void RegisterPeer(const std::string& name, TLinePeer* peer) { Peers()[name] = peer; }

void UnregisterPeer(const std::string& name) { Peers().erase(name); }

TLinePeer* FindPeer(const std::string& name) {
    const auto found = Peers().find(name);
    return found == Peers().end() ? nullptr : found->second;
}

}  // namespace comm
