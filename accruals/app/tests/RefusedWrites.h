// A write that fails inside the engine, as a damaged disk or a server that refuses a row makes one fail: the
// data file of a table is given a trigger that refuses every insert and update of a record holding a text (an
// employee number). On files the trigger is in the file's SQLite database and ends the statement alone; on a
// database server it is on the file's table and, as any failed statement there, puts the running server
// transaction in its failed state until the transaction rolls back to a savepoint.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>

#include "platform/btrieve/StorageLocation.h"
#include "platform/db/TtbTable.h"
#include "platform/win/Paths.h"

namespace accruals::testing {

// The message the refused write carries.
inline constexpr const char* kRefusal = "the disk refused the row";

// Call while no program of the test has the table open.
inline void RefuseWritesHolding(const std::string& table, const std::string& text) {
    std::string path;
    {
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(table);
        t.Open();
        path = win::MapPath(t.FilePath());
        t.Close();
    }
    btrieve::StorageLocation location;
    ASSERT_EQ(btrieve::LocateStorage(path, location), 0) << path;
    std::string hex;
    for (unsigned char c : text) {
        static const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    if (location.backend == btrieve::Backend::Files) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
        char* error = nullptr;
        std::string sql;
        for (const char* write : {"INSERT", "UPDATE"})
            sql += std::string("CREATE TRIGGER refuse_") + write + " BEFORE " + write +
                   " ON records WHEN instr(NEW.data, X'" + hex + "') > 0 BEGIN SELECT RAISE(ABORT, '" + kRefusal +
                   "'); END;";
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
        return;
    }
    const std::string schema = "\"" + location.schema + "\"";
    const std::string sql = "CREATE FUNCTION " + schema + ".refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN " +
                            "RAISE EXCEPTION '" + kRefusal +
                            "'; END$$; CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON " + schema + ".\"" +
                            location.table + "\" FOR EACH ROW WHEN (position('\\x" + hex +
                            "'::bytea in NEW.data) > 0) EXECUTE FUNCTION " + schema + ".refuse()";
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {location.service.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 0);
    PGresult* r = PQexec(conn, sql.c_str());
    const bool done = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    ASSERT_TRUE(done) << message;
}

}  // namespace accruals::testing
