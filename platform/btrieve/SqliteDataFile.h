// One data file as an SQLite database (DELETE journal mode) holding the file's specification and its records
// as fixed-length blobs, with one indexed column per key holding the key's byte-ordered encoding.
//
// Schema: spec(id = 1, spec BLOB: the stat layout with count 0); records(id INTEGER PRIMARY KEY, data BLOB,
// k0 BLOB, k1 BLOB, ...); per key an index on its column, unique unless the key allows duplicates (SQLite
// orders an index's equal values by rowid, so duplicates keep insertion order). A null key is stored as
// NULL, outside every walk. application_id marks the database as one of ours.
//
// Every statement is prepared once per connection and reset after use, so outside a transaction no
// statement and no lock outlives a call. Values are always bound; the only SQL text built at run time is
// from key numbers and the engine's own schema names.
//
// A SqliteDataFile either owns its SQLite connection (an open file) or is a view of the file attached under
// a schema name to an engine transaction's connection (see FileTransaction): the same operations, run inside
// that transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/DataFile.h"
#include "platform/btrieve/KeyReadStatements.h"

namespace btrieve {

class SqliteDataFile : public DataFile {
public:
    // Writes a new SQLite file at `path` (through a temporary file renamed into place). Returns 0, 59 when the
    // file exists and `replace` is false, 88 when it is open somewhere, 25 when it cannot be written.
    static int16_t Create(const std::string& path, const FileSpec& spec, bool replace);
    // Opens an existing file; `shared` stays valid for as long as the file is open (see FileLocks). Returns 0,
    // 12 (missing), 30 (not a data file), 2 (other failures).
    static int16_t Open(const std::string& path, const SharedState& shared, std::unique_ptr<SqliteDataFile>& out);
    // Every record of the closed file at `path` with its position, and its specification (a server table's
    // import). Returns 0, 12, 30.
    static int16_t ReadAll(const std::string& path, FileSpec& spec, RowBatch& rows);
    // Adds records with their positions to the new, empty file at `path` that Create made with `spec`, in
    // one SQLite transaction (a server table's export). Returns 0, 18, 25.
    static int16_t WriteAll(const std::string& path, const FileSpec& spec, const RowBatch& rows);
    // A view of a file attached to `db` as `schema`; the connection stays the caller's.
    static std::unique_ptr<SqliteDataFile> View(sqlite3* db, const std::string& schema, const FileSpec& spec,
                                                const SharedState& shared);

    ~SqliteDataFile() override;

    Backend Kind() const override { return Backend::Files; }
    // The SQLite connection of an open file (a whole-file copy reads the database through it).
    sqlite3* Connection() const { return db_; }
    // What SQLite's own integrity check cannot see: whether the file's tables and indexes are those Create
    // makes for its specification, and every record holds the keys stored for it (KeyAgreement.h). Returns 0;
    // 2 with LastErrorText saying what differs (the first record found); 85 when the file is locked.
    int16_t CheckLayout();

    int16_t ReadKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out) override;
    int16_t ReadPhysical(Step step, int64_t id, int limit, RowBatch& out) override;
    using DataFile::ReadById;
    int16_t ReadById(int64_t id, int key, std::string& record, std::optional<std::string>& storedKey,
                     bool& found) override;

    int16_t Insert(std::string& record, int64_t& id) override;
    int16_t Update(int64_t id, const std::string& expected, const std::string& record) override;
    int16_t Delete(int64_t id, const std::string& expected) override;
    int16_t Count(uint32_t& count) override;

    // The database's file change counter (bumped by every commit of any process), with this process's count
    // of writes to the file in the high half: a walk's rows read ahead stay valid while it holds still.
    // Reads the mapped header: no statement, no system call.
    uint64_t ChangeCounter() const override;
    // The counter read while the last read held the file's shared lock (after its first row, or after the
    // statement where a transaction keeps the lock): a commit cannot come between its rows and that value,
    // and a hot journal the read rolled back is behind it. An empty read outside a held lock cannot tell.
    bool CounterOfRead(uint64_t before, uint64_t& counter) const override;
    // A file another program switched to WAL mode after it was opened: its commits no longer move the
    // header's counter, so no rows are kept.
    bool ReadsAhead() const override;

    int16_t BeginBulk() override;
    int16_t EndBulk(bool commit) override;
    bool InBulk() const override;

    // A read transaction on the file's own connection: the shared lock that every read takes and drops (with
    // its journal check) is taken by the next read and kept until ReleaseRead. Only between writes: a write
    // through this connection, a bulk load or another connection's commit of this file needs it released.
    // HoldRead does nothing for a view or inside a bulk load.
    int16_t HoldRead() override;
    void ReleaseRead() override;

private:
    SqliteDataFile() = default;
    sqlite3_stmt* Prepare(const std::string& sql, sqlite3_stmt*& slot);
    // Prepares before + the records table's qualified name + after, once.
    sqlite3_stmt* PrepareOn(const char* before, const char* after, sqlite3_stmt*& slot);
    int16_t Run(sqlite3_stmt* stmt);
    int16_t Collect(sqlite3_stmt* stmt, RowBatch& out);
    int16_t BeginWrite(bool& began);
    int16_t EndWrite(bool began, int16_t status);
    int16_t BindKeys(sqlite3_stmt* stmt, const std::string& record, int firstParam);

    sqlite3* db_ = nullptr;
    bool ownsDb_ = true;
    std::string records_ = "main.records";
    struct KeyRead {
        sqlite3_stmt* stmt = nullptr;
        KeyReadParams params;
    };
    std::vector<KeyRead> keyReads_;  // [key * Seek::kCount + seek]
    sqlite3_stmt* stepReads_[static_cast<int>(Step::kCount)] = {};
    std::vector<sqlite3_stmt*> byId_;  // [key + 1]: the record alone, or with key N's stored key
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    std::vector<std::string> keyScratch_;
    bool readCounted_ = false;  // readCounter_ holds the last read's counter (CounterOfRead)
    uint64_t readCounter_ = 0;
};

// The status for an SQLite result code.
int16_t StatusFromSqlite(int rc);

}  // namespace btrieve
