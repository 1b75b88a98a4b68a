/*
 * Stores each data file as an SQLite database with two tables. A one-row spec table holds the
 * file's specification blob. A records table holds each record's bytes plus one encoded-key BLOB
 * column per key, each key with its own index. Create builds the empty database in a temporary
 * file beside the target and renames it into place. Open checks the application id, leaves WAL
 * mode and parses the spec; CheckLayout then compares the schema and every stored key with what
 * the spec gives. Reads run through cached prepared statements and Collect, which notes the
 * header's change counter while the shared lock is held. Writes pair BeginWrite with EndWrite.
 */
#include "platform/btrieve/SqliteDataFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/btrieve/BusyWait.h"
#include "platform/btrieve/FileLocks.h"
#include "platform/btrieve/KeyAgreement.h"
#include "platform/btrieve/KeyEncoding.h"
#include "platform/btrieve/KeyTypes.h"
#include "platform/btrieve/Status.h"
#include "platform/win/FileMode.h"
#include "platform/win/Paths.h"

namespace btrieve {
namespace {

// Written into every created file's header by WriteEmptyDatabase; Open and ReadAll answer
// kStatusNotADataFile for a database carrying any other value, such as an ordinary SQLite file
// with 0.
constexpr int kApplicationId = 0x48524C42;  // "HRLB"
// Stored as the database's user_version when it is created.
constexpr int kFormatVersion = 1;

// Runs one or more statements, dropping any rows and the error message; only the result code
// survives, mapped through StatusFromSqlite.
int16_t ExecScript(sqlite3* db, const std::string& sql) {
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? kStatusSuccess : StatusFromSqlite(rc);
}

// The folder that holds `path`: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path) {
    // For example "/data/a.dat" gives "/data"; the slash itself is never part of the result.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// stat follows symbolic links, so a folder reached through one counts; Create uses this to refuse
// up front instead of failing later in mkostemp.
bool FolderExists(const std::string& path) {
    const std::string folder = FolderOf(path);
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The tables and indexes of a file of `spec`.
std::string SchemaSql(const FileSpec& spec) {
    // The CHECK keeps the spec table to the single row with id 1 that Open and ReadAll read back.
    // With two keys, the second allowing duplicates, this gives records(id, data, KeyColumn(0),
    // KeyColumn(1)), then CREATE UNIQUE INDEX key0 and CREATE INDEX key1.
    std::string sql =
        "CREATE TABLE spec(id INTEGER PRIMARY KEY CHECK (id = 1), spec BLOB NOT NULL);"
        " CREATE TABLE records(id INTEGER PRIMARY KEY, data BLOB NOT NULL";
    for (int k = 0; k < spec.KeyCount(); ++k) sql += ", " + KeyColumn(k) + " BLOB";
    sql += ");";
    for (int k = 0; k < spec.KeyCount(); ++k) {
        // A unique index makes a second equal key fail with SQLITE_CONSTRAINT_UNIQUE, which
        // becomes the duplicate-key status. SQLite lets NULLs repeat in a unique index, so records
        // whose key is bound NULL never collide.
        sql += spec.Keys()[k].Duplicates() ? " CREATE INDEX key" : " CREATE UNIQUE INDEX key";
        sql += std::to_string(k) + " ON records(" + KeyColumn(k) + ");";
    }
    return sql;
}

// The schema of `db` as SQLite keeps it (each object's kind, name, table and text), one line each, by name.
int SchemaOf(sqlite3* db, std::string& out) {
    // Rows come ordered by name, so two databases compare equal whatever order their objects were
    // made in. A NULL column (an automatic index has no sql text) is written as "NULL" so it still
    // takes part.
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM main.sqlite_schema ORDER BY name", -1, &stmt,
                                nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            out += text ? text : "NULL";
            out += column < 3 ? '|' : '\n';
        }
        // Resetting rc keeps the loop going; it ends on SQLITE_DONE, which is success, or on an
        // error code, which is passed back.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Builds the empty database in `temp`.
int16_t WriteEmptyDatabase(const std::string& temp, const FileSpec& spec) {
    // Opened without SQLITE_OPEN_CREATE: the file must already exist. Create makes it empty with
    // mkostemp, and SQLite treats a zero-length file as a new database.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return kStatusCreateIoError;
    }
    const std::string sql = "PRAGMA journal_mode=DELETE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                            "; PRAGMA user_version=" + std::to_string(kFormatVersion) + "; BEGIN; " + SchemaSql(spec);
    int16_t status = ExecScript(db, sql);
    if (status == kStatusSuccess) {
        sqlite3_stmt* stmt = nullptr;
        // The specification as a blob, the form FileSpec::Parse reads back in Open. It lives until
        // the statement is finalized, so SQLITE_STATIC binding holds.
        const std::string blob = spec.StatBuffer(0);
        rc = sqlite3_prepare_v2(db, "INSERT INTO spec(id, spec) VALUES (1, ?1)", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_blob(stmt, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
            rc = sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        // A failed insert leaves BEGIN open; closing the connection below discards that
        // transaction.
        status = rc == SQLITE_DONE ? ExecScript(db, "COMMIT") : StatusFromSqlite(rc);
    }
    // A failed close of an otherwise good build counts as a failure. Every failure except a full
    // disk is reported as the create I/O error.
    if (sqlite3_close(db) != SQLITE_OK && status == kStatusSuccess) status = kStatusCreateIoError;
    if (status == kStatusDiskFull) return status;
    return status == kStatusSuccess ? status : kStatusCreateIoError;
}

// The engine keeps its files in DELETE journal mode: only then does every commit move the change counter in
// the file's header, which rows read ahead are checked against, and only then does a transaction over several
// files commit atomically. A file another program switched to WAL mode is set back (its log is written into
// the file first), which needs every other connection to the file gone: otherwise it is refused, 85 (46 for a
// file this process cannot write), with LastErrorText naming the file.
int16_t LeaveWalMode(sqlite3* db, const std::string& path) {
    auto mode = [db](const char* sql, int& rc) {
        sqlite3_stmt* stmt = nullptr;
        std::string value;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(stmt, 0)) value = reinterpret_cast<const char*>(text);
        sqlite3_finalize(stmt);
        return value;
    };
    int rc = SQLITE_OK;
    // Any mode but WAL needs no change; a failure to read the mode is answered with its own
    // status.
    if (mode("PRAGMA journal_mode", rc) != "wal") return rc == SQLITE_ROW ? kStatusSuccess : StatusFromSqlite(rc);
    // The switch needs every other connection gone. When it cannot switch, SQLite answers the mode
    // still in force, so anything but "delete" means refused.
    if (mode("PRAGMA journal_mode=DELETE", rc) == "delete") return kStatusSuccess;
    SetLastErrorText(win::UnmapPath(path) +
                     " is in WAL journal mode, which the engine does not use, and cannot be set back (another program "
                     "has it open, or it cannot be written)");
    return StatusFromSqlite(rc) == kStatusAccessDenied ? kStatusAccessDenied : kStatusFileLocked;
}

}  // namespace

// fsyncs the folder so the directory entry left by Create's rename reaches the disk. A folder that
// cannot be opened is skipped without an answer.
void SyncFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Masking to the low byte folds extended codes into their primary code, so SQLITE_BUSY_SNAPSHOT
// maps as busy. Only a constraint failure is checked in full. Extended codes are on because Open
// turned them on.
int16_t StatusFromSqlite(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return kStatusSuccess;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kStatusFileLocked;
        case SQLITE_FULL:
            return kStatusDiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return kStatusAccessDenied;
        case SQLITE_NOTADB:
            return kStatusNotADataFile;
        case SQLITE_CANTOPEN:
            return kStatusFileNotFound;
        case SQLITE_CONSTRAINT:
            // Only a unique-index violation is a duplicate key; NOT NULL, CHECK or primary-key
            // failures answer the plain I/O error.
            return rc == SQLITE_CONSTRAINT_UNIQUE ? kStatusDuplicateKey : kStatusIoError;
        default:
            return kStatusIoError;
    }
}

int16_t SqliteDataFile::Create(const std::string& path, const FileSpec& spec, bool replace) {
    // An empty path, or one ending in '/', names no file.
    if (path.empty() || path.back() == '/') return kStatusInvalidFileName;
    if (!FolderExists(path)) return kStatusCreateIoError;
    struct stat st;
    // lstat sees a symbolic link itself rather than its target. The next check refuses anything
    // but a regular file, so a link is never replaced.
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && !replace) return kStatusFileExists;
    if (exists && !S_ISREG(st.st_mode)) return kStatusCreateIoError;

    int heldFd = -1;
    if (exists) {
        // From here heldFd is closed on every way out of Create.
        int16_t status = FileLocks::Instance().LockForReplace(path, heldFd);
        if (status != kStatusSuccess) return status;
    }
    // mkostemp fills the X's with unique characters and creates the file exclusively. Because the
    // file sits in the target's own folder, the rename below stays on one filesystem and swaps the
    // file in at once.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    // A data file is shared by every user of the workstation as its copies are: the umask decides.
    const bool modeSet = fd >= 0 && ::fchmod(fd, win::NewFileMode()) == 0;
    if (fd >= 0) ::close(fd);
    if (!modeSet) {
        if (fd >= 0) ::unlink(temp.c_str());
        if (heldFd >= 0) ::close(heldFd);
        return kStatusCreateIoError;
    }
    int16_t status = WriteEmptyDatabase(temp, spec);
    if (status == kStatusSuccess) {
        // A journal left beside the old file (or beside a file since removed) would be played back into the
        // new one at its first open.
        ::unlink((path + "-journal").c_str());
        // rename replaces an existing file in one step. Otherwise RENAME_NOREPLACE fails with
        // EEXIST when a file appeared since the lstat, so of two racing creators one succeeds and
        // the other answers file-exists.
        if (replace) {
            if (::rename(temp.c_str(), path.c_str()) != 0) status = kStatusCreateIoError;
        } else if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
            status = errno == EEXIST ? kStatusFileExists : kStatusCreateIoError;
        }
    }
    // The temporary file goes on failure; a journal beside it is removed either way.
    if (status != kStatusSuccess) ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    if (heldFd >= 0) ::close(heldFd);
    // The folder is synced only once the new name is in place.
    if (status == kStatusSuccess) SyncFolder(path);
    return status;
}

// Tries read-write, then read-only, marking the latter in readOnlyFile_. NOMUTEX leaves
// serializing use of the connection to the caller. On any early return the half-built file is
// destroyed with the unique_ptr.
int16_t SqliteDataFile::Open(const std::string& path, const SharedState& shared, std::unique_ptr<SqliteDataFile>& out) {
    std::unique_ptr<SqliteDataFile> file(new SqliteDataFile());
    file->shared_ = shared;
    int rc = sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(file->db_);
        file->db_ = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return StatusFromSqlite(rc);
        file->readOnlyFile_ = true;
    }
    // Extended codes let StatusFromSqlite tell a unique-key violation from other constraint
    // failures.
    sqlite3_extended_result_codes(file->db_, 1);
    SetBusyWait(file->db_, kBusyTimeoutMs);

    // Reading the header also rolls back a journal left by a process that died while writing.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(file->db_, "PRAGMA application_id", -1, &stmt, nullptr);
    int appId = 0;
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) appId = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    // Most errors reading the header, which fall to the generic I/O error, mean the file is no
    // database of the engine; busy, locked, access and not-found statuses pass through.
    if (rc != SQLITE_ROW) {
        const int16_t status = StatusFromSqlite(rc);
        return status == kStatusIoError ? kStatusNotADataFile : status;
    }
    if (appId != kApplicationId) return kStatusNotADataFile;
    // Done before any record is read, so change counters are only ever taken in DELETE mode.
    if (int16_t status = LeaveWalMode(file->db_, path); status != kStatusSuccess) return status;

    stmt = nullptr;
    rc = sqlite3_prepare_v2(file->db_, "SELECT spec FROM spec WHERE id = 1", -1, &stmt, nullptr);
    int16_t status = kStatusNotADataFile;
    // A missing spec row, or a blob that Parse rejects, leaves kStatusNotADataFile.
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0));
        const int size = sqlite3_column_bytes(stmt, 0);
        if (FileSpec::Parse(blob, static_cast<uint32_t>(size), file->spec_) == kStatusSuccess) status = kStatusSuccess;
    }
    sqlite3_finalize(stmt);
    if (status != kStatusSuccess) return status;
    // One read slot per key per Seek value, indexed key * kCount + seek as in ReadKey. byId_ has
    // one slot more than the keys, because slot 0 serves reads with no key (key -1).
    file->keyReads_.assign(file->spec_.KeyCount() * static_cast<int>(Seek::kCount), KeyRead());
    file->byId_.assign(file->spec_.KeyCount() + 1, nullptr);
    file->keyScratch_.resize(file->spec_.KeyCount());
    out = std::move(file);
    return kStatusSuccess;
}

int16_t SqliteDataFile::CheckLayout() {
    // The schema, against the one Create writes for the file's specification: a changed byte of its text
    // makes every statement of a key fail, or read another column.
    std::string found, expected;
    int rc = SchemaOf(db_, found);
    // A locked file is answered as such so the caller can tell it apart; any other failure reading
    // the schema is an I/O error.
    if (rc != SQLITE_OK) return StatusFromSqlite(rc) == kStatusFileLocked ? kStatusFileLocked : kStatusIoError;
    sqlite3* model = nullptr;
    // The expected schema is built in an in-memory database, so both sides are compared in the
    // text SQLite itself stores.
    rc = sqlite3_open_v2(":memory:", &model, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(model, SchemaSql(spec_).c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = SchemaOf(model, expected);
    sqlite3_close(model);
    if (rc != SQLITE_OK) return kStatusIoError;
    if (found != expected) {
        SetLastErrorText("its tables are not those the engine makes for its specification");
        return kStatusIoError;
    }

    // Every record against the keys stored for it.
    std::string sql = "SELECT id, data";
    for (int k = 0; k < spec_.KeyCount(); ++k) sql += ", " + KeyColumn(k);
    sql += " FROM main.records";
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    const size_t length = spec_.RecordLength();
    std::string record, scratch;
    int16_t status = kStatusSuccess;
    // The scan stops at the first record whose stored key disagrees.
    while (rc == SQLITE_OK && status == kStatusSuccess && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        // The record as a read serves it: cut or zero-filled to the record length.
        const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
        record.assign(length, '\0');
        if (size > 0) std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), size < length ? size : length);
        for (int k = 0; k < spec_.KeyCount() && status == kStatusSuccess; ++k) {
            // Key k is in column k + 2, after id and data.
            const int column = k + 2;
            const bool null = sqlite3_column_type(stmt, column) == SQLITE_NULL;
            const std::string_view stored(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                          static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
            // A NULL stored key is passed as nullptr, so RecordGivesKey can check the record
            // against the absence of a key.
            if (!RecordGivesKey(spec_.Keys()[k], reinterpret_cast<const uint8_t*>(record.data()),
                                null ? nullptr : &stored, scratch)) {
                SetLastErrorText(KeyMismatchText(sqlite3_column_int64(stmt, 0), k));
                status = kStatusIoError;
            }
        }
    }
    sqlite3_finalize(stmt);
    if (status != kStatusSuccess) return status;
    // A failed step is reported as a lock when SQLite reports one and as an I/O error otherwise.
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        return StatusFromSqlite(rc) == kStatusFileLocked ? kStatusFileLocked : kStatusIoError;
    return kStatusSuccess;
}

// Opens read-only, without the busy wait or WAL handling of Open, and loads the spec and every
// record in id order. After the stat, every failure answers kStatusNotADataFile.
int16_t SqliteDataFile::ReadAll(const std::string& path, FileSpec& spec, RowBatch& rows) {
    struct stat st;
    // Checked first so a missing path answers file-not-found rather than not-a-data-file.
    if (::stat(path.c_str(), &st) != 0) return kStatusFileNotFound;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return kStatusNotADataFile;
    }
    int16_t status = kStatusNotADataFile;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == kApplicationId)
        status = kStatusSuccess;
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (status == kStatusSuccess) {
        status = kStatusNotADataFile;
        if (sqlite3_prepare_v2(db, "SELECT spec FROM spec WHERE id = 1", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            status = FileSpec::Parse(static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0)),
                                     static_cast<uint32_t>(sqlite3_column_bytes(stmt, 0)), spec) == kStatusSuccess
                         ? kStatusSuccess
                         : kStatusNotADataFile;
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (status == kStatusSuccess) {
        rows.Clear();
        const size_t length = spec.RecordLength();
        int rc = sqlite3_prepare_v2(db, "SELECT id, data FROM records ORDER BY id", -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rows.Add(sqlite3_column_int64(stmt, 0), sqlite3_column_blob(stmt, 1),
                     static_cast<size_t>(sqlite3_column_bytes(stmt, 1)), length);
            rc = SQLITE_OK;
        }
        // A step failing midway leaves rows partly filled, but the call fails.
        if (rc != SQLITE_DONE) status = kStatusNotADataFile;
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return status;
}

// Inserts rows with their own ids into an existing database, such as one Create made, encoding
// keys as BindKeys does, all in one transaction. With two keys the SQL is "INSERT INTO records(id,
// data, KeyColumn(0), KeyColumn(1)) VALUES (?1, ?2, ?3, ?4)".
int16_t SqliteDataFile::WriteAll(const std::string& path, const FileSpec& spec, const RowBatch& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return kStatusCreateIoError;
    }
    std::string sql = "INSERT INTO records(id, data";
    for (int k = 0; k < spec.KeyCount(); ++k) sql += ", " + KeyColumn(k);
    sql += ") VALUES (?1, ?2";
    for (int k = 0; k < spec.KeyCount(); ++k) sql += ", ?" + std::to_string(k + 3);
    sql += ")";
    int16_t status = ExecScript(db, "BEGIN");
    sqlite3_stmt* stmt = nullptr;
    if (status == kStatusSuccess && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        status = kStatusCreateIoError;
    const size_t length = spec.RecordLength();
    std::vector<std::string> keys(spec.KeyCount());
    for (size_t i = 0; status == kStatusSuccess && i < rows.Size(); ++i) {
        // rows.data holds the records back to back at exactly RecordLength bytes each, so record i
        // starts at i * length.
        const auto* record = reinterpret_cast<const uint8_t*>(rows.data.data()) + i * length;
        sqlite3_bind_int64(stmt, 1, rows.ids[i]);
        sqlite3_bind_blob(stmt, 2, record, static_cast<int>(length), SQLITE_STATIC);
        for (int k = 0; k < spec.KeyCount(); ++k) {
            if (EncodeRecordKey(spec.Keys()[k], record, keys[k]))
                sqlite3_bind_blob(stmt, k + 3, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(stmt, k + 3);
        }
        const int rc = sqlite3_step(stmt);
        // Reset lets the statement take the next row; every parameter is bound again each row, so
        // nothing stale is kept.
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            status = StatusFromSqlite(rc) == kStatusDiskFull ? kStatusDiskFull : kStatusCreateIoError;
    }
    // After a failure no COMMIT runs, and closing the connection discards the open transaction.
    sqlite3_finalize(stmt);
    if (status == kStatusSuccess) status = ExecScript(db, "COMMIT");
    if (sqlite3_close(db) != SQLITE_OK && status == kStatusSuccess) status = kStatusCreateIoError;
    return status == kStatusSuccess || status == kStatusDiskFull ? status : kStatusCreateIoError;
}

// Wraps a connection owned elsewhere, so the destructor neither rolls it back nor closes it. Every
// table name is built from records_, so schema "f1" makes the statements read "f1.records".
std::unique_ptr<SqliteDataFile> SqliteDataFile::View(sqlite3* db, const std::string& schema, const FileSpec& spec,
                                                     const SharedState& shared) {
    std::unique_ptr<SqliteDataFile> file(new SqliteDataFile());
    file->db_ = db;
    file->ownsDb_ = false;
    file->records_ = schema + ".records";
    file->shared_ = shared;
    file->spec_ = spec;
    file->keyReads_.assign(spec.KeyCount() * static_cast<int>(Seek::kCount), KeyRead());
    file->byId_.assign(spec.KeyCount() + 1, nullptr);
    file->keyScratch_.resize(spec.KeyCount());
    return file;
}

// Statements are finalized first because SQLite will not close a connection that still has them.
// An open bulk or read-hold transaction on an owned connection is rolled back.
SqliteDataFile::~SqliteDataFile() {
    for (const KeyRead& read : keyReads_) sqlite3_finalize(read.stmt);
    for (sqlite3_stmt* s : stepReads_) sqlite3_finalize(s);
    for (sqlite3_stmt* s : byId_) sqlite3_finalize(s);
    for (sqlite3_stmt* s : {insert_, update_, delete_, count_, begin_, commit_, rollback_, beginRead_})
        sqlite3_finalize(s);
    if (db_ && ownsDb_) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
}

// Prepares only into an empty slot, so callers may pass an empty string once the slot is filled;
// Insert and Update build their SQL only when it is not. A failed prepare leaves the slot null, so
// the next call tries again.
sqlite3_stmt* SqliteDataFile::Prepare(const std::string& sql, sqlite3_stmt*& slot) {
    if (!slot && sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    return slot;
}

// Returns the cached statement before building the SQL text, so the text is built only on first
// use.
sqlite3_stmt* SqliteDataFile::PrepareOn(const char* before, const char* after, sqlite3_stmt*& slot) {
    if (slot) return slot;
    return Prepare(before + records_ + after, slot);
}

// Reset and cleared bindings leave the cached statement ready, and drop the SQLITE_STATIC pointers
// to the caller's buffers. A null statement, from a failed Prepare, is an I/O error. SQLITE_ROW
// counts as success for statements that return a value.
int16_t SqliteDataFile::Run(sqlite3_stmt* stmt) {
    if (!stmt) return kStatusIoError;
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? kStatusSuccess : StatusFromSqlite(rc);
}

// Column 0 is the id and column 1 the record; each record goes to out with the record length.
int16_t SqliteDataFile::Collect(sqlite3_stmt* stmt, RowBatch& out) {
    out.Clear();
    const size_t length = spec_.RecordLength();
    int rc;
    readCounted_ = false;
    const bool keyed = sqlite3_column_count(stmt) > 2;  // a key read: the stored key comes third
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // While the statement has a row, it holds the shared lock: no commit comes between the rows and the
        // counter, and a journal the statement rolled back is already undone in the header. Outside a
        // transaction the lock goes with the statement's last step.
        if (!readCounted_) {
            // Taken once per call, at the first row, while the statement holds the shared lock.
            readCounter_ = ChangeCounter();
            readCounted_ = true;
        }
        out.Add(sqlite3_column_int64(stmt, 0), sqlite3_column_blob(stmt, 1),
                static_cast<size_t>(sqlite3_column_bytes(stmt, 1)), length);
        if (keyed) out.AddKey(sqlite3_column_blob(stmt, 2), static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
    }
    sqlite3_reset(stmt);
    // A transaction (the engine's, a read hold, a bulk load) keeps its lock past the statement.
    if (rc == SQLITE_DONE && !readCounted_ && !sqlite3_get_autocommit(db_)) {
        readCounter_ = ChangeCounter();
        readCounted_ = true;
    }
    return rc == SQLITE_DONE ? kStatusSuccess : StatusFromSqlite(rc);
}

int16_t SqliteDataFile::ReadKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out) {
    // For example key 2 with seek value 1 uses slot 2 * kCount + 1; each slot keeps its statement
    // and the parameter numbers KeyReadSql gave it.
    KeyRead& read = keyReads_[key * static_cast<int>(Seek::kCount) + static_cast<int>(seek)];
    if (!read.stmt) {
        const KeyReadStatement statement =
            KeyReadSql(kSqliteKeyReads, records_, key, spec_.Keys()[key].Duplicates(), seek);
        if (!Prepare(statement.sql, read.stmt)) return kStatusIoError;
        read.params = statement.params;
    }
    sqlite3_stmt* stmt = read.stmt;
    // A parameter number of 0 means the statement has no such parameter; the limit is always
    // bound.
    if (read.params.value)
        sqlite3_bind_blob(stmt, read.params.value, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (read.params.id) sqlite3_bind_int64(stmt, read.params.id, id);
    sqlite3_bind_int(stmt, read.params.limit, limit);
    return Collect(stmt, out);
}

int16_t SqliteDataFile::ReadPhysical(Step step, int64_t id, int limit, RowBatch& out) {
    // Indexed by Step: first, last, next after id, previous before id, all in id order. For
    // example id 40 with limit 10 on the third gives at most 10 records from id 41 up.
    static const char* const kSql[] = {
        " ORDER BY id LIMIT ?3",
        " ORDER BY id DESC LIMIT ?3",
        " WHERE id > ?2 ORDER BY id LIMIT ?3",
        " WHERE id < ?2 ORDER BY id DESC LIMIT ?3",
    };
    sqlite3_stmt* stmt =
        PrepareOn("SELECT id, data FROM ", kSql[static_cast<int>(step)], stepReads_[static_cast<int>(step)]);
    if (!stmt) return kStatusIoError;
    sqlite3_bind_int64(stmt, 2, id);
    sqlite3_bind_int(stmt, 3, limit);
    return Collect(stmt, out);
}

int16_t SqliteDataFile::ReadById(int64_t id, int key, std::string& record, std::optional<std::string>& storedKey,
                                 bool& found) {
    // Slot key + 1: key -1 reads only the data, while key k also reads that key's stored column.
    sqlite3_stmt*& slot = byId_[static_cast<size_t>(key + 1)];
    sqlite3_stmt* stmt = slot;
    if (!stmt) {
        const std::string columns = key < 0 ? "SELECT data FROM " : "SELECT data, " + KeyColumn(key) + " FROM ";
        stmt = PrepareOn(columns.c_str(), " WHERE id = ?1", slot);
    }
    if (!stmt) return kStatusIoError;
    sqlite3_bind_int64(stmt, 1, id);
    found = false;
    storedKey.reset();
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        found = true;
        const size_t length = spec_.RecordLength();
        const size_t size = static_cast<size_t>(sqlite3_column_bytes(stmt, 0));
        record.assign(length, '\0');
        // The record is cut or zero-filled to the record length, as reads serve it.
        std::memcpy(record.data(), sqlite3_column_blob(stmt, 0), size < length ? size : length);
        // storedKey stays empty when no key was asked, nothing was found, or the stored key is
        // NULL.
        if (key >= 0 && sqlite3_column_type(stmt, 1) != SQLITE_NULL)
            storedKey.emplace(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                              static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? kStatusSuccess : StatusFromSqlite(rc);
}

// Every write bumps the shared count that forms ChangeCounter's high half, so a counter noted
// before this call differs from one noted after.
int16_t SqliteDataFile::BeginWrite(bool& began) {
    began = false;
    ++*shared_.writes;
    if (!ownsDb_) {
        // A view writes only inside its engine transaction; SQLite ends that transaction by itself after some
        // I/O errors, and a write must then never commit on its own.
        return sqlite3_get_autocommit(db_) ? kStatusTransactionError : kStatusSuccess;
    }
    ReleaseRead();                                            // a write never lands in a read transaction
    if (!sqlite3_get_autocommit(db_)) return kStatusSuccess;  // inside a bulk transaction
    // IMMEDIATE takes the write lock at once, so a busy file fails here, after the busy wait, and
    // not midway through the write.
    int16_t status = Run(Prepare("BEGIN IMMEDIATE", begin_));
    began = status == kStatusSuccess;
    return status;
}

// Ends only a transaction BeginWrite began. A failed write, or a failed commit, is rolled back,
// and the failure is returned.
int16_t SqliteDataFile::EndWrite(bool began, int16_t status) {
    if (!began) return status;
    if (status == kStatusSuccess) {
        status = Run(Prepare("COMMIT", commit_));
        if (status == kStatusSuccess) return status;
    }
    Run(Prepare("ROLLBACK", rollback_));
    return status;
}

// Key k binds to parameter firstParam + k; Insert starts at 2 and Update at 3. Each key encodes
// into its own scratch string, which stays valid until Run clears the SQLITE_STATIC bindings.
int16_t SqliteDataFile::BindKeys(sqlite3_stmt* stmt, const std::string& record, int firstParam) {
    const auto* rec = reinterpret_cast<const uint8_t*>(record.data());
    for (int k = 0; k < spec_.KeyCount(); ++k) {
        std::string& enc = keyScratch_[k];
        if (EncodeRecordKey(spec_.Keys()[k], rec, enc))
            sqlite3_bind_blob(stmt, firstParam + k, enc.data(), static_cast<int>(enc.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(stmt, firstParam + k);
    }
    return kStatusSuccess;
}

int16_t SqliteDataFile::Insert(std::string& record, int64_t& id) {
    std::string sql;
    if (!insert_) {
        sql = "INSERT INTO " + records_ + "(data";
        for (int k = 0; k < spec_.KeyCount(); ++k) sql += ", " + KeyColumn(k);
        sql += ") VALUES (?1";
        for (int k = 0; k < spec_.KeyCount(); ++k) sql += ", ?" + std::to_string(k + 2);
        sql += ")";
    }
    // Prepared before BeginWrite, so a failed prepare never leaves a transaction open.
    sqlite3_stmt* stmt = Prepare(sql, insert_);
    if (!stmt) return kStatusIoError;
    bool began = false;
    int16_t status = BeginWrite(began);
    if (status != kStatusSuccess) return status;
    // The record may be changed here, before its bytes and keys are bound, so the stored keys
    // match the stored record.
    status = AssignAutoIncrement(record);
    if (status == kStatusSuccess) {
        sqlite3_bind_blob(stmt, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        BindKeys(stmt, record, 2);
        status = Run(stmt);
        if (status == kStatusSuccess) id = sqlite3_last_insert_rowid(db_);
    }
    return EndWrite(began, status);
}

// The stored bytes must still equal expected, or the answer is kStatusConflict. Reading inside the
// write transaction keeps other writers from coming between this check and the update. Parameters:
// ?1 data, ?2 id, keys from ?3.
int16_t SqliteDataFile::Update(int64_t id, const std::string& expected, const std::string& record) {
    std::string sql;
    if (!update_) {
        sql = "UPDATE " + records_ + " SET data = ?1";
        for (int k = 0; k < spec_.KeyCount(); ++k) sql += ", " + KeyColumn(k) + " = ?" + std::to_string(k + 3);
        sql += " WHERE id = ?2";
    }
    sqlite3_stmt* stmt = Prepare(sql, update_);
    if (!stmt) return kStatusIoError;
    bool began = false;
    int16_t status = BeginWrite(began);
    if (status != kStatusSuccess) return status;
    std::string current;
    bool found = false;
    status = ReadById(id, current, found);
    if (status == kStatusSuccess && (!found || current != expected)) status = kStatusConflict;
    // A record whose change touches a key that cannot be modified is refused before anything is
    // written.
    if (status == kStatusSuccess && ChangesFixedKey(current, record)) status = kStatusKeyNotModifiable;
    if (status == kStatusSuccess) {
        sqlite3_bind_blob(stmt, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, id);
        BindKeys(stmt, record, 3);
        status = Run(stmt);
    }
    return EndWrite(began, status);
}

// Like Update: deletes only while the stored bytes still equal expected, checked inside the write
// transaction.
int16_t SqliteDataFile::Delete(int64_t id, const std::string& expected) {
    sqlite3_stmt* stmt = PrepareOn("DELETE FROM ", " WHERE id = ?1", delete_);
    if (!stmt) return kStatusIoError;
    bool began = false;
    int16_t status = BeginWrite(began);
    if (status != kStatusSuccess) return status;
    std::string current;
    bool found = false;
    status = ReadById(id, current, found);
    if (status == kStatusSuccess && (!found || current != expected)) status = kStatusConflict;
    if (status == kStatusSuccess) {
        sqlite3_bind_int64(stmt, 1, id);
        status = Run(stmt);
    }
    return EndWrite(began, status);
}

int16_t SqliteDataFile::Count(uint32_t& count) {
    sqlite3_stmt* stmt = PrepareOn("SELECT count(*) FROM ", "", count_);
    if (!stmt) return kStatusIoError;
    int rc = sqlite3_step(stmt);
    // On failure count is set to 0.
    count = rc == SQLITE_ROW ? static_cast<uint32_t>(sqlite3_column_int64(stmt, 0)) : 0;
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? kStatusSuccess : StatusFromSqlite(rc);
}

// Bytes 24 to 27 of an SQLite header are its file change counter, big-endian. For example bytes 00
// 00 01 02 give 258, and with 3 writes counted the result is (3 << 32) | 258. The header is read
// through volatile, so each call reads memory afresh.
uint64_t SqliteDataFile::ChangeCounter() const {
    // Another process rewrites the header while we read: any value read is either the old counter (the rows
    // ahead are from before its commit) or a new one (they are dropped).
    const volatile uint8_t* b = shared_.header + 24;
    const uint32_t counter = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    return (uint64_t(*shared_.writes) << 32) | counter;
}

// Answers the counter the latest Collect noted, and whether it noted one; the first argument plays
// no part.
bool SqliteDataFile::CounterOfRead(uint64_t, uint64_t& counter) const {
    counter = readCounter_;
    return readCounted_;
}

bool SqliteDataFile::ReadsAhead() const {
    // Header bytes 18 and 19, the file format's write and read versions, are 2 in WAL mode.
    return shared_.header == nullptr || shared_.header[18] != 2;
}

// BeginWrite's own transactions end before it returns, so an open transaction on an owned
// connection that is no read hold is a bulk one.
bool SqliteDataFile::InBulk() const { return ownsDb_ && !readHeld_ && !sqlite3_get_autocommit(db_); }

int16_t SqliteDataFile::HoldRead() {
    // Nothing to do for a view, for a hold already taken, or inside another transaction.
    if (!ownsDb_ || readHeld_ || !sqlite3_get_autocommit(db_)) return kStatusSuccess;
    // A deferred BEGIN takes no lock itself: the next read takes the shared lock and the transaction keeps it.
    const int16_t status = Run(Prepare("BEGIN", beginRead_));
    readHeld_ = status == kStatusSuccess;
    return status;
}

void SqliteDataFile::ReleaseRead() {
    if (!readHeld_) return;
    // The flag is cleared first, so a failed commit is followed by the rollback and never tried
    // again.
    readHeld_ = false;
    // Nothing was written: the commit only drops the shared lock.
    if (!sqlite3_get_autocommit(db_) && Run(Prepare("COMMIT", commit_)) != kStatusSuccess)
        Run(Prepare("ROLLBACK", rollback_));
}

int16_t SqliteDataFile::BeginBulk() {
    // A read hold is let go first so BEGIN IMMEDIATE can start; any other open transaction answers
    // kStatusTransactionActive.
    ReleaseRead();
    if (!sqlite3_get_autocommit(db_)) return kStatusTransactionActive;
    return Run(Prepare("BEGIN IMMEDIATE", begin_));
}

int16_t SqliteDataFile::EndBulk(bool commit) {
    // With no transaction open there is nothing to end, and the answer is kStatusNoTransaction.
    if (sqlite3_get_autocommit(db_)) return kStatusNoTransaction;
    return commit ? Run(Prepare("COMMIT", commit_)) : Run(Prepare("ROLLBACK", rollback_));
}

}  // namespace btrieve
