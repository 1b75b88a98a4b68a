// The process's connection to one database server service, for every read and write outside the engine's
// transactions and bulk loads, and the open modes of the service's tables.
//
// An open of a table registers here: this process counts its opens per table (an exclusive open conflicts
// with any other), and while the process has the table open its session holds an advisory lock on the
// table (shared, or exclusive for an exclusive open) that shows the open to every other client of the
// server, on any workstation: a conflicting open there answers 88. A client that dies drops its session and
// its locks with it. After the server dropped the connection, the next call connects again and takes the
// locks of the tables still open here anew.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/StorageLocation.h"

namespace btrieve {

// The class of the advisory locks that stand for opens of a table (pg_advisory_lock(class, hashtext(name))).
inline constexpr int32_t kOpenLockClass = 0x4852;  // "HR"
// How long a conflicting open or replacement waits for the holder's lock before it answers 88: a client that
// died holds it until the server notices, a moment later.
inline constexpr const char* kDeadHolderWait = "'300ms'";

class ServerSession {
public:
    // The session of `service`, connected at its first use; kept for the life of the process.
    static ServerSession& For(const std::string& service);

    // The connection, connected again if the server dropped it (then the open tables' locks are taken again).
    // Returns 0 or 20 (LastErrorText names the service and `what`).
    int16_t Ensure(const std::string& what);
    ServerConnection& Connection() { return connection_; }

    // One open of the table (after Ensure). Returns 0, 88 when the mode conflicts with an open here or on
    // another client, 20 when the server cannot be reached.
    int16_t Acquire(const StorageLocation& table, bool exclusive);
    void Release(const StorageLocation& table);
    // Whether this process has the table open.
    bool OpenHere(const StorageLocation& table) const;
    // This process's count of writes to the table (see SharedState); stays at one address.
    uint32_t* Writes(const StorageLocation& table);

private:
    explicit ServerSession(const std::string& service) : connection_(service) {}
    struct Entry {
        int opens = 0;
        bool exclusive = false;
        uint32_t writes = 0;
    };
    static std::string Key(const StorageLocation& table) { return table.schema + '.' + table.table; }
    int16_t Lock(const std::string& key, bool exclusive, bool& granted, const std::string& what);

    ServerConnection connection_;
    std::map<std::string, Entry> tables_;  // by schema.table; never erased, so Writes stays put
};

}  // namespace btrieve
