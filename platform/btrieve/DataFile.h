// One data file: an SQLite database (DELETE journal mode) holding the file's specification and its records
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
// A DataFile either owns its SQLite connection (an open file) or is a view of the file attached under a
// schema name to an engine transaction's connection (see Transaction): the same operations, run inside that
// transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/FileSpecification.h"

namespace btrieve {

// Rows read in one statement: ids and records one after another (recordLength bytes each).
struct RowBatch {
    std::vector<int64_t> ids;
    std::string data;
    size_t Size() const { return ids.size(); }
    void Clear() {
        ids.clear();
        data.clear();
    }
};

// What every access to one file in this process shares (kept by FileLocks while the file is open): the
// mapping of the file's first page, and a count of the writes through any connection of this process, so
// that rows read ahead are dropped after a write that the file's header does not show yet (inside a
// transaction).
struct SharedState {
    const uint8_t* header = nullptr;
    uint32_t* writes = nullptr;
};

class DataFile {
public:
    // Where a key read starts: from the ends, at a value, or after/before (value, id).
    enum class Seek { First, Last, Equal, Greater, GreaterOrEqual, Less, LessOrEqual, After, Before, kCount };
    // Physical order (record ids).
    enum class Step { First, Last, After, Before, kCount };

    // Writes a new file at `path` (through a temporary file renamed into place). Returns 0, 59 when the
    // file exists and `replace` is false, 88 when it is open somewhere, 25 when it cannot be written.
    static int16_t Create(const std::string& path, const FileSpec& spec, bool replace);
    // Opens an existing file; `shared` stays valid for as long as the file is open (see FileLocks). Returns 0,
    // 12 (missing), 30 (not a data file), 2 (other failures).
    static int16_t Open(const std::string& path, const SharedState& shared, std::unique_ptr<DataFile>& out);
    // A view of a file attached to `db` as `schema`; the connection stays the caller's.
    static std::unique_ptr<DataFile> View(sqlite3* db, const std::string& schema, const FileSpec& spec,
                                          const SharedState& shared);

    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const FileSpec& Spec() const { return spec_; }
    // The SQLite connection of an open file (a whole-file copy reads the database through it).
    sqlite3* Connection() const { return db_; }
    const SharedState& Shared() const { return shared_; }
    bool ReadOnlyFile() const { return readOnlyFile_; }

    // Reads up to `limit` rows of key `key` in key order (descending for Last, Less, LessOrEqual, Before).
    // `value` is an encoded key; `id` is used by After and Before. Returns 0 with out possibly empty.
    int16_t ReadKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out);
    int16_t ReadPhysical(Step step, int64_t id, int limit, RowBatch& out);
    // Reads one record by id; `found` false when there is none.
    int16_t ReadById(int64_t id, std::string& record, bool& found);

    // Inserts a record of recordLength bytes; autoincrement segments holding 0 receive their value in
    // `record`. Returns 0 with the new id, 5 for a duplicate key value.
    int16_t Insert(std::string& record, int64_t& id);
    // Replaces record `id`, which must still hold `expected` (80 otherwise). 10 when a key without the
    // modifiable flag would change, 5 for a duplicate key value.
    int16_t Update(int64_t id, const std::string& expected, const std::string& record);
    // Deletes record `id`, which must still hold `expected` (80 otherwise).
    int16_t Delete(int64_t id, const std::string& expected);
    int16_t Count(uint32_t& count);

    // The database's file change counter (bumped by every commit of any process), with this process's count
    // of writes to the file in the high half: a walk's rows read ahead stay valid while it holds still.
    // Reads the mapped header: no statement, no system call.
    uint64_t ChangeCounter() const;

    // One SQLite transaction around many writes through this open file, outside the engine's transactions.
    int16_t BeginBulk();
    int16_t EndBulk(bool commit);
    bool InBulk() const;

    // A read transaction on the file's own connection: the shared lock that every read takes and drops (with
    // its journal check) is taken by the next read and kept until ReleaseRead. Only between writes: a write
    // through this connection, a bulk load or another connection's commit of this file needs it released.
    // HoldRead does nothing for a view or inside a bulk load.
    int16_t HoldRead();
    void ReleaseRead();
    bool ReadHeld() const { return readHeld_; }

private:
    DataFile() = default;
    sqlite3_stmt* Prepare(const std::string& sql, sqlite3_stmt*& slot);
    // Prepares before + the records table's qualified name + after, once.
    sqlite3_stmt* PrepareOn(const char* before, const char* after, sqlite3_stmt*& slot);
    int16_t Run(sqlite3_stmt* stmt);
    int16_t Collect(sqlite3_stmt* stmt, RowBatch& out);
    int16_t BeginWrite(bool& began);
    int16_t EndWrite(bool began, int16_t status);
    int16_t AssignAutoIncrement(std::string& record);
    int16_t BindKeys(sqlite3_stmt* stmt, const std::string& record, int firstParam);

    sqlite3* db_ = nullptr;
    bool ownsDb_ = true;
    std::string records_ = "main.records";
    SharedState shared_;
    bool readOnlyFile_ = false;
    FileSpec spec_;
    std::vector<sqlite3_stmt*> keyReads_;  // [key * Seek::kCount + seek]
    sqlite3_stmt* stepReads_[static_cast<int>(Step::kCount)] = {};
    sqlite3_stmt* byId_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* scanAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    bool readHeld_ = false;
    std::vector<std::string> keyScratch_;
};

// The status for an SQLite result code.
int16_t StatusFromSqlite(int rc);

// Flushes the folder holding `path`, so that a rename into it survives a crash.
void SyncFolder(const std::string& path);

}  // namespace btrieve
