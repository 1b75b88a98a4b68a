#include "platform/btrieve/ServerDataFile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/btrieve/KeyAgreement.h"
#include "platform/btrieve/KeyEncoding.h"
#include "platform/btrieve/KeyTypes.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/Status.h"

namespace btrieve {
namespace {

std::string SpecTable(const StorageLocation& location) {
    return QuoteIdentifier(location.schema) + "." + QuoteIdentifier("$spec");
}

// Well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF), as the server accepts it.
bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80                 ? 1
                         : c >= 0xC2 && c <= 0xDF ? 2
                         : (c >> 4) == 0xE        ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        const auto next = static_cast<unsigned char>(n > 1 ? text[i + 1] : 0);
        if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next >= 0xA0) || (c == 0xF0 && next < 0x90) ||
            (c == 0xF4 && next >= 0x90))
            return false;
        i += n;
    }
    return true;
}

bool HasAutoIncrementZero(const FileSpec& spec, const std::string& record) {
    const auto* rec = reinterpret_cast<const uint8_t*>(record.data());
    for (const KeySpec& key : spec.Keys())
        for (const SegmentSpec& s : key.segments)
            if (s.type == kTypeAutoIncrement && ReadSigned(rec + s.position - 1, s.length) == 0) return true;
    return false;
}

// The statements that index a table's key columns: a unique key's column alone, a key with duplicates
// (column, id) so that duplicates keep insertion order.
std::string KeyIndexes(const std::string& table, const FileSpec& spec) {
    std::string sql;
    for (int k = 0; k < spec.KeyCount(); ++k)
        sql += spec.Keys()[k].Duplicates() ? "; CREATE INDEX ON " + table + " (" + KeyColumn(k) + ", id)"
                                           : "; CREATE UNIQUE INDEX ON " + table + " (" + KeyColumn(k) + ")";
    return sql;
}

// COPY's binary form (big-endian throughout): the signature, flags and header extension, then per row the
// number of fields and each field's length (-1: NULL) and bytes, and -1 as the end.
void PutInt16(std::string& out, int16_t v) {
    out += static_cast<char>(static_cast<uint16_t>(v) >> 8);
    out += static_cast<char>(v);
}

void PutInt32(std::string& out, int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(static_cast<uint32_t>(v) >> shift);
}

void PutInt64(std::string& out, int64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>(static_cast<uint64_t>(v) >> shift);
}

void PutField(std::string& out, const char* bytes, size_t n) {
    PutInt32(out, static_cast<int32_t>(n));
    out.append(bytes, n);
}

// Rows of (id, data), and of a key read (id, data, stored key), into `out`.
void CollectRows(const PGresult* r, size_t length, RowBatch& out) {
    out.Clear();
    const int n = PQntuples(r);
    const bool keyed = PQnfields(r) > 2;
    out.ids.reserve(n);
    out.data.reserve(length * n);
    for (int i = 0; i < n; ++i) {
        out.Add(ReadInt64(r, i, 0), PQgetvalue(r, i, 1), static_cast<size_t>(PQgetlength(r, i, 1)), length);
        if (keyed) out.AddKey(PQgetvalue(r, i, 2), static_cast<size_t>(PQgetlength(r, i, 2)));
    }
}

// Whether every record of `rows` gives the keys that `r`'s columns from the third on hold for it (the table's
// k0, k1, ...): 0, or 2 with LastErrorText naming the first record that does not.
int16_t CheckStoredKeys(const PGresult* r, const FileSpec& spec, const RowBatch& rows) {
    const size_t length = spec.RecordLength();
    std::string scratch;
    for (size_t i = 0; i < rows.Size(); ++i) {
        const auto* record = reinterpret_cast<const uint8_t*>(rows.data.data()) + i * length;
        const int row = static_cast<int>(i);
        for (int k = 0; k < spec.KeyCount(); ++k) {
            const std::string_view stored(PQgetvalue(r, row, k + 2), static_cast<size_t>(PQgetlength(r, row, k + 2)));
            if (!RecordGivesKey(spec.Keys()[k], record, PQgetisnull(r, row, k + 2) ? nullptr : &stored, scratch)) {
                SetLastErrorText(KeyMismatchText(rows.ids[i], k));
                return kStatusIoError;
            }
        }
    }
    return kStatusSuccess;
}

// A server transaction of the process's session that writes (a creation, a replacement, an insert with its
// autoincrement value): begun with its number noted, so that a lost answer to its COMMIT is resolved as an
// engine transaction's end is; its statements never go to a new connection (they would run outside it), and
// it rolls back unless committed.
class WritingTransaction {
public:
    WritingTransaction(ServerConnection& c, std::string what, const std::string& begin = "BEGIN")
        : c_(c), what_(std::move(what)), begun_(c.BeginWriting(begin, what_)) {
        c_.AllowReconnect(false);
    }
    ~WritingTransaction() {
        if (!c_.Broken() && c_.InTransaction()) c_.Exec("ROLLBACK", what_);
        c_.AllowReconnect(true);
    }
    WritingTransaction(const WritingTransaction&) = delete;
    WritingTransaction& operator=(const WritingTransaction&) = delete;
    int16_t Begun() const { return begun_; }
    int16_t Commit() const {
        Result r;
        return c_.Commit(r, what_);
    }

private:
    ServerConnection& c_;
    std::string what_;
    int16_t begun_;
};

}  // namespace

int16_t ServerDataFile::CheckNames(const StorageLocation& location) {
    // The schema is one spelling: a name the server keeps apart only when quoted (capitals, quotes, other
    // characters) would make a schema of its own that the other workstations' spelling never meets.
    bool plain = !location.schema.empty();
    for (char c : location.schema) plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!plain) {
        SetLastErrorText("Database server service \"" + location.service + "\": the schema name \"" +
                         location.schema + "\" may hold only lower-case letters, digits and _ (HORALIS.INI " +
                         "[Database Servers])");
        return kStatusRecordManagerInactive;
    }
    // The server keeps names as UTF-8 text: a file name that is not is no name it can store.
    if (!ValidUtf8(location.table)) return kStatusInvalidFileName;
    return kStatusSuccess;
}

std::string ServerDataFile::IdentityOf(const StorageLocation& location) {
    return location.service + '\n' + location.schema + '\n' + location.table;
}

ServerDataFile::ServerDataFile(const StorageLocation& location)
    : location_(location), table_(QuoteIdentifier(location.schema) + "." + QuoteIdentifier(location.table)) {}

ServerDataFile::~ServerDataFile() {
    bulk_.reset();  // an unfinished bulk load rolls back
    if (registered_) ServerSession::For(location_.service).Release(location_);
}

int16_t ServerDataFile::MakeSchema(ServerConnection& c, const StorageLocation& location) {
    return c.Exec("CREATE SCHEMA IF NOT EXISTS " + QuoteIdentifier(location.schema) + "; CREATE TABLE IF NOT EXISTS " +
                      SpecTable(location) + " (name text PRIMARY KEY, spec bytea NOT NULL)",
                  location.Describe());
}

int16_t ServerDataFile::LockForReplace(ServerConnection& c, const StorageLocation& location) {
    // Never under an open, here or on any client (their sessions hold the table's advisory lock).
    if (ServerSession::For(location.service).OpenHere(location)) return kStatusIncompatibleMode;
    // Inside a savepoint: a lock not granted must not end the caller's server transaction.
    int16_t status =
        c.Exec("SAVEPOINT r; SET LOCAL lock_timeout = " + std::string(kDeadHolderWait), location.Describe());
    Result r;
    if (status == kStatusSuccess)
        status = c.Run("SELECT pg_advisory_xact_lock(" + LockKeys(1) + ")", {Param::String(OpenLockName(location))}, r,
                       location.Describe());
    if (status == kStatusFileLocked) {
        c.Exec("ROLLBACK TO SAVEPOINT r", location.Describe());
        return kStatusIncompatibleMode;
    }
    if (status == kStatusSuccess)
        status = c.Exec("RELEASE SAVEPOINT r; SET LOCAL lock_timeout = '5s'", location.Describe());
    return status;
}

int16_t ServerDataFile::MakeTable(ServerConnection& c, const StorageLocation& location, const FileSpec& spec,
                                  bool keyIndexes) {
    const std::string table = QuoteIdentifier(location.schema) + "." + QuoteIdentifier(location.table);
    std::string sql = "DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table +
                      " (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, data bytea NOT NULL";
    for (int k = 0; k < spec.KeyCount(); ++k) sql += ", " + KeyColumn(k) + " bytea";
    sql += ")";
    if (keyIndexes) sql += KeyIndexes(table, spec);
    int16_t status = c.Exec(sql, location.Describe());
    Result r;
    if (status == kStatusSuccess)
        status = c.Run("INSERT INTO " + SpecTable(location) +
                           " (name, spec) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET spec = EXCLUDED.spec",
                       {Param::String(location.table), Param::Bytea(spec.StatBuffer(0))}, r, location.Describe());
    return status;
}

int16_t ServerDataFile::Create(const StorageLocation& location, const FileSpec& spec, bool replace) {
    int16_t status = CheckNames(location);
    if (status != kStatusSuccess) return status;
    ServerSession& session = ServerSession::For(location.service);
    const std::string what = location.Describe();
    status = session.Ensure(what);
    if (status != kStatusSuccess) return status;
    ServerConnection& c = session.Connection();
    const WritingTransaction transaction(c, what);
    status = transaction.Begun();
    if (status == kStatusSuccess) status = MakeSchema(c, location);
    Result r;
    if (status == kStatusSuccess)
        status = c.Run("SELECT 1 FROM " + SpecTable(location) + " WHERE name = $1", {Param::String(location.table)}, r,
                       what);
    if (status == kStatusSuccess && PQntuples(r.get()) > 0)
        status = replace ? LockForReplace(c, location) : kStatusFileExists;
    if (status == kStatusSuccess) status = MakeTable(c, location, spec);
    if (status == kStatusSuccess) status = transaction.Commit();
    if (status == kStatusSuccess || status == kStatusFileExists || status == kStatusIncompatibleMode ||
        status == kStatusRecordManagerInactive || status == kStatusDiskFull || status == kStatusCommitUnknown)
        return status;
    return kStatusCreateIoError;
}

int16_t ServerDataFile::Export(const StorageLocation& location, FileSpec& spec, RowBatch& rows, bool checkKeys) {
    int16_t status = CheckNames(location);
    if (status != kStatusSuccess) return status;
    ServerSession& session = ServerSession::For(location.service);
    const std::string what = location.Describe();
    status = session.Ensure(what);
    if (status != kStatusSuccess) return status;
    ServerConnection& c = session.Connection();
    status = c.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", what);
    Result r;
    if (status == kStatusSuccess)
        status = c.Run("SELECT spec FROM " + SpecTable(location) + " WHERE name = $1", {Param::String(location.table)},
                       r, what);
    if (status == kStatusSuccess && PQntuples(r.get()) == 0) {
        SetLastErrorText("Database server " + what + ": no such table");
        status = kStatusFileNotFound;
    }
    if (status == kStatusSuccess &&
        FileSpec::Parse(reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), 0, 0)),
                        static_cast<uint32_t>(PQgetlength(r.get(), 0, 0)), spec) != kStatusSuccess)
        status = kStatusNotADataFile;
    if (status == kStatusSuccess) {
        const std::string table = QuoteIdentifier(location.schema) + "." + QuoteIdentifier(location.table);
        std::string keys;
        for (int k = 0; checkKeys && k < spec.KeyCount(); ++k) keys += ", " + KeyColumn(k);
        status = c.Run("SELECT id, data" + keys + " FROM " + table + " ORDER BY id", {}, r, what);
    }
    if (status == kStatusSuccess) {
        CollectRows(r.get(), spec.RecordLength(), rows);
        if (checkKeys) status = CheckStoredKeys(r.get(), spec, rows);
    }
    if (!c.Broken() && c.InTransaction()) c.Exec(status == kStatusSuccess ? "COMMIT" : "ROLLBACK", what);
    return status;
}

int16_t ServerDataFile::Import(const StorageLocation& location, const FileSpec& spec, const RowBatch& rows) {
    int16_t status = CheckNames(location);
    if (status != kStatusSuccess) return status;
    ServerSession& session = ServerSession::For(location.service);
    const std::string what = location.Describe();
    status = session.Ensure(what);
    if (status != kStatusSuccess) return status;
    ServerConnection& c = session.Connection();
    const WritingTransaction transaction(c, what);
    status = transaction.Begun();
    if (status == kStatusSuccess) status = MakeSchema(c, location);
    if (status == kStatusSuccess) status = LockForReplace(c, location);
    // The rows go in by one COPY into the bare table, and the key indexes are built over them afterwards:
    // one pass per index instead of one round trip and index update per row. A key value twice in a unique
    // key fails the index's build (status 5 there, as an insert's), and the transaction keeps the old table.
    if (status == kStatusSuccess) status = MakeTable(c, location, spec, false);
    const std::string table = QuoteIdentifier(location.schema) + "." + QuoteIdentifier(location.table);
    std::string copy = "COPY " + table + " (id, data";
    for (int k = 0; k < spec.KeyCount(); ++k) copy += ", " + KeyColumn(k);
    copy += ") FROM STDIN (FORMAT binary)";
    const size_t length = spec.RecordLength();
    const int16_t fields = static_cast<int16_t>(2 + spec.KeyCount());
    constexpr size_t kChunk = 1 << 20;
    size_t next = 0;
    std::string key;
    auto rowsOut = [&](std::string& chunk) {
        if (next == 0) {
            chunk.append("PGCOPY\n\377\r\n\0", 11);
            PutInt32(chunk, 0);
            PutInt32(chunk, 0);
        }
        for (; next < rows.Size() && chunk.size() < kChunk; ++next) {
            const char* record = rows.data.data() + next * length;
            PutInt16(chunk, fields);
            PutInt32(chunk, 8);
            PutInt64(chunk, rows.ids[next]);
            PutField(chunk, record, length);
            for (const KeySpec& k : spec.Keys()) {
                if (EncodeRecordKey(k, reinterpret_cast<const uint8_t*>(record), key))
                    PutField(chunk, key.data(), key.size());
                else
                    PutInt32(chunk, -1);
            }
        }
        if (next < rows.Size()) return true;
        PutInt16(chunk, -1);
        return false;
    };
    if (status == kStatusSuccess) status = c.CopyIn(copy, rowsOut, what);
    if (status == kStatusSuccess && spec.KeyCount() > 0) status = c.Exec(KeyIndexes(table, spec).substr(2), what);
    Result r;
    // New records go on after the highest position.
    if (status == kStatusSuccess && rows.Size() > 0)
        status = c.Run("SELECT setval(pg_get_serial_sequence($1, 'id'), $2)",
                       {Param::String(table), Param::Int64(rows.ids.back())}, r, what);
    if (status == kStatusSuccess) status = transaction.Commit();
    if (status == kStatusSuccess || status == kStatusIncompatibleMode || status == kStatusRecordManagerInactive ||
        status == kStatusDiskFull || status == kStatusCommitUnknown)
        return status;
    return kStatusCreateIoError;
}

int16_t ServerDataFile::Open(const StorageLocation& location, bool exclusive, std::unique_ptr<ServerDataFile>& out) {
    int16_t status = CheckNames(location);
    if (status != kStatusSuccess) return status;
    ServerSession& session = ServerSession::For(location.service);
    const std::string what = location.Describe();
    status = session.Ensure(what);
    if (status != kStatusSuccess) return status;
    // The lock first: a replacement (which holds it exclusively) cannot commit between the read of the
    // specification and the open.
    status = session.Acquire(location, exclusive);
    if (status != kStatusSuccess) return status;
    Result r;
    status = session.Connection().Run(
        "SELECT spec, to_regclass($2)::oid::bigint FROM " + SpecTable(location) + " WHERE name = $1",
        {Param::String(location.table),
         Param::String(QuoteIdentifier(location.schema) + "." + QuoteIdentifier(location.table))},
        r, what);
    if (status == kStatusSuccess && (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 1))) {
        SetLastErrorText("Database server " + what + ": no such table");
        status = kStatusFileNotFound;
    }
    std::unique_ptr<ServerDataFile> file(new ServerDataFile(location));
    file->registered_ = true;  // from here on its end gives up the open
    if (status != kStatusSuccess) return status;
    const auto* blob = reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), 0, 0));
    if (FileSpec::Parse(blob, static_cast<uint32_t>(PQgetlength(r.get(), 0, 0)), file->spec_) != kStatusSuccess)
        return kStatusNotADataFile;
    session.Identify(location, ReadInt64(r.get(), 0, 1));
    file->connection_ = &session.Connection();
    file->shared_.writes = session.Writes(location);
    file->keyReads_.resize(file->spec_.KeyCount() * static_cast<int>(Seek::kCount));
    file->byId_.resize(file->spec_.KeyCount() + 1);
    out = std::move(file);
    return kStatusSuccess;
}

std::unique_ptr<ServerDataFile> ServerDataFile::View(ServerConnection& connection, const ServerDataFile& open) {
    std::unique_ptr<ServerDataFile> file(new ServerDataFile(open.location_));
    file->spec_ = open.spec_;
    file->shared_ = open.shared_;
    file->connection_ = &connection;
    file->view_ = true;
    file->epoch_ = ServerConnection::NextReadEpoch();
    file->keyReads_.resize(file->spec_.KeyCount() * static_cast<int>(Seek::kCount));
    file->byId_.resize(file->spec_.KeyCount() + 1);
    return file;
}

int16_t ServerDataFile::Send(const std::string& sql, const std::vector<Param>& params, Result& out, bool read) {
    ServerConnection& c = Connection();
    // A transaction that cannot go on answers every later call with the reason it failed.
    if (view_ && c.TransactionFailed()) return c.Failure(location_.Describe(), false);
    if (view_ || bulk_) {
        const int16_t status = c.Run(sql, params, out, location_.Describe());
        // A write answers the transaction's number: its end's lost answer is resolved by it.
        if (status == kStatusSuccess && !read) c.NoteWrite(out.get(), 1);
        return status;
    }
    // The session connects again after a drop, and takes its open tables' locks again: an open whose lock
    // is gone answers 3, also when the drop came to light at this statement.
    ServerSession& session = ServerSession::For(location_.service);
    const auto usable = [this, &session] { return session.Usable(location_); };
    if (!read) {
        const std::string what = location_.Describe();
        if (c.InTransaction() && !c.InSnapshot()) return c.Run(sql, params, out, what, usable);
        // A write outside a transaction runs in a server transaction of its own, begun in the write's round trip
        // and whose number comes with the write's answer: a lost answer to its COMMIT is resolved as a
        // transaction's end is (0, 20 or 38), and one lost before the COMMIT was sent leaves nothing stored (20).
        // On a server that flushes its commits the round trip more costs little beside the commit's flush
        // (platform_btrieve_server_bench).
        int16_t status = c.Ensure(what);
        if (status == kStatusSuccess) status = usable();
        if (status == kStatusSuccess) status = c.BeginWith(sql, params, out, what, 1);
        if (status == kStatusSuccess) {
            Result r;
            status = c.Commit(r, what);
        }
        if (!c.Broken() && c.InTransaction()) c.Exec("ROLLBACK", what);
        return status;
    }
    const uint64_t snapshot = c.SnapshotNumber();
    int16_t status = c.Read(sql, params, out, location_.Describe(), usable);
    // A snapshot's rows are served only while it is younger than its bound: a read that the server answered
    // late (it waited for a lock, or this process stood still meanwhile) is read again outside it.
    if (status == kStatusSuccess && snapshot != 0 && c.SnapshotNumber() == snapshot && session.SnapshotTooOld()) {
        c.EndSnapshot();
        status = c.Read(sql, params, out, location_.Describe(), usable);
    }
    return status;
}

int16_t ServerDataFile::HoldRead() {
    if (view_ || bulk_) return kStatusSuccess;
    return ServerSession::For(location_.service).HoldSnapshot(location_.Describe());
}

int16_t ServerDataFile::Rows(const std::string& sql, const std::vector<Param>& params, RowBatch& out) {
    out.Clear();
    Result r;
    const int16_t status = Read(sql, params, r);
    if (status != kStatusSuccess) return status;
    CollectRows(r.get(), spec_.RecordLength(), out);
    return kStatusSuccess;
}

namespace {

// (value, id) pairs in key order.
bool Before(const std::string& value, int64_t id, const std::string& otherValue, int64_t otherId) {
    const int c = value.compare(otherValue);
    return c < 0 || (c == 0 && id < otherId);
}

}  // namespace

bool ServerDataFile::FromRange(int key, const std::string& value, int64_t id, int limit, RowBatch& out) const {
    const KeyRange& r = range_;
    if (!r.valid || r.key != key || r.counter != ChangeCounter() || Before(value, id, r.lowValue, r.lowId))
        return false;
    // The first kept row after (value, id).
    size_t first = 0;
    while (first < r.rows.Size() && !Before(value, id, r.values[first], r.rows.ids[first])) ++first;
    // Fewer rows than asked tell the caller that the key ends after them: only so when the kept rows do.
    if (r.rows.Size() - first < static_cast<size_t>(limit) && !r.toEnd) return false;
    const size_t length = spec_.RecordLength();
    out.Clear();
    for (size_t i = first; i < r.rows.Size() && out.Size() < static_cast<size_t>(limit); ++i) {
        out.Add(r.rows.ids[i], r.rows.data.data() + i * length, length, length);
        out.AddKey(r.values[i].data(), r.values[i].size());
    }
    return true;
}

void ServerDataFile::FollowWrite(uint64_t before, int16_t status, int64_t id, const std::string* record) {
    KeyRange& r = range_;
    if (!r.valid) return;
    if (!(view_ || bulk_) || status != kStatusSuccess || r.counter != before) {
        r.valid = false;
        return;
    }
    const size_t length = spec_.RecordLength();
    for (size_t i = 0; i < r.rows.Size(); ++i) {
        if (r.rows.ids[i] != id) continue;
        r.rows.ids.erase(r.rows.ids.begin() + static_cast<std::ptrdiff_t>(i));
        r.rows.data.erase(i * length, length);
        r.values.erase(r.values.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    std::string value;
    if (record && EncodeRecordKey(spec_.Keys()[r.key], reinterpret_cast<const uint8_t*>(record->data()), value) &&
        Before(r.lowValue, r.lowId, value, id) &&
        (r.toEnd || (!r.rows.ids.empty() && !Before(r.values.back(), r.rows.ids.back(), value, id)))) {
        size_t at = 0;
        while (at < r.rows.Size() && Before(r.values[at], r.rows.ids[at], value, id)) ++at;
        r.rows.ids.insert(r.rows.ids.begin() + static_cast<std::ptrdiff_t>(at), id);
        r.rows.data.insert(at * length, record->data(), length);
        r.values.insert(r.values.begin() + static_cast<std::ptrdiff_t>(at), value);
    }
    r.counter = ChangeCounter();
}

int16_t ServerDataFile::ReadKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out) {
    const bool ascending =
        seek == Seek::Equal || seek == Seek::GreaterOrEqual || seek == Seek::Greater || seek == Seek::After;
    if (!ascending || !ReadsAhead()) return QueryKey(key, seek, value, id, limit, out);
    // Each read as "the rows after (value, id)": equal and greater or equal start before every id of the
    // value, greater after every one.
    const int64_t after = seek == Seek::After     ? id
                          : seek == Seek::Greater ? std::numeric_limits<int64_t>::max()
                                                  : std::numeric_limits<int64_t>::min();
    const size_t length = spec_.RecordLength();
    if (!FromRange(key, value, after, limit, out)) {
        const int fetch = std::max(limit, kRangeRows);
        const int16_t status =
            QueryKey(key, seek == Seek::Equal ? Seek::GreaterOrEqual : seek, value, id, fetch, out);
        if (status != kStatusSuccess) return status;
        range_.valid = true;
        range_.key = key;
        range_.counter = ChangeCounter();
        range_.lowValue = value;
        range_.lowId = after;
        range_.toEnd = out.Size() < static_cast<size_t>(fetch);
        range_.rows = out;
        range_.rows.keys.clear();  // the stored keys are kept as values
        range_.rows.keyEnds.clear();
        range_.values.resize(out.Size());
        for (size_t i = 0; i < out.Size(); ++i) range_.values[i].assign(out.KeyAt(i));
        out.KeepFirst(static_cast<size_t>(limit), length);
    }
    if (seek == Seek::Equal) {
        // The rows of the value only.
        size_t n = 0;
        while (n < out.Size() && out.KeyAt(n) == value) ++n;
        out.KeepFirst(n, length);
    }
    return kStatusSuccess;
}

int16_t ServerDataFile::QueryKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out) {
    KeyReadStatement& read = keyReads_[key * static_cast<int>(Seek::kCount) + static_cast<int>(seek)];
    if (read.sql.empty()) read = KeyReadSql(kServerKeyReads, table_, key, spec_.Keys()[key].Duplicates(), seek);
    // The server numbers parameters in their order of use: value, id, limit.
    std::vector<Param> params;
    if (read.params.value) params.push_back(Param::Bytea(value));
    if (read.params.id) params.push_back(Param::Int64(id));
    params.push_back(Param::Int32(limit));
    return Rows(read.sql, params, out);
}

int16_t ServerDataFile::ReadPhysical(Step step, int64_t id, int limit, RowBatch& out) {
    static const char* const kClause[] = {
        " ORDER BY id LIMIT $1",
        " ORDER BY id DESC LIMIT $1",
        " WHERE id > $2 ORDER BY id LIMIT $1",
        " WHERE id < $2 ORDER BY id DESC LIMIT $1",
    };
    std::string& sql = stepReads_[static_cast<int>(step)];
    if (sql.empty()) sql = "SELECT id, data FROM " + table_ + kClause[static_cast<int>(step)];
    if (step == Step::First || step == Step::Last) return Rows(sql, {Param::Int32(limit)}, out);
    return Rows(sql, {Param::Int32(limit), Param::Int64(id)}, out);
}

int16_t ServerDataFile::ReadById(int64_t id, int key, std::string& record, std::optional<std::string>& storedKey,
                                 bool& found) {
    Result r;
    found = false;
    storedKey.reset();
    std::string& sql = byId_[static_cast<size_t>(key + 1)];
    if (sql.empty())
        sql = (key < 0 ? "SELECT data FROM " : "SELECT data, " + KeyColumn(key) + " FROM ") + table_ + " WHERE id = $1";
    const int16_t status = Read(sql, {Param::Int64(id)}, r);
    if (status != kStatusSuccess || PQntuples(r.get()) == 0) return status;
    found = true;
    const size_t length = spec_.RecordLength();
    const size_t size = static_cast<size_t>(PQgetlength(r.get(), 0, 0));
    record.assign(length, '\0');
    std::memcpy(record.data(), PQgetvalue(r.get(), 0, 0), size < length ? size : length);
    if (key >= 0 && !PQgetisnull(r.get(), 0, 1))
        storedKey.emplace(PQgetvalue(r.get(), 0, 1), static_cast<size_t>(PQgetlength(r.get(), 0, 1)));
    return kStatusSuccess;
}

void ServerDataFile::AddKeys(const FileSpec& spec, const std::string& record, std::vector<Param>& params) {
    std::string enc;
    for (const KeySpec& key : spec.Keys()) {
        if (EncodeRecordKey(key, reinterpret_cast<const uint8_t*>(record.data()), enc))
            params.push_back(Param::Bytea(enc));
        else
            params.push_back(Param::Null());
    }
}

int16_t ServerDataFile::InsertRow(std::string& record, int64_t& id) {
    if (insert_.empty()) {
        insert_ = "INSERT INTO " + table_ + " (data";
        for (int k = 0; k < spec_.KeyCount(); ++k) insert_ += ", " + KeyColumn(k);
        insert_ += ") VALUES ($1";
        for (int k = 0; k < spec_.KeyCount(); ++k) insert_ += ", $" + std::to_string(k + 2);
        // A duplicate answers no row instead of an error, which would end a server transaction.
        insert_ += ") ON CONFLICT DO NOTHING RETURNING id, txid_current_if_assigned()";
    }
    std::vector<Param> params{Param::Bytea(record)};
    AddKeys(spec_, record, params);
    Result r;
    const int16_t status = Run(insert_, params, r);
    if (status != kStatusSuccess) return status;
    if (PQntuples(r.get()) == 0) return kStatusDuplicateKey;
    id = ReadInt64(r.get(), 0, 0);
    return kStatusSuccess;
}

bool ServerDataFile::InsertAnswerKnown() const {
    if (!view_ || connection_->Broken() || connection_->TransactionFailed()) return false;
    for (const KeySpec& key : spec_.Keys()) {
        if (!key.Duplicates()) return false;
        for (const SegmentSpec& s : key.segments)
            if (s.type == kTypeAutoIncrement) return false;
    }
    return true;
}

int16_t ServerDataFile::Insert(std::string& record, int64_t& id) {
    const uint64_t before = ChangeCounter();
    ++*shared_.writes;
    if (InsertAnswerKnown()) {
        // No other client writes the table, and no key of it can be a duplicate: the insert cannot be refused.
        // Its position comes from the table's sequence, as the server would give it, and the row goes to the
        // server with the connection's next statement (ServerConnection::DeferInsert).
        int16_t status = connection_->ReservePosition(table_, id, location_.Describe());
        if (status == kStatusSuccess) {
            std::vector<Param> values{Param::Int64(id), Param::Bytea(record)};
            AddKeys(spec_, record, values);
            std::string columns = "(id, data";
            for (int k = 0; k < spec_.KeyCount(); ++k) columns += ", " + KeyColumn(k);
            connection_->DeferInsert(table_, columns + ")", std::move(values), location_.Describe());
        }
        FollowWrite(before, status, id, &record);
        return status;
    }
    if (!HasAutoIncrementZero(spec_, record)) {
        const int16_t status = InsertRow(record, id);
        FollowWrite(before, status, id, &record);
        return status;
    }
    if (LockedAgainstWriters()) {
        int16_t status = AssignAutoIncrement(record);
        if (status == kStatusSuccess) status = InsertRow(record, id);
        FollowWrite(before, status, id, &record);
        return status;
    }
    // The highest value and the insert in one server transaction that keeps other writers out.
    ServerSession& session = ServerSession::For(location_.service);
    int16_t ensured = session.Ensure(location_.Describe());
    if (ensured == kStatusSuccess) ensured = session.Usable(location_);
    if (ensured != kStatusSuccess) return ensured;
    const WritingTransaction transaction(Connection(), location_.Describe(),
                                         "BEGIN; LOCK TABLE " + table_ + " IN SHARE ROW EXCLUSIVE MODE");
    int16_t status = transaction.Begun();
    if (status == kStatusSuccess) status = AssignAutoIncrement(record);
    if (status == kStatusSuccess) status = InsertRow(record, id);
    if (status == kStatusSuccess) status = transaction.Commit();
    return status;
}

int16_t ServerDataFile::Update(int64_t id, const std::string& expected, const std::string& record) {
    const uint64_t before = ChangeCounter();
    ++*shared_.writes;
    if (update_.empty()) {
        update_ = "UPDATE " + table_ + " SET data = $1";
        for (int k = 0; k < spec_.KeyCount(); ++k) update_ += ", " + KeyColumn(k) + " = $" + std::to_string(k + 4);
        update_ += " WHERE id = $2 AND data = $3";
        // A duplicate makes the update change nothing instead of an error, which would end a server
        // transaction.
        std::string unique;
        for (int k = 0; k < spec_.KeyCount(); ++k) {
            if (spec_.Keys()[k].Duplicates()) continue;
            if (!unique.empty()) unique += " OR ";
            unique += "o." + KeyColumn(k) + " = $" + std::to_string(k + 4);
        }
        if (!unique.empty())
            update_ += " AND NOT EXISTS (SELECT 1 FROM " + table_ + " o WHERE o.id <> $2 AND (" + unique + "))";
        update_ += " RETURNING id, txid_current_if_assigned()";
    }
    // In a transaction's view (see Delete) a row kept as the caller read it, written back unchanged, is there
    // with its keys, which no other row holds: the update's answer is known, and it would change nothing.
    if (view_ && record == expected && !Connection().Broken() && !Connection().TransactionFailed() &&
        KeptUnchanged(before, id, expected)) {
        FollowWrite(before, kStatusSuccess, id, &record);
        return kStatusSuccess;
    }
    int16_t status = kStatusSuccess;
    if (ChangesFixedKey(expected, record)) status = kStatusKeyNotModifiable;
    if (status == kStatusSuccess) {
        std::vector<Param> params{Param::Bytea(record), Param::Int64(id), Param::Bytea(expected)};
        AddKeys(spec_, record, params);
        Result r;
        status = Run(update_, params, r);
        if (status != kStatusSuccess || PQntuples(r.get()) == 1) {
            FollowWrite(before, status, id, &record);
            return status;
        }
        status = kStatusDuplicateKey;
    }
    // Nothing changed: the record is gone or changed since it was read (80), else the key is a duplicate or
    // not modifiable.
    range_.valid = false;
    std::string current;
    bool found = false;
    const int16_t read = ReadById(id, current, found);
    if (read != kStatusSuccess) return read;
    return found && current == expected ? status : kStatusConflict;
}

bool ServerDataFile::KeptUnchanged(uint64_t counter, int64_t id, const std::string& record) const {
    const KeyRange& r = range_;
    if (!r.valid || r.counter != counter) return false;
    const size_t length = spec_.RecordLength();
    for (size_t i = 0; i < r.rows.Size(); ++i)
        if (r.rows.ids[i] == id)
            return record.size() == length && r.rows.data.compare(i * length, length, record) == 0;
    return false;
}

int16_t ServerDataFile::Delete(int64_t id, const std::string& expected) {
    const uint64_t before = ChangeCounter();
    ++*shared_.writes;
    // In a transaction's view no other client writes the table, and the rows kept follow the transaction's own
    // writes: a row kept as the caller read it is there to delete, so the answer is known at once and the
    // delete goes to the server with the connection's next statement (ServerConnection::DeferDelete).
    ServerConnection& c = Connection();
    if (view_ && !c.Broken() && !c.TransactionFailed() && KeptUnchanged(before, id, expected)) {
        c.DeferDelete(table_, id, location_.Describe());
        FollowWrite(before, kStatusSuccess, id, nullptr);
        return kStatusSuccess;
    }
    Result r;
    if (delete_.empty())
        delete_ = "DELETE FROM " + table_ + " WHERE id = $1 AND data = $2 RETURNING id, txid_current_if_assigned()";
    int16_t status = Run(delete_, {Param::Int64(id), Param::Bytea(expected)}, r);
    if (status == kStatusSuccess && PQntuples(r.get()) != 1) status = kStatusConflict;
    FollowWrite(before, status, id, nullptr);
    return status;
}

int16_t ServerDataFile::Count(uint32_t& count) {
    Result r;
    const int16_t status = Read("SELECT count(*) FROM " + table_, {}, r);
    count = status == kStatusSuccess ? static_cast<uint32_t>(ReadInt64(r.get(), 0, 0)) : 0;
    return status;
}

int16_t ServerDataFile::BeginBulk() {
    if (bulk_) return kStatusTransactionActive;
    ServerSession& session = ServerSession::For(location_.service);
    int16_t status = session.Ensure(location_.Describe());
    if (status == kStatusSuccess) status = session.Usable(location_);
    if (status != kStatusSuccess) return status;
    auto bulk = std::make_unique<ServerConnection>(location_.service);
    status = bulk->BeginWriting("BEGIN; LOCK TABLE " + table_ + " IN SHARE ROW EXCLUSIVE MODE", location_.Describe());
    if (status != kStatusSuccess) return status;
    bulk->AllowReconnect(false);
    bulk_ = std::move(bulk);
    epoch_ = ServerConnection::NextReadEpoch();
    return kStatusSuccess;
}

int16_t ServerDataFile::EndBulk(bool commit) {
    if (!bulk_) return kStatusNoTransaction;
    std::unique_ptr<ServerConnection> bulk = std::move(bulk_);
    ++*shared_.writes;
    Result r;
    int16_t status = commit ? bulk->Commit(r, location_.Describe()) : bulk->Exec("ROLLBACK", r, location_.Describe());
    // Committing a failed server transaction rolls it back.
    if (status == kStatusSuccess && commit && r && std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        status = kStatusTransactionError;
    return status;
}

}  // namespace btrieve
