#include "platform/btrieve/ServerSession.h"

#include <memory>
#include <utility>

#include "platform/btrieve/Status.h"

namespace btrieve {

std::string LockKeys(int parameter) {
    const std::string p = "$" + std::to_string(parameter);
    return "hashtext(" + p + "), (hashtextextended(" + p + ", 1) >> 32)::int4";
}

std::string OpenLockName(const StorageLocation& table) {
    return "open " + QuoteIdentifier(table.schema) + "." + QuoteIdentifier(table.table);
}

std::string HolderLockName(const StorageLocation& lockFile) {
    return "holder " + QuoteIdentifier(lockFile.schema) + "." + QuoteIdentifier(lockFile.table);
}

namespace {

// Never destroyed, like the engine's registry: the server drops the session when the process ends.
std::map<std::string, std::unique_ptr<ServerSession>>& Sessions() {
    static auto* sessions = new std::map<std::string, std::unique_ptr<ServerSession>>();
    return *sessions;
}

}  // namespace

ServerSession& ServerSession::For(const std::string& service) {
    auto& slot = Sessions()[service];
    if (!slot) slot.reset(new ServerSession(service));
    return *slot;
}

int16_t ServerSession::HoldSnapshot(const std::string& what) {
    if (int16_t status = connection_.Ensure(what)) return status;
    if (SnapshotTooOld()) connection_.EndSnapshot();
    // A process that stands still in its snapshot (stopped, or busy without reads) loses the connection after
    // a few bounds, and with it the snapshot and the locks it holds; the next call connects again and takes
    // the open tables' locks anew.
    return connection_.InSnapshot() ? kStatusSuccess : connection_.BeginSnapshot(what, 4 * SnapshotBound());
}

namespace {
std::chrono::milliseconds snapshotBound = ServerSession::kSnapshotBound;
}  // namespace

std::chrono::milliseconds ServerSession::SnapshotBound() { return snapshotBound; }

void ServerSession::SetSnapshotBound(std::chrono::milliseconds bound) { snapshotBound = bound; }

bool ServerSession::SnapshotTooOld() const {
    return connection_.InSnapshot() &&
           std::chrono::steady_clock::now() - connection_.SnapshotStart() >= SnapshotBound();
}

void ServerSession::EndSnapshots() {
    for (auto& [service, session] : Sessions()) session->connection_.EndSnapshot();
}

ServerSession::ServerSession(const std::string& service) : connection_(service) {
    connection_.OnConnect([this](const std::string& what) { Retake(what); });
}

int16_t ServerSession::Lock(const std::string& key, bool exclusive, bool& granted, const std::string& what) {
    Result r;
    const std::vector<Param> params{Param::String(key)};
    int16_t status = connection_.Run(exclusive ? "SELECT pg_try_advisory_lock(" + LockKeys(1) + ")"
                                               : "SELECT pg_try_advisory_lock_shared(" + LockKeys(1) + ")",
                                     params, r, what);
    granted = status == kStatusSuccess && PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 1;
    if (status != kStatusSuccess || granted) return status;
    // The holder may be a client that just died: the server ends its session a moment later.
    status = connection_.Exec("SET lock_timeout = " + std::string(kDeadHolderWait), what);
    if (status == kStatusSuccess)
        status = connection_.Run(exclusive ? "SELECT pg_advisory_lock(" + LockKeys(1) + ")"
                                           : "SELECT pg_advisory_lock_shared(" + LockKeys(1) + ")",
                                 params, r, what);
    granted = status == kStatusSuccess;
    if (!connection_.Broken()) connection_.Exec("RESET lock_timeout", what);
    return status == kStatusFileLocked ? kStatusSuccess : status;
}

int16_t ServerSession::Ensure(const std::string& what) { return connection_.Ensure(what); }

void ServerSession::Retake(const std::string& what) {
    // A new session holds none of the old one's locks: each open table's lock is taken again, and the table
    // must still be the one the open found (not replaced meanwhile).
    for (auto& [key, entry] : tables_) {
        if (entry.opens == 0 || entry.lost) continue;
        bool granted = false;
        int16_t status = Lock(key, entry.exclusive, granted, what);
        Result r;
        if (status == kStatusSuccess && granted)
            status = connection_.Run("SELECT to_regclass($1)::oid::bigint",
                                     {Param::String(QuoteIdentifier(entry.table.schema) + "." +
                                                    QuoteIdentifier(entry.table.table))},
                                     r, what);
        const bool same = status == kStatusSuccess && granted && !PQgetisnull(r.get(), 0, 0) &&
                          ReadInt64(r.get(), 0, 0) == entry.oid;
        if (same) {
            entry.generation = connection_.Generation();
            continue;
        }
        if (granted) {
            connection_.Run(entry.exclusive ? "SELECT pg_advisory_unlock(" + LockKeys(1) + ")"
                                            : "SELECT pg_advisory_unlock_shared(" + LockKeys(1) + ")",
                            {Param::String(key)}, r, what);
        }
        entry.lost = true;
    }
}

int16_t ServerSession::Usable(const StorageLocation& table) {
    auto it = tables_.find(Key(table));
    if (it == tables_.end() || !it->second.lost) return kStatusSuccess;
    SetLastErrorText("Database server " + table.Describe() +
                     ": the open was lost when the connection to the server dropped (another client opened or "
                     "replaced the table meanwhile); close it and open it again");
    return kStatusFileNotOpen;
}

int16_t ServerSession::Acquire(const StorageLocation& table, bool exclusive) {
    Entry& e = tables_[Key(table)];
    if (e.opens > 0) {
        if (exclusive || e.exclusive) return kStatusIncompatibleMode;
        ++e.opens;
        return kStatusSuccess;
    }
    bool granted = false;
    const int16_t status = Lock(Key(table), exclusive, granted, table.Describe());
    if (status != kStatusSuccess) return status;
    if (!granted) return kStatusIncompatibleMode;
    e.opens = 1;
    e.exclusive = exclusive;
    e.lost = false;
    e.table = table;
    e.generation = connection_.Generation();
    return kStatusSuccess;
}

void ServerSession::Identify(const StorageLocation& table, int64_t oid) { tables_[Key(table)].oid = oid; }

void ServerSession::Release(const StorageLocation& table) {
    auto it = tables_.find(Key(table));
    if (it == tables_.end() || it->second.opens == 0 || --it->second.opens > 0) return;
    const bool lost = std::exchange(it->second.lost, false);
    // A lock that went with an old session is not there to give up, and no connection is made to give it up:
    // a session that dropped, or that the process gave up (the server gave no answer), took it along.
    if (lost || !connection_.Usable() || connection_.Generation() != it->second.generation) return;
    Result r;
    connection_.Run(it->second.exclusive ? "SELECT pg_advisory_unlock(" + LockKeys(1) + ")"
                                         : "SELECT pg_advisory_unlock_shared(" + LockKeys(1) + ")",
                    {Param::String(it->first)}, r, table.Describe());
    it->second.exclusive = false;
}

bool ServerSession::OpenHere(const StorageLocation& table) const {
    auto it = tables_.find(Key(table));
    return it != tables_.end() && it->second.opens > 0;
}

uint32_t* ServerSession::Writes(const StorageLocation& table) { return &tables_[Key(table)].writes; }

}  // namespace btrieve
