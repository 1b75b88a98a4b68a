#include "platform/btrieve/FileTransaction.h"

#include "platform/btrieve/BusyWait.h"
#include "platform/btrieve/OpenFile.h"
#include "platform/btrieve/Status.h"

namespace btrieve {
namespace {

int16_t Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? kStatusSuccess : StatusFromSqlite(rc);
}

// Runs `sql` through the statement in `slot`, prepared at its first use and kept with the connection.
int16_t Run(sqlite3* db, const std::string& sql, sqlite3_stmt*& slot) {
    if (!slot) {
        const int rc = sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(slot);
            slot = nullptr;
            return StatusFromSqlite(rc);
        }
    }
    const int rc = sqlite3_step(slot);
    sqlite3_reset(slot);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? kStatusSuccess : StatusFromSqlite(rc);
}

}  // namespace

FileTransaction::~FileTransaction() { Rollback(); }

namespace {

bool Same(const FileIdentity& a, const FileIdentity& b) { return !(a < b) && !(b < a); }

}  // namespace

bool FileTransaction::Takes(const OpenFile& open) const { return open.file->Kind() == Backend::Files; }

DataFile* FileTransaction::Find(const FileIdentity& identity) const {
    for (const Member& m : members_)
        if (Same(m.identity, identity)) return m.joined ? m.view.get() : nullptr;
    return nullptr;
}

std::vector<FileIdentity> FileTransaction::Files() const {
    std::vector<FileIdentity> files;
    for (const Member& m : members_)
        if (m.joined) files.push_back(m.identity);
    return files;
}

std::vector<FileIdentity> FileTransaction::AttachedFiles() const {
    std::vector<FileIdentity> files;
    for (const Member& m : members_) files.push_back(m.identity);
    return files;
}

int16_t FileTransaction::Connect(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return rc == SQLITE_CANTOPEN ? kStatusAccessDenied : StatusFromSqlite(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    SetBusyWait(db_, kBusyTimeoutMs);
    // Without a schema name the journal mode also applies to every database attached later. A deferred
    // BEGIN takes no lock: each file's lock is taken by Lock, with the busy timeout the caller chose.
    int16_t status = Exec(db_, "PRAGMA journal_mode=DELETE");
    if (status == kStatusSuccess) status = Exec(db_, "BEGIN");
    running_ = status == kStatusSuccess;
    if (running_) status = Started();
    if (status != kStatusSuccess) {
        sqlite3_close(db_);
        db_ = nullptr;
        running_ = markTaken_ = false;
    }
    return status;
}

int16_t FileTransaction::Started() {
    if (!marked_ || markTaken_) return kStatusSuccess;
    const int16_t status = Exec(db_, "SAVEPOINT m");
    markTaken_ = status == kStatusSuccess;
    return status;
}

int16_t FileTransaction::Mark() {
    if (!running_) {
        marked_ = true;
        return kStatusSuccess;
    }
    if (sqlite3_get_autocommit(db_)) return kStatusTransactionError;  // SQLite abandoned it
    // Inside BEGIN a released savepoint commits nothing: its writes stay in the transaction.
    const int16_t status = Exec(db_, markTaken_ ? "RELEASE m; SAVEPOINT m" : "SAVEPOINT m");
    marked_ = markTaken_ = status == kStatusSuccess;
    return status;
}

int16_t FileTransaction::UndoToMark() {
    if (!marked_) return kStatusTransactionError;
    if (!running_) return kStatusSuccess;
    if (!markTaken_ || sqlite3_get_autocommit(db_)) return kStatusTransactionError;
    const int16_t status = Exec(db_, "ROLLBACK TO m");
    // Rows read ahead inside the transaction may be rows the undo took away.
    for (Member& m : members_)
        if (m.joined && m.view) ++*m.view->Shared().writes;
    return status;
}

int16_t FileTransaction::Attach(const std::string& path, const std::string& schema) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS ?2", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, schema.data(), static_cast<int>(schema.size()), SQLITE_STATIC);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? kStatusSuccess : StatusFromSqlite(rc);
}

int16_t FileTransaction::Lock(Member& member, bool wait) {
    // A write statement that changes nothing still opens a write transaction on its database, which takes
    // the RESERVED lock: other writers are kept out, readers are not. It must be the first use of that
    // database in the transaction: SQLite waits on a busy lock only for a database it has not read yet.
    SetBusyWait(db_, wait ? kBusyTimeoutMs : 0);
    const int16_t status = Run(db_, "UPDATE " + member.schema + ".spec SET id = id WHERE 0", member.lock);
    SetBusyWait(db_, kBusyTimeoutMs);
    return status;
}

std::string FileTransaction::FreeSchema() {
    if (static_cast<int>(members_.size()) < kMaxFiles) {
        for (int n = 1;; ++n) {
            const std::string schema = "t" + std::to_string(n);
            bool used = false;
            for (const Member& m : members_) used = used || m.schema == schema;
            if (!used) return schema;
        }
    }
    // Full: a file kept from an earlier transaction and not used by this one makes room. SQLite detaches a
    // database inside a transaction as long as the transaction has not touched it.
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->joined || it->schema == "main") continue;
        it->view.reset();  // its statements first
        sqlite3_finalize(it->lock);
        const std::string schema = it->schema;
        if (Exec(db_, ("DETACH DATABASE " + schema).c_str()) != kStatusSuccess) return std::string();
        FileLocks::Instance().Release(it->identity);
        members_.erase(it);
        return schema;
    }
    return std::string();
}

int16_t FileTransaction::Join(const OpenFile& open, bool wait) {
    if (running_ && sqlite3_get_autocommit(db_)) return kStatusTransactionError;  // SQLite abandoned it
    if (!running_ && db_) {
        // The first file of this transaction on a kept connection: used again when it is the main database.
        if (members_.empty() || !Same(members_.front().identity, open.identity)) {
            Close();
        } else {
            int16_t status = Run(db_, "BEGIN", begin_);
            if (status == kStatusSuccess) {
                running_ = true;
                status = Started();
            }
            if (status != kStatusSuccess) {
                Close();
                return status;
            }
        }
    }
    int joinedCount = 0;
    Member* member = nullptr;
    for (Member& m : members_) {
        joinedCount += m.joined;
        if (Same(m.identity, open.identity)) member = &m;
    }
    if (member && member->joined) return kStatusSuccess;
    if (!member) {
        if (joinedCount >= kMaxFiles) return kStatusTooManyFiles;
        std::string schema = "main";
        if (!db_) {
            const int16_t status = Connect(open.path);
            if (status != kStatusSuccess) return status;
        } else {
            schema = FreeSchema();
            if (schema.empty()) return kStatusTooManyFiles;
            const int16_t status = Attach(open.path, schema);
            if (status != kStatusSuccess) return status;
        }
        // The file's lock descriptor must outlive this connection, also when the client closes the file.
        FileLocks::Instance().Retain(open.identity);
        members_.push_back(Member{open.identity, schema, nullptr, false, nullptr});
        member = &members_.back();
    }
    const int16_t status = Lock(*member, wait);
    if (status != kStatusSuccess) return status;
    if (!member->view) member->view = SqliteDataFile::View(db_, member->schema, open.file->Spec(), open.file->Shared());
    member->joined = true;
    ++*open.file->Shared().writes;  // rows read ahead through the file's own connection are dropped
    return kStatusSuccess;
}

void FileTransaction::EndJoins() {
    // The rows that any open of these files read ahead inside the transaction are dropped.
    for (Member& m : members_) {
        if (m.joined && m.view) ++*m.view->Shared().writes;
        m.joined = false;
    }
    running_ = false;
    markTaken_ = false;
}

int16_t FileTransaction::Commit() {
    if (!running_) {
        marked_ = false;  // a mark ends with its transaction, also with one that wrote nothing
        return kStatusSuccess;
    }
    int16_t status = kStatusTransactionError;
    if (!sqlite3_get_autocommit(db_)) {
        status = Run(db_, "COMMIT", commit_);
        if (status != kStatusSuccess && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    }
    EndJoins();
    marked_ = false;
    if (status != kStatusSuccess) Close();
    return status;
}

void FileTransaction::Rollback() {
    if (running_ && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    EndJoins();
    marked_ = false;
    Close();
}

void FileTransaction::Close() {
    EndJoins();
    // Statements first: they must be finalized before the connection closes.
    for (Member& m : members_) {
        m.view.reset();
        sqlite3_finalize(m.lock);
    }
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    begin_ = commit_ = nullptr;
    if (db_) sqlite3_close(db_);  // rolls back what is not committed
    db_ = nullptr;
    for (const Member& m : members_) FileLocks::Instance().Release(m.identity);
    members_.clear();
}

}  // namespace btrieve
