// The process's connection to one database server service, for every read and write outside the engine's
// transactions and bulk loads, and the open modes of the service's tables.
//
// An open of a table registers here: this process counts its opens per table (an exclusive open conflicts
// with any other), and while the process has the table open its session holds an advisory lock on the
// table (shared, or exclusive for an exclusive open) that shows the open to every other client of the
// server, on any workstation: a conflicting open there answers 88. A client that dies drops its session and
// its locks with it. After the server dropped the connection, the next call connects again and takes the
// locks of the tables still open here anew; an open whose lock another client took meanwhile (an exclusive
// open, a replacement), or whose table was replaced, is lost: every later call on it answers 3 and says why,
// until it is closed.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/StorageLocation.h"

namespace btrieve {

// The two keys of the advisory lock named by the text parameter $<parameter>, as SQL: two independent 32-bit
// hashes of the name (pg_advisory_lock(int4, int4)), so that two names meet only by a 64-bit chance.
std::string LockKeys(int parameter);
// The names of the advisory locks that stand for the opens of a table, and for a holder lock named after a
// lock file (HolderLock): the kind, then schema and table quoted, so that no two meet by their spelling.
std::string OpenLockName(const StorageLocation& table);
std::string HolderLockName(const StorageLocation& lockFile);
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
    // 0 while this process's opens of the table hold; 3 once they are lost (LastErrorText says why).
    int16_t Usable(const StorageLocation& table);
    ServerConnection& Connection() { return connection_; }

    // One open of the table (after Ensure). Returns 0, 88 when the mode conflicts with an open here or on
    // another client, 20 when the server cannot be reached.
    int16_t Acquire(const StorageLocation& table, bool exclusive);
    // The table's identity on the server (its oid) as the open found it under its lock: a table replaced
    // while the connection was down is another one.
    void Identify(const StorageLocation& table, int64_t oid);
    void Release(const StorageLocation& table);
    // Whether this process has the table open.
    bool OpenHere(const StorageLocation& table) const;
    // This process's count of writes to the table (see SharedState); stays at one address.
    uint32_t* Writes(const StorageLocation& table);

    // Inside a read hold (see Engine.h, BeginReadHold), before a read outside transactions: reads run in one
    // read snapshot of the session's connection (ServerConnection::BeginSnapshot), begun here when none runs
    // and begun anew once it is SnapshotBound() old. A connection the server dropped is noticed here, before
    // rows read ahead in its snapshot could be served. Returns 0 or the status of the failure (the read then
    // runs on its own).
    int16_t HoldSnapshot(const std::string& what);
    // The read snapshot runs and is SnapshotBound() old: its rows are not served any more (a read answered
    // after that is read again outside it).
    bool SnapshotTooOld() const;
    // Ends the read snapshot of every session of the process.
    static void EndSnapshots();
    static constexpr std::chrono::milliseconds kSnapshotBound{500};
    // How old a read snapshot may grow (kSnapshotBound unless set): tests of what one snapshot answers set a
    // longer one, so that a slow machine does not end their snapshot early.
    static std::chrono::milliseconds SnapshotBound();
    static void SetSnapshotBound(std::chrono::milliseconds bound);

private:
    explicit ServerSession(const std::string& service);
    struct Entry {
        int opens = 0;
        bool exclusive = false;
        uint32_t writes = 0;
        bool lost = false;
        int64_t oid = 0;
        uint64_t generation = 0;  // the connection that holds the lock
        StorageLocation table;
    };
    static std::string Key(const StorageLocation& table) { return OpenLockName(table); }
    int16_t Lock(const std::string& key, bool exclusive, bool& granted, const std::string& what);
    // After a new connection: the open tables' locks again, or their opens are lost.
    void Retake(const std::string& what);

    ServerConnection connection_;
    std::map<std::string, Entry> tables_;  // by schema.table; never erased, so Writes stays put
};

}  // namespace btrieve
