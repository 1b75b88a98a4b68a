#include "platform/btrieve/ServerTransaction.h"

#include <cstring>

#include "platform/btrieve/OpenFile.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/Status.h"

namespace btrieve {

bool ServerTransaction::Takes(const OpenFile& open) const {
    return open.file->Kind() == Backend::Server &&
           static_cast<const ServerDataFile&>(*open.file).Location().service == Service();
}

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
    // Only an open that still holds its lock joins (its session notices a drop without a round trip).
    ServerSession& session = ServerSession::For(open.Location().service);
    if (int16_t status = session.Ensure(what)) return status;
    if (int16_t status = session.Usable(open.Location())) return status;
    if (running_ && connection_.Broken()) return connection_.Failure(what, false);
    if (running_ && connection_.TransactionFailed()) return connection_.Failure(what, false);
    std::string sql;
    if (!running_) {
        connection_.AllowReconnect(true);
        const int16_t status = connection_.Ensure(what);
        if (status != kStatusSuccess) return status;
        sql = marked_ ? "BEGIN; SAVEPOINT m; " : "BEGIN; ";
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
        // The failed lock is undone alone; the transaction goes on (unless the deferred writes sent before the
        // lock failed: the connection is given up, and the status is theirs).
        if (!connection_.Broken() && connection_.TransactionFailed() &&
            connection_.Exec("ROLLBACK TO SAVEPOINT j; RELEASE SAVEPOINT j", what))
            return kStatusTransactionError;
        return status;
    }
    Member* member = nullptr;
    for (Member& m : members_)
        if (m.identity.table == identity.table) member = &m;
    if (!member) {
        members_.push_back(Member{identity, ServerDataFile::View(connection_, open), false, false});
        member = &members_.back();
    }
    member->joined = true;
    member->sinceMark = marked_;  // its lock belongs to the savepoint
    ++*open.Shared().writes;      // rows read ahead outside the transaction are dropped
    return kStatusSuccess;
}

int16_t ServerTransaction::Join(const OpenFile& open, bool wait) {
    return Join(static_cast<const ServerDataFile&>(*open.file), open.identity, wait);
}

int16_t ServerTransaction::Mark() {
    if (!running_) {
        marked_ = true;
        return kStatusSuccess;
    }
    if (connection_.Broken()) return connection_.Failure("service \"" + Service() + "\"", false);
    if (connection_.TransactionFailed()) return connection_.Failure("service \"" + Service() + "\"", false);
    // A released savepoint keeps its writes in the transaction.
    const int16_t status =
        connection_.Exec(marked_ ? "RELEASE SAVEPOINT m; SAVEPOINT m" : "SAVEPOINT m", "service \"" + Service() + "\"");
    marked_ = status == kStatusSuccess;
    // The locks taken since the last mark now belong to the transaction itself.
    for (Member& m : members_) m.sinceMark = false;
    return status;
}

int16_t ServerTransaction::UndoToMark() {
    if (!marked_) return kStatusTransactionError;
    if (!running_) return kStatusSuccess;
    if (connection_.Broken()) return connection_.Failure("service \"" + Service() + "\"", false);
    // The server lets go of the table locks taken since the savepoint, and a client waiting for such a table
    // gets it at once. Those tables are locked again without waiting; a table another client took meanwhile
    // leaves the transaction (the undo took its writes) and joins again at its next write.
    std::string tables;
    for (Member& m : members_) {
        if (!m.joined) continue;
        ++*m.view->Shared().writes;  // rows read ahead inside the transaction may be rows the undo took away
        if (!m.sinceMark) continue;
        const StorageLocation& location = m.view->Location();
        tables +=
            (tables.empty() ? "" : ", ") + QuoteIdentifier(location.schema) + "." + QuoteIdentifier(location.table);
    }
    // A table that leaves the transaction below is another client's to write: no position reserved stays.
    connection_.ForgetPositions();
    const std::string what = "service \"" + Service() + "\"";
    std::string sql = "ROLLBACK TO SAVEPOINT m";
    if (!tables.empty())
        sql += "; SAVEPOINT j; LOCK TABLE " + tables + " IN SHARE ROW EXCLUSIVE MODE NOWAIT; RELEASE SAVEPOINT j";
    const int16_t status = connection_.Exec(sql, what);
    if (status == kStatusSuccess || tables.empty() || connection_.Broken()) return status;
    if (!connection_.TransactionFailed() || connection_.Exec("ROLLBACK TO SAVEPOINT j; RELEASE SAVEPOINT j", what))
        return kStatusTransactionError;
    for (Member& m : members_)
        if (m.sinceMark) m.joined = m.sinceMark = false;
    return kStatusSuccess;
}

void ServerTransaction::EndJoins() {
    for (Member& m : members_) {
        if (m.joined) ++*m.view->Shared().writes;
        m.joined = m.sinceMark = false;
    }
    running_ = false;
    marked_ = false;
    connection_.ForgetPositions();
    connection_.AllowReconnect(true);
}

int16_t ServerTransaction::Commit() {
    if (!running_) {
        marked_ = false;  // a mark ends with its transaction, also with one that wrote nothing
        return kStatusSuccess;
    }
    // A failure of the transaction's deferred writes, or of its connection, is answered here with its reason,
    // also when an earlier call answered it already.
    const std::string what = "service \"" + Service() + "\", commit";
    int16_t status;
    if (connection_.Broken()) {
        status = connection_.Failure(what, true);
    } else {
        Result r;
        status = connection_.Commit(r, what);
        // Committing a failed server transaction rolls it back.
        if (status == kStatusSuccess && r && std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
            SetLastErrorText("Database server " + what + ": an earlier statement of the transaction failed");
            status = kStatusTransactionError;
        }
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
