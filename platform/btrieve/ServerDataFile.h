// One data file as a table of a PostgreSQL server (see StorageLocation for the folder's setting).
//
// Layout, in the folder's schema: a table named as the data file (lower case) with the file format's
// columns, id (bigint identity: the record's position, growing with insertion), data (bytea: the fixed-length
// record) and k0, k1, ... (bytea: each key's byte-ordered encoding, NULL for a null key; bytea compares
// bytewise, shorter first, as the encoding needs). A unique key has a unique index on its column; a key with
// duplicates an index on (column, id), so duplicates keep insertion order. The schema's table "$spec" holds
// one row per data file: its name and its specification in the stat layout (count 0).
//
// Outside a transaction an open reads and writes through its process's session (ServerSession), each write a
// server transaction of its own, begun in the write's round trip and committed after it (a lost answer to the
// commit is resolved by the transaction's number); a view of the table runs the same statements on a server
// transaction's connection (ServerTransaction). Every statement is prepared once per connection with bound
// values; the only text built at run time is quoted identifiers and key column numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/DataFile.h"
#include "platform/btrieve/KeyReadStatements.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/StorageLocation.h"

namespace btrieve {

class ServerDataFile : public DataFile {
public:
    // Creates the table (and the schema and its "$spec" table when missing), replacing the one there only
    // when `replace`. Returns 0, 59 (exists), 88 (open on some client), 20 (server unreachable, or it did not
    // store the table), 25, 38 (the answer to the commit was lost and the server could not tell whether it
    // stored the table: see ServerConnection::Commit).
    static int16_t Create(const StorageLocation& location, const FileSpec& spec, bool replace);
    // Opens the table for this process. Returns 0, 12 (no such table), 30 (its specification is not one),
    // 88 (mode conflict), 20 (server unreachable).
    static int16_t Open(const StorageLocation& location, bool exclusive, std::unique_ptr<ServerDataFile>& out);
    // A consistent copy of the whole table: its specification and every record with its position, read in
    // one snapshot. Returns 0, 12, 30, 20. With `checkKeys` every record is also held against the keys the
    // table stores for it (KeyAgreement.h), which a copy, encoding its keys afresh, would not show: 2 with
    // LastErrorText naming the first record that differs.
    static int16_t Export(const StorageLocation& location, FileSpec& spec, RowBatch& rows, bool checkKeys = false);
    // Puts a new table with these records (positions kept) in place of the table, in one server transaction,
    // only while no client has it open (88 otherwise, the table untouched). Returns 0, 88, 20, 25, 38 (as
    // Create).
    static int16_t Import(const StorageLocation& location, const FileSpec& spec, const RowBatch& rows);
    // The same table on a server transaction's connection; `connection` outlives the view.
    static std::unique_ptr<ServerDataFile> View(ServerConnection& connection, const ServerDataFile& open);

    ~ServerDataFile() override;

    Backend Kind() const override { return Backend::Server; }
    const StorageLocation& Location() const { return location_; }
    // 0 when the server can keep the table under its names; 20 for a schema name that is not one spelling
    // (lower-case letters, digits, _), 11 for a file name that is not UTF-8 (LastErrorText says why).
    static int16_t CheckNames(const StorageLocation& location);
    // The identity the engine's registry and transactions know the table by.
    static std::string IdentityOf(const StorageLocation& location);

    // Where rows read ahead are kept (ReadsAhead), an ascending key read (equal, greater or equal, greater,
    // next) reads more rows than asked in its statement and keeps them: a later such read of the same key
    // whose answer lies among them is answered from memory while the change counter holds.
    int16_t ReadKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out) override;
    int16_t ReadPhysical(Step step, int64_t id, int limit, RowBatch& out) override;
    using DataFile::ReadById;
    int16_t ReadById(int64_t id, int key, std::string& record, std::optional<std::string>& storedKey,
                     bool& found) override;
    int16_t Insert(std::string& record, int64_t& id) override;
    int16_t Update(int64_t id, const std::string& expected, const std::string& record) override;
    int16_t Delete(int64_t id, const std::string& expected) override;
    int16_t Count(uint32_t& count) override;

    // Rows read ahead are kept where no other client can write the table (inside a transaction that locked
    // it, or a bulk load: the counter is this process's count of writes), and inside the session's read
    // snapshot: another client's commit is not seen by any read until the snapshot ends (when this process
    // writes, starts or ends a transaction, opens or closes a file, reads with a lock bias outside the files
    // its transaction holds, ends its read hold, or the snapshot is ServerSession::SnapshotBound() old), so
    // rows read ahead in it are what a read would answer. The counter is then the snapshot's number: its rows
    // go with it. The view's or bulk load's own number stands above the count of writes, so that rows read in
    // one are never served in another, nor in a snapshot (other clients may have written the table between
    // them).
    uint64_t ChangeCounter() const override {
        return view_ || bulk_ ? (epoch_ << 32) + *shared_.writes : connection_->SnapshotNumber() << 32;
    }
    bool ReadsAhead() const override { return view_ || bulk_ || connection_->InSnapshot(); }
    // Inside a read hold: the session's read snapshot (ServerSession::HoldSnapshot).
    int16_t HoldRead() override;
    void DropKeptRows() override { range_.valid = false; }

    // A bulk load runs on a connection of its own, in one server transaction that locks the table.
    int16_t BeginBulk() override;
    int16_t EndBulk(bool commit) override;
    bool InBulk() const override { return bulk_ != nullptr; }

private:
    explicit ServerDataFile(const StorageLocation& location);
    static int16_t MakeSchema(ServerConnection& c, const StorageLocation& location);
    // Inside a server transaction: the table's lock against every open (until the transaction ends).
    static int16_t LockForReplace(ServerConnection& c, const StorageLocation& location);
    // Inside a server transaction: the table anew, empty, and its specification row; without the key
    // columns' indexes when not `keyIndexes` (an import builds them after its rows).
    static int16_t MakeTable(ServerConnection& c, const StorageLocation& location, const FileSpec& spec,
                             bool keyIndexes = true);
    ServerConnection& Connection() { return bulk_ ? *bulk_ : *connection_; }
    int16_t Rows(const std::string& sql, const std::vector<Param>& params, RowBatch& out);
    // A write, lock or transaction statement; Read for a statement that only reads (it may run in the
    // session's read snapshot).
    int16_t Run(const std::string& sql, const std::vector<Param>& params, Result& out) {
        return Send(sql, params, out, false);
    }
    int16_t Read(const std::string& sql, const std::vector<Param>& params, Result& out) {
        return Send(sql, params, out, true);
    }
    int16_t Send(const std::string& sql, const std::vector<Param>& params, Result& out, bool read);
    static void AddKeys(const FileSpec& spec, const std::string& record, std::vector<Param>& params);
    // The table's lock against other writers, taken for an insert that assigns autoincrement values.
    bool LockedAgainstWriters() const { return view_ || bulk_; }
    int16_t InsertRow(std::string& record, int64_t& id);
    // In a transaction's view, whose table no other client writes: an insert into a table without a unique key
    // or an autoincrement value cannot be refused, and is answered at once.
    bool InsertAnswerKnown() const;

    StorageLocation location_;
    std::string table_;  // schema and table, quoted
    ServerConnection* connection_ = nullptr;
    bool view_ = false;
    uint64_t epoch_ = 0;       // of the view or the bulk load (ServerConnection::NextReadEpoch)
    bool registered_ = false;  // an open counted by the session
    std::unique_ptr<ServerConnection> bulk_;
    std::vector<KeyReadStatement> keyReads_;  // by [key * Seek::kCount + seek]
    std::string stepReads_[static_cast<int>(Step::kCount)];
    std::vector<std::string> byId_;  // [key + 1]: the record alone, or with key N's stored key
    std::string insert_, update_, delete_;

    // Rows of one key in ascending (value, id) order, as one statement read them: every row after (lowValue,
    // lowId) up to the last of them, or to the end of the key when toEnd. A read of rows after (value, id)
    // is answered from them when (value, id) is not before the low end and not after the last row.
    struct KeyRange {
        bool valid = false;
        int key = 0;
        uint64_t counter = 0;
        std::string lowValue;
        int64_t lowId = 0;
        bool toEnd = false;
        RowBatch rows;
        std::vector<std::string> values;  // the rows' keys as the table stores them
    };
    static constexpr int kRangeRows = 32;
    int16_t QueryKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out);
    bool FromRange(int key, const std::string& value, int64_t id, int limit, RowBatch& out) const;
    // After a write through this object of record `id` (`record` its new contents, null when deleted) that
    // moved the change counter from `before`: where nobody else writes the table (a view, a bulk load) the
    // kept rows follow the write and stay valid; elsewhere, or after a failed write, they are dropped.
    void FollowWrite(uint64_t before, int16_t status, int64_t id, const std::string* record);
    // Whether the rows kept at change counter `counter` hold row `id` as `record`.
    bool KeptUnchanged(uint64_t counter, int64_t id, const std::string& record) const;
    KeyRange range_;
};

}  // namespace btrieve
