#include "platform/btrieve/ServerTransaction.h"

#include <cstring>

#include "platform/btrieve/Status.h"

namespace btrieve {

DataFile* ServerTransaction::Find(const FileIdentity& identity) const {
    for (const Member& m : members_)
        if (m.joined && m.identity.table == identity.table) return m.view.get();
    return nullptr;
}

int ServerTransaction::JoinedCount() const {
    int n = 0;
    for (const Member& m : members_) n += m.joined;
    return n;
}

int16_t ServerTransaction::Join(const ServerDataFile& open, const FileIdentity& identity, bool wait) {
    const std::string what = open.Location().Describe();
    if (running_ && connection_.Broken()) return kStatusRecordManagerInactive;
    if (running_ && connection_.TransactionFailed()) return kStatusTransactionError;
    std::string sql;
    if (!running_) {
        connection_.AllowReconnect(true);
        const int16_t status = connection_.Ensure(what);
        if (status != kStatusSuccess) return status;
        sql = "BEGIN; ";
    }
    const std::string table = QuoteIdentifier(open.Location().schema) + "." + QuoteIdentifier(open.Location().table);
    sql += "SAVEPOINT j; LOCK TABLE " + table + " IN SHARE ROW EXCLUSIVE MODE" + (wait ? "" : " NOWAIT") +
           "; RELEASE SAVEPOINT j";
    const int16_t status = connection_.Exec(sql, what);
    if (!running_ && connection_.InTransaction()) {
        running_ = true;
        connection_.AllowReconnect(false);
    }
    if (status != kStatusSuccess) {
        // The failed lock is undone alone; the transaction goes on.
        if (connection_.TransactionFailed() && connection_.Exec("ROLLBACK TO SAVEPOINT j; RELEASE SAVEPOINT j", what))
            return kStatusTransactionError;
        return status;
    }
    Member* member = nullptr;
    for (Member& m : members_)
        if (m.identity.table == identity.table) member = &m;
    if (!member) {
        members_.push_back(Member{identity, ServerDataFile::View(connection_, open), false});
        member = &members_.back();
    }
    member->joined = true;
    ++*open.Shared().writes;  // rows read ahead outside the transaction are dropped
    return kStatusSuccess;
}

void ServerTransaction::EndJoins() {
    for (Member& m : members_) {
        if (m.joined) ++*m.view->Shared().writes;
        m.joined = false;
    }
    running_ = false;
    connection_.AllowReconnect(true);
}

int16_t ServerTransaction::Commit() {
    if (!running_) return kStatusSuccess;
    int16_t status = kStatusRecordManagerInactive;
    if (!connection_.Broken()) {
        Result r;
        status = connection_.Exec("COMMIT", r, "service \"" + Service() + "\"");
        // Committing a failed server transaction rolls it back.
        if (status == kStatusSuccess && std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
            status = kStatusTransactionError;
    }
    EndJoins();
    return status;
}

void ServerTransaction::Rollback() {
    if (running_ && !connection_.Broken()) connection_.Exec("ROLLBACK", "service \"" + Service() + "\"");
    EndJoins();
}

void ServerTransaction::Close() {
    Rollback();
    members_.clear();
    connection_.Close();
}

}  // namespace btrieve
