// A restore onto a server: ReplaceDataFile of a data file of 100,000 64-byte records (a unique integer key and
// a string key with duplicates) over a table of a server folder, against the same rows put into a table of the
// same layout by one statement on the server (INSERT ... SELECT from the restored table, indexes in place, in
// one transaction). Alternating rounds in one run, so that a busy machine's drift falls on both sides alike.
// Prints both times and the ratio against the goal of 2.
//
// Needs a server: the libpq service named by HORALIS_BENCH_SERVICE (default "horalis_test", as the tests'
// private server: `scripts/test-server start build/btrieve-server` and PGSERVICEFILE pointing at its
// pg_service.conf). Works in a schema of its own, dropped at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/btrieve.h"
#include "platform/testing/BenchServer.h"
#include "platform/win/PrivateProfile.h"

namespace {

using namespace btrieve;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kRecordLength = 64;
constexpr int kRecords = 100000;
constexpr int kRounds = 3;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "replace_bench: %s failed (%s)\n", what, LastErrorText().c_str());
    std::exit(1);
}

void Exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "replace_bench: %s: %s", sql.c_str(), PQerrorMessage(c));
    PQclear(r);
    Check(ok, "server statement");
}

// Key 0: unique 4-byte integer at offset 0; key 1: 10-byte string at offset 4, duplicates allowed.
std::string Spec() {
    std::string b(48, '\0');
    auto put16 = [&b](size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    put16(0, kRecordLength);
    put16(2, 1024);
    put16(4, 2);
    put16(16, 1);
    put16(18, 4);
    put16(20, kKeyExtendedType);
    b[26] = static_cast<char>(kTypeInteger);
    put16(32, 5);
    put16(34, 10);
    put16(36, kKeyExtendedType | kKeyDuplicates);
    b[42] = static_cast<char>(kTypeString);
    return b;
}

// The data file to restore, written through the engine on files (a folder with no server).
void MakeSource(const std::string& path) {
    uint8_t pos[128] = {};
    uint8_t key[255] = {};
    std::memcpy(key, path.data(), path.size());
    std::string spec = Spec();
    uint32_t length = static_cast<uint32_t>(spec.size());
    Check(BTRCALL(kOpCreate, pos, spec.data(), &length, key, 255, 0) == 0, "create");
    Check(BTRCALL(kOpOpen, pos, nullptr, &length, key, 255, 0) == 0, "open");
    Check(BeginBulk(pos) == 0, "bulk");
    std::string record(kRecordLength, ' ');
    for (int32_t i = 0; i < kRecords; ++i) {
        std::memcpy(record.data(), &i, 4);
        std::snprintf(record.data() + 4, 11, "DEPT%06d", i % 997);
        record[14] = ' ';
        length = kRecordLength;
        Check(BTRCALL(kOpInsert, pos, record.data(), &length, key, 255, 0) == 0, "insert");
    }
    Check(EndBulk(pos, true) == 0, "bulk end");
    Check(BTRCALL(kOpClose, pos, nullptr, &length, key, 255, 0) == 0, "close");
}

}  // namespace

int main() {
    const std::string service = testsupport::BenchService();
    const std::string root =
        std::filesystem::temp_directory_path().string() + "/horalis-replace-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/drive_c");
    std::filesystem::create_directories(root + "/drive_d");
    ::setenv("HORALIS_ROOT", root.c_str(), 1);
    const std::string schema = "bench_" + std::to_string(::getpid());
    win::WritePrivateProfileString("Database Servers", (root + "/drive_c").c_str(),
                                   ("service=" + service + " schema=" + schema).c_str(), "HORALIS.INI");
    PGconn* raw = testsupport::ConnectBenchService(service);
    Check(PQstatus(raw) == CONNECTION_OK, "connecting");
    Exec(raw, "SET client_min_messages = warning");

    const std::string source = root + "/drive_d/source.btr";
    MakeSource(source);
    const std::string restored = "\"" + schema + "\".\"restored.btr\"";
    const std::string inserted = "\"" + schema + "\".inserted";
    double replace = 0, insert = 0;
    for (int round = 0; round < kRounds; ++round) {
        // ReplaceDataFile uses up its file, as a rename does: each round restores a fresh copy.
        const std::string copy = root + "/drive_d/copy.btr";
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
        auto start = Clock::now();
        Check(ReplaceDataFile("C:\\RESTORED.BTR", copy) == 0, "replace");
        replace += Seconds(start);

        Exec(raw, "DROP TABLE IF EXISTS " + inserted + "; CREATE TABLE " + inserted +
                      " (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, data bytea NOT NULL, k0 bytea, k1 "
                      "bytea); CREATE UNIQUE INDEX ON " +
                      inserted + " (k0); CREATE INDEX ON " + inserted + " (k1, id)");
        start = Clock::now();
        Exec(raw, "BEGIN; INSERT INTO " + inserted + " (id, data, k0, k1) SELECT id, data, k0, k1 FROM " + restored +
                      "; COMMIT");
        insert += Seconds(start);
    }
    PGresult* r = PQexec(raw, ("SELECT count(*) FROM " + restored).c_str());
    Check(PQresultStatus(r) == PGRES_TUPLES_OK && std::atoi(PQgetvalue(r, 0, 0)) == kRecords, "restored rows");
    PQclear(r);

    const double ratio = replace / insert;
    std::printf(
        "restore of %d records of %d bytes onto a server: replace %.2f s, server-side insert %.2f s, "
        "ratio %.2f (goal 2): %s\n",
        kRecords, kRecordLength, replace / kRounds, insert / kRounds, ratio, ratio <= 2.0 ? "met" : "missed");

    uint8_t pos[128] = {};
    BTRCALL(kOpStop, pos, nullptr, nullptr, nullptr, 0, 0);
    Exec(raw, "DROP SCHEMA \"" + schema + "\" CASCADE");
    PQfinish(raw);
    std::filesystem::remove_all(root);
    return 0;
}
