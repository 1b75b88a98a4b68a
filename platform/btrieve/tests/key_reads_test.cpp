// The key-read statements of the back-end under test (KeyReadStatements), run on a table of its layout that
// has no index and keeps its rows out of id order: each answers exactly the rows of the key's path that its
// seek defines, in (value, id) order (descending for last, less, less or equal and before), never a null
// key. The engine's own tests read through the key indexes, whose order would hide a statement that leaves
// part of its order to them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/btrieve/KeyReadStatements.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/tests/EngineFixture.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

using Seek = DataFile::Seek;

// k0 is a unique key, k1 a key with duplicates; nullopt is a null key.
struct Row {
    int64_t id;
    std::optional<std::string> k0, k1;
};

const std::string kA("\x01", 1), kB("\x01\x00", 2), kC("\x02", 1), kD("\x80", 1), kE("\xff\x01", 2);

// In the order they are stored: not the order of their ids.
const std::vector<Row> kRows = {
    {9, kE, kC},
    {8, std::nullopt, kB},
    {7, kA, kC},
    {6, kD, std::nullopt},
    {5, kB, kC},
    {4, std::nullopt, kB},
    {3, kC, kD},
    {2, std::string("\x7f"), kC},
    {1, std::nullopt, std::nullopt},
    {10, std::string("\x03"), kA},
};

bool Descending(Seek seek) {
    return seek == Seek::Last || seek == Seek::Less || seek == Seek::LessOrEqual || seek == Seek::Before;
}

// The ids a read of key `key` should answer.
std::vector<int64_t> Expected(int key, Seek seek, const std::string& value, int64_t id, int limit) {
    std::vector<std::pair<std::string, int64_t>> path;
    for (const Row& row : kRows) {
        const std::optional<std::string>& k = key == 0 ? row.k0 : row.k1;
        if (!k) continue;
        const auto at = std::make_pair(*k, row.id);
        const auto probe = std::make_pair(value, id);
        const bool in = seek == Seek::First || seek == Seek::Last ? true
                        : seek == Seek::Equal                     ? *k == value
                        : seek == Seek::Greater                   ? *k > value
                        : seek == Seek::GreaterOrEqual            ? *k >= value
                        : seek == Seek::Less                      ? *k < value
                        : seek == Seek::LessOrEqual               ? *k <= value
                        : seek == Seek::After                     ? at > probe
                                                                  : at < probe;
        if (in) path.push_back(at);
    }
    std::sort(path.begin(), path.end());
    if (Descending(seek)) std::reverse(path.begin(), path.end());
    std::vector<int64_t> ids;
    for (const auto& p : path)
        if (ids.size() < static_cast<size_t>(limit)) ids.push_back(p.second);
    return ids;
}

// The records table of a file, without indexes, stored in kRows' order (a table without rowid, ordered by
// its data).
class SqliteTable {
public:
    SqliteTable() {
        sqlite3_open(":memory:", &db_);
        sqlite3_exec(db_, "CREATE TABLE records(id INTEGER, data BLOB PRIMARY KEY, k0 BLOB, k1 BLOB) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO records VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
        for (size_t i = 0; i < kRows.size(); ++i) {
            const std::string data = "r" + std::to_string(10 + i);
            sqlite3_bind_int64(insert, 1, kRows[i].id);
            sqlite3_bind_blob(insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
            for (int k = 0; k < 2; ++k) {
                const std::optional<std::string>& v = k == 0 ? kRows[i].k0 : kRows[i].k1;
                if (v)
                    sqlite3_bind_blob(insert, 3 + k, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(insert, 3 + k);
            }
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    ~SqliteTable() { sqlite3_close(db_); }
    static std::string Name() { return "main.records"; }
    const KeyReadDialect& Dialect() const { return kSqliteKeyReads; }

    std::vector<int64_t> Read(const KeyReadStatement& s, const std::string& value, int64_t id, int limit) {
        std::vector<int64_t> ids;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, s.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << s.sql << ": " << sqlite3_errmsg(db_);
            return ids;
        }
        if (s.params.value) sqlite3_bind_blob(stmt, s.params.value, value.data(), int(value.size()), SQLITE_STATIC);
        if (s.params.id) sqlite3_bind_int64(stmt, s.params.id, id);
        sqlite3_bind_int(stmt, s.params.limit, limit);
        while (sqlite3_step(stmt) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
        return ids;
    }

private:
    sqlite3* db_ = nullptr;
};

// A table of the server layout, without indexes, its rows stored in kRows' order.
class ServerTable {
public:
    explicit ServerTable(const std::string& schema) : name_(QuoteIdentifier(schema) + ".key_reads") {
        EXPECT_EQ(c_.Exec("CREATE SCHEMA IF NOT EXISTS " + QuoteIdentifier(schema) + "; CREATE TABLE " + name_ +
                              " (id bigint, data bytea, k0 bytea, k1 bytea)",
                          name_),
                  0)
            << LastErrorText();
        for (const Row& row : kRows) {
            std::vector<Param> params{Param::Int64(row.id), Param::Bytea("r")};
            for (const auto& k : {row.k0, row.k1}) params.push_back(k ? Param::Bytea(*k) : Param::Null());
            Result r;
            EXPECT_EQ(c_.Run("INSERT INTO " + name_ + " VALUES ($1, $2, $3, $4)", params, r, name_), 0);
        }
    }
    const std::string& Name() const { return name_; }
    const KeyReadDialect& Dialect() const { return kServerKeyReads; }

    std::vector<int64_t> Read(const KeyReadStatement& s, const std::string& value, int64_t id, int limit) {
        // Numbered in the order value, id, limit.
        std::vector<Param> params;
        if (s.params.value) params.push_back(Param::Bytea(value));
        if (s.params.id) params.push_back(Param::Int64(id));
        params.push_back(Param::Int32(limit));
        std::vector<int64_t> ids;
        Result r;
        if (c_.Run(s.sql, params, r, name_) != 0) {
            ADD_FAILURE() << s.sql << ": " << LastErrorText();
            return ids;
        }
        for (int i = 0; i < PQntuples(r.get()); ++i) ids.push_back(ReadInt64(r.get(), i, 0));
        return ids;
    }

private:
    ServerConnection c_{"horalis_test"};
    std::string name_;
};

template <typename Table>
void ExpectEveryReadAnswersItsSeek(Table& table) {
    const std::vector<std::string> values = {
        std::string("\x00", 1), kA, kB, std::string("\x01\x00\x00", 3), kC, std::string("\x7f"), kD, kE, "\xff\xff"};
    for (int key = 0; key < 2; ++key) {
        for (int s = 0; s < static_cast<int>(Seek::kCount); ++s) {
            const Seek seek = static_cast<Seek>(s);
            const KeyReadStatement statement = KeyReadSql(table.Dialect(), table.Name(), key, key == 1, seek);
            // Only the parameters the statement has make a difference.
            const size_t valueCount = statement.params.value ? values.size() : 1;
            const std::vector<int64_t> ids =
                statement.params.id ? std::vector<int64_t>{0, 5, 100} : std::vector<int64_t>{0};
            for (size_t v = 0; v < valueCount; ++v)
                for (int64_t id : ids)
                    for (int limit : {1, 3, 100}) {
                        const std::string& value = values[v];
                        SCOPED_TRACE(statement.sql + " value " + std::to_string(value.size()) + " bytes from " +
                                     std::to_string(static_cast<unsigned char>(value[0])) + ", id " +
                                     std::to_string(id) + ", limit " + std::to_string(limit));
                        EXPECT_EQ(table.Read(statement, value, id, limit), Expected(key, seek, value, id, limit));
                    }
        }
    }
}

TEST_F(BtrieveTest, EveryKeyReadAnswersItsSeekWithoutLeaningOnAnIndex) {
    if (OnServer()) {
        ServerTable table(ServerSchemaOf(root.Path()));
        ExpectEveryReadAnswersItsSeek(table);
    } else {
        SqliteTable table;
        ExpectEveryReadAnswersItsSeek(table);
    }
}

}  // namespace
