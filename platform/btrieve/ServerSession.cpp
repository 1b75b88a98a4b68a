#include "platform/btrieve/ServerSession.h"

#include <memory>

#include "platform/btrieve/Status.h"

namespace btrieve {

ServerSession& ServerSession::For(const std::string& service) {
    // Never destroyed, like the engine's registry: the server drops the session when the process ends.
    static auto* sessions = new std::map<std::string, std::unique_ptr<ServerSession>>();
    auto& slot = (*sessions)[service];
    if (!slot) slot.reset(new ServerSession(service));
    return *slot;
}

int16_t ServerSession::Lock(const std::string& key, bool exclusive, bool& granted, const std::string& what) {
    Result r;
    const std::vector<Param> params{Param::Int32(kOpenLockClass), Param::String(key)};
    int16_t status = connection_.Run(exclusive ? "SELECT pg_try_advisory_lock($1, hashtext($2))"
                                               : "SELECT pg_try_advisory_lock_shared($1, hashtext($2))",
                                     params, r, what);
    granted = status == kStatusSuccess && PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 1;
    if (status != kStatusSuccess || granted) return status;
    // The holder may be a client that just died: the server ends its session a moment later.
    status = connection_.Exec("SET lock_timeout = " + std::string(kDeadHolderWait), what);
    if (status == kStatusSuccess)
        status = connection_.Run(exclusive ? "SELECT pg_advisory_lock($1, hashtext($2))"
                                           : "SELECT pg_advisory_lock_shared($1, hashtext($2))",
                                 params, r, what);
    granted = status == kStatusSuccess;
    if (!connection_.Broken()) connection_.Exec("RESET lock_timeout", what);
    return status == kStatusFileLocked ? kStatusSuccess : status;
}

int16_t ServerSession::Ensure(const std::string& what) {
    const int16_t status = connection_.Ensure(what);
    if (status != kStatusSuccess || !connection_.Reconnected()) return status;
    // A new session holds none of the old one's locks.
    for (const auto& [key, entry] : tables_) {
        bool granted = false;
        if (entry.opens > 0) Lock(key, entry.exclusive, granted, what);
    }
    return kStatusSuccess;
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
    return kStatusSuccess;
}

void ServerSession::Release(const StorageLocation& table) {
    auto it = tables_.find(Key(table));
    if (it == tables_.end() || it->second.opens == 0 || --it->second.opens > 0) return;
    if (connection_.Broken()) return;  // the lock went with the old session
    Result r;
    connection_.Run(it->second.exclusive ? "SELECT pg_advisory_unlock($1, hashtext($2))"
                                         : "SELECT pg_advisory_unlock_shared($1, hashtext($2))",
                    {Param::Int32(kOpenLockClass), Param::String(it->first)}, r, table.Describe());
    it->second.exclusive = false;
}

bool ServerSession::OpenHere(const StorageLocation& table) const {
    auto it = tables_.find(Key(table));
    return it != tables_.end() && it->second.opens > 0;
}

uint32_t* ServerSession::Writes(const StorageLocation& table) { return &tables_[Key(table)].writes; }

}  // namespace btrieve
