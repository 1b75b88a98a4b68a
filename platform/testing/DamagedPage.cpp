/*
 * Test helpers that damage or inspect a data file that is an SQLite database holding a `records`
 * table (a `data` blob plus one `k<n>` column per key) and a `spec` table. DamageLeafPage finds a
 * leaf page through the file's own b-tree and overwrites its header on disk. FlipRecordBits and
 * ChangeSchemaText change bytes through SQL, so the page structure stays valid. FindInRecords and
 * FindKeyInRecords only read, and they answer the position and offset that FlipRecordBits takes.
 * Each function opens and closes its own connection, so the file must not be open elsewhere while
 * it runs.
 */
#include "platform/testing/DamagedPage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>

#include "platform/btrieve/KeyTypes.h"

namespace testsupport {
namespace {

// First header byte of a table b-tree page in the SQLite file format: the interior kind, whose
// header carries a right-most child pointer, and the leaf kind.
constexpr uint8_t kInteriorTablePage = 0x05;
constexpr uint8_t kLeafTablePage = 0x0D;

// One integer answered by a statement on the file; -1 when it answers none.
int64_t Ask(sqlite3* db, const char* sql) {
    // `stmt` stays null when prepare fails, and finalizing a null statement does nothing, so each
    // path ends with the same single finalize.
    sqlite3_stmt* stmt = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

}  // namespace

// Answers 0 after a failed expectation, so a caller can tell a damaged page from a file that could
// not be damaged.
int DamageLeafPage(const std::string& path) {
    sqlite3* db = nullptr;
    int64_t pageSize = -1, page = -1;
    // The connection is opened read-only and is closed before the raw write below, so SQLite holds
    // no cached copy of the page while it is being overwritten.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        pageSize = Ask(db, "PRAGMA page_size");
        page = Ask(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = 'records'");
    }
    sqlite3_close(db);
    EXPECT_GT(pageSize, 0) << path;
    EXPECT_GT(page, 1) << path << " has no records table";
    // Page 1 is the schema's root, and its b-tree header sits after the 100-byte file header. From
    // page 2 on, a header starts at the page's first byte, which the offset arithmetic below
    // relies on.
    if (pageSize <= 0 || page <= 1) return 0;

    // Opened for reading and writing without truncation, so every byte the loop does not overwrite
    // stays as it was.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t header[12] = {};
    for (;;) {
        // Pages are numbered from 1. Page 3 of a 4096-byte page size starts at byte 2 * 4096 =
        // 8192.
        file.seekg((page - 1) * pageSize);
        file.read(reinterpret_cast<char*>(header), sizeof header);
        // The descent stops at the first page that is not interior, or when a read fails. The leaf
        // check below then decides whether anything is written.
        if (!file || header[0] != kInteriorTablePage) break;
        // The right-most child pointer of an interior page: big-endian, at offset 8.
        page = int64_t{header[8]} << 24 | int64_t{header[9]} << 16 | int64_t{header[10]} << 8 | header[11];
    }
    EXPECT_EQ(header[0], kLeafTablePage) << path << " page " << page;
    if (header[0] != kLeafTablePage) return 0;
    // Sixteen bytes cover the 8-byte leaf header and the first cell pointers after it.
    const char garbage[16] = {'\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5',
                              '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5', '\xA5'};
    file.seekp((page - 1) * pageSize);
    file.write(garbage, sizeof garbage);
    file.flush();
    EXPECT_TRUE(file.good()) << path;
    return static_cast<int>(page);
}

// Only the `data` column is rewritten. The `k<n>` columns that hold the record's keys keep their
// old values.
void FlipRecordBits(const std::string& path, int64_t id, int offset, uint8_t mask) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
    sqlite3_stmt* read = nullptr;
    std::string record;
    if (sqlite3_prepare_v2(db, "SELECT data FROM records WHERE id = ?1", -1, &read, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(read, 1, id);
        if (sqlite3_step(read) == SQLITE_ROW)
            record.assign(static_cast<const char*>(sqlite3_column_blob(read, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(read, 0)));
    }
    sqlite3_finalize(read);
    // `offset` must lie inside the blob. For a 10-byte record, offset 9 is the last one allowed. A
    // missing record leaves `record` empty, which fails this expectation, and nothing is written.
    EXPECT_GT(record.size(), static_cast<size_t>(offset)) << path << " record " << id;
    if (record.size() > static_cast<size_t>(offset)) {
        // XOR flips exactly the bits set in `mask`. Byte 0x41 with mask 0x01 becomes 0x40, and
        // applying the same call again restores it.
        record[static_cast<size_t>(offset)] = static_cast<char>(record[static_cast<size_t>(offset)] ^ mask);
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE records SET data = ?2 WHERE id = ?1", -1, &write, nullptr);
        sqlite3_bind_int64(write, 1, id);
        sqlite3_bind_blob(write, 2, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(write);
    }
    sqlite3_close(db);
}

// `instr` on blobs answers a byte position counted from 1, or 0 when absent. Subtracting 1 turns
// it into the offset counted from 0, so a match at the blob's start gives offset 0. The record
// with the lowest id wins.
std::pair<int64_t, int> FindInRecords(const std::string& path, const std::string& bytes) {
    std::pair<int64_t, int> found{0, 0};
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT id, instr(data, ?1) - 1 FROM records WHERE instr(data, ?1) > 0 ORDER BY id LIMIT 1",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_blob(stmt, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        // A failed open, a failed prepare or no matching row all leave `found` at {0, 0}.
        if (sqlite3_step(stmt) == SQLITE_ROW) found = {sqlite3_column_int64(stmt, 0), sqlite3_column_int(stmt, 1)};
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

std::pair<int64_t, int> FindKeyInRecords(const std::string& path, int key) {
    std::pair<int64_t, int> found{0, 0};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << path;
        return found;
    }
    // The key's first segment: its position (from 1, little-endian) in the key's first specification, which
    // follows the 16 bytes of the file's and those of the keys before it (a segmented key has one per segment).
    sqlite3_stmt* stmt = nullptr;
    int position = 0;
    if (sqlite3_prepare_v2(db, "SELECT spec FROM spec WHERE id = 1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* spec = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0));
        const int size = sqlite3_column_bytes(stmt, 0);
        // Specifications are 16 bytes each. `k` counts keys and advances only past a spec without
        // the segmented flag, since a flagged spec is followed by another segment of the same key.
        // Example: key 0 has two segments, the first flagged. Looking for key 1: at 16, k stays 0;
        // at 32, k becomes 1; at 48, k equals 1 and that spec's position is read.
        for (int at = 16, k = 0; at + 16 <= size; at += 16) {
            if (k == key) {
                position = spec[at] | spec[at + 1] << 8;
                break;
            }
            if (((spec[at + 4] | spec[at + 5] << 8) & btrieve::kKeySegmented) == 0) ++k;
        }
    }
    sqlite3_finalize(stmt);
    // Records whose key is null are left out. The offset is half their count, so with 5 such
    // records, OFFSET 2 picks the third in key order, and ties are ordered by id.
    const std::string column = "k" + std::to_string(key);
    const std::string sql = "SELECT id FROM records WHERE " + column + " IS NOT NULL ORDER BY " + column +
                            ", id LIMIT 1 OFFSET (SELECT count(" + column + ") FROM records) / 2";
    // The query runs only when the key was found. Otherwise `id` is -1 and the answer stays {0,
    // 0}.
    const int64_t id = position > 0 ? Ask(db, sql.c_str()) : -1;
    sqlite3_close(db);
    EXPECT_GT(position, 0) << path << " has no key " << key;
    // The position counts from 1, so position 1 is offset 0 in the record.
    if (id > 0) found = {id, position - 1};
    return found;
}

void ChangeSchemaText(const std::string& path, const std::string& from, const std::string& to) {
    // The replacement must have the same byte length as the text it replaces.
    ASSERT_EQ(from.size(), to.size());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
    // Defensive mode refuses writes to sqlite_schema even with writable_schema on, so it is turned
    // off first.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Only the first occurrence is replaced, and only in the schema row named `records`.
    const char* sql =
        "UPDATE sqlite_schema SET sql = substr(sql, 1, instr(sql, ?1) - 1) || ?2 || substr(sql, instr(sql, ?1) + "
        "length(?1)) WHERE name = 'records' AND instr(sql, ?1) > 0";
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_text(stmt, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
    // Exactly one row must change. Zero means the text was not found in that row.
    EXPECT_EQ(sqlite3_changes(db), 1) << path << " holds no \"" << from << "\" in its records table";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace testsupport
