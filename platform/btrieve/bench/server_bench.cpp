// The engine's server back-end against raw libpq prepared statements doing the same reads and writes, in one
// run on one server: insert (each outside an engine transaction) and get next over a 100,000-record table (one
// row per call, as a walk outside a transaction reads: another workstation's commit cannot be seen without
// asking the server). Then the same walk inside an engine transaction that joined the table, where the engine
// reads ahead. Prints each figure and the engine's time as a multiple of the raw statements' against the goals
// (insert 2x, get next 3x).
//
// Two more figures of what a lost answer costs to resolve, as raw statements. A lone insert in a server
// transaction of its own whose number is known before the COMMIT (BEGIN and the insert, which answers the
// number, in one round trip; then COMMIT: two round trips), as the engine runs a write outside a transaction so
// that a lost answer is resolved (0, 20 or 38), against the same insert committed with its own answer (one round
// trip), whose lost answer could not be resolved. The engine resolves lone writes while that costs less than a
// quarter more. And a transaction that only joins a table (a lock-biased get) gets no number: the raw
// statements show what such a transaction costs with and without one (txid_current gives it a commit of its
// own).
//
// The costs that decide depend on the server's commit flush: by default the run starts a PostgreSQL server of
// its own with fsync on, as a site runs its server (a new cluster under /tmp, on the machine's disk). The libpq
// service named by HORALIS_BENCH_SERVICE is measured instead when set (e.g. "horalis_test", the tests' private
// server, whose fsync is off: `scripts/test-server start build/btrieve-server` and PGSERVICEFILE pointing at
// its pg_service.conf). The run prints the server's fsync and synchronous_commit. Works in a schema of its own,
// dropped at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/btrieve.h"
#include "platform/testing/BenchServer.h"
#include "platform/testing/PrivateServer.h"
#include "platform/win/PrivateProfile.h"

namespace {

using namespace btrieve;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kRecordLength = 300;
constexpr int kWalkRecords = 100000;
constexpr int kInserts = 5000;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string Spec() {
    // One unique 4-byte integer key at offset 0.
    std::string b(32, '\0');
    b[0] = static_cast<char>(kRecordLength & 0xFF);
    b[1] = static_cast<char>(kRecordLength >> 8);
    b[2] = 0;
    b[3] = 4;  // page size 1024
    b[4] = 1;
    b[16] = 1;  // position 1
    b[18] = 4;  // length 4
    b[20] = 0;
    b[21] = 1;  // extended type
    b[26] = static_cast<char>(kTypeInteger);
    return b;
}

std::string RecordOf(int32_t n) {
    std::string r(kRecordLength, ' ');
    std::memcpy(r.data(), &n, 4);
    return r;
}

struct File {
    uint8_t pos[128] = {};
    uint8_t key[255] = {};
    std::string record = std::string(kRecordLength, '\0');
    int16_t Call(uint16_t op, int8_t keyNumber = 0) {
        uint32_t length = kRecordLength;
        return BTRCALL(op, pos, record.data(), &length, key, 255, keyNumber);
    }
    int16_t Open(const std::string& path) {
        std::memset(key, 0, sizeof key);
        std::memcpy(key, path.data(), path.size());
        uint32_t length = 0;
        return BTRCALL(kOpOpen, pos, nullptr, &length, key, 255, 0);
    }
};

int16_t Create(const std::string& path) {
    uint8_t pos[128] = {};
    uint8_t key[255] = {};
    std::memcpy(key, path.data(), path.size());
    std::string spec = Spec();
    uint32_t length = static_cast<uint32_t>(spec.size());
    return BTRCALL(kOpCreate, pos, spec.data(), &length, key, 255, 0);
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "server_bench: %s failed (%s)\n", what, LastErrorText().c_str());
    std::exit(1);
}

PGresult* Prepared(PGconn* c, const char* name, int n, const char* const* values, const int* lengths) {
    const int formats[] = {1, 1, 1, 1};
    return PQexecPrepared(c, name, n, values, lengths, formats, 1);
}

// A setting of the server `c` is connected to, as SHOW gives it.
std::string Setting(PGconn* c, const std::string& name) {
    PGresult* r = PQexec(c, ("SHOW " + name).c_str());
    const std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "?";
    PQclear(r);
    return value;
}

}  // namespace

int main() {
    // A server of the run's own with fsync on, unless a service is named. Static: a failed step's exit stops it too.
    const char* named = std::getenv("HORALIS_BENCH_SERVICE");
    static std::unique_ptr<testsupport::PrivateServer> own;
    if (!named || !*named) {
        own = std::make_unique<testsupport::PrivateServer>("-c fsync=on");
        Check(own->Ready(), "starting a server with fsync on");
        ::setenv("PGSERVICEFILE", own->ServiceFile().c_str(), 1);
    }
    const std::string service = testsupport::BenchService();
    const std::string schema = "bench_" + std::to_string(::getpid());
    const std::string root = testsupport::BenchServerRoot("server-bench", service, schema);

    PGconn* raw = testsupport::ConnectBenchService(service);
    Check(PQstatus(raw) == CONNECTION_OK, "connecting");

    // Insert: engine and raw, each insert its own server transaction.
    Check(Create("C:\\INS.BTR") == 0, "create");
    File ins;
    Check(ins.Open("C:\\INS.BTR") == 0, "open");
    PQclear(PQexec(raw, ("CREATE TABLE \"" + schema +
                         "\".raw (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, data bytea NOT NULL, k0 "
                         "bytea); CREATE UNIQUE INDEX ON \"" +
                         schema + "\".raw (k0)")
                            .c_str()));
    PQclear(PQprepare(raw, "ins",
                      ("INSERT INTO \"" + schema + "\".raw (data, k0) VALUES ($1, $2) RETURNING id").c_str(), 2,
                      nullptr));
    PQclear(PQprepare(raw, "insn",
                      ("INSERT INTO \"" + schema + "\".raw (data, k0) VALUES ($1, $2) RETURNING id, "
                       "txid_current_if_assigned()")
                          .c_str(),
                      2, nullptr));
    // A raw insert committed with its own answer, or (`resolvable`) as the engine runs one outside a transaction:
    // BEGIN and the insert, which answers the transaction's number, in one round trip (pipeline mode), then COMMIT.
    const auto rawInsertOf = [&](int i, bool resolvable) {
        const std::string record = RecordOf(i);
        // The key as the engine encodes an integer: big-endian, sign bit flipped.
        const uint32_t flipped = static_cast<uint32_t>(i) ^ 0x80000000u;
        const char key[] = {static_cast<char>(flipped >> 24), static_cast<char>(flipped >> 16),
                            static_cast<char>(flipped >> 8), static_cast<char>(flipped)};
        const char* v[] = {record.data(), key};
        const int l[] = {kRecordLength, 4};
        if (!resolvable) {
            PGresult* r = Prepared(raw, "ins", 2, v, l);
            Check(PQresultStatus(r) == PGRES_TUPLES_OK, "raw insert");
            PQclear(r);
            return;
        }
        const int formats[] = {1, 1};
        Check(PQenterPipelineMode(raw) && PQsendQueryParams(raw, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 1) &&
                  PQsendQueryPrepared(raw, "insn", 2, v, l, formats, 1) && PQpipelineSync(raw),
              "raw pipeline");
        int inserted = 0;
        for (;;) {
            PGresult* r = PQgetResult(raw);
            if (!r) {  // the end of one statement's results
                Check(PQstatus(raw) == CONNECTION_OK, "raw pipeline");
                continue;
            }
            const ExecStatusType status = PQresultStatus(r);
            PQclear(r);
            if (status == PGRES_PIPELINE_SYNC) break;
            Check(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK, "raw insert in its transaction");
            inserted += status == PGRES_TUPLES_OK;
        }
        Check(inserted == 1 && PQexitPipelineMode(raw), "raw insert in its transaction");
        PGresult* r = PQexec(raw, "COMMIT");
        Check(PQresultStatus(r) == PGRES_COMMAND_OK, "raw commit");
        PQclear(r);
    };
    // In alternating rounds, so that a busy machine's drift falls on all sides alike.
    double engineInsert = 0, rawInsert = 0, rawResolvable = 0;
    constexpr int kRound = 500;
    for (int first = 0; first < kInserts; first += kRound) {
        auto start = Clock::now();
        for (int i = first; i < first + kRound; ++i) {
            ins.record = RecordOf(i);
            Check(ins.Call(kOpInsert) == 0, "engine insert");
        }
        engineInsert += Seconds(start) / kInserts;
        start = Clock::now();
        for (int i = first; i < first + kRound; ++i) rawInsertOf(i, false);
        rawInsert += Seconds(start) / kInserts;
        start = Clock::now();
        for (int i = first; i < first + kRound; ++i) rawInsertOf(kInserts + i, true);
        rawResolvable += Seconds(start) / kInserts;
    }

    // Transactions that only join the table: the engine's, and the raw statements with and without a number.
    constexpr int kJoins = 2000;
    double engineJoin = 0, rawJoin = 0, rawJoinNumbered = 0;
    {
        const std::string lock = "BEGIN; SAVEPOINT j; LOCK TABLE \"" + schema +
                                 "\".\"ins.btr\" IN SHARE ROW EXCLUSIVE MODE; RELEASE SAVEPOINT j";
        const auto rawJoins = [&](const std::string& begin) {
            const auto start = Clock::now();
            for (int i = 0; i < kJoins / 2; ++i) {
                PQclear(PQexec(raw, begin.c_str()));
                PGresult* r =
                    PQexec(raw, ("SELECT data FROM \"" + schema + "\".\"ins.btr\" ORDER BY k0 LIMIT 1").c_str());
                Check(PQresultStatus(r) == PGRES_TUPLES_OK, "raw read");
                PQclear(r);
                PQclear(PQexec(raw, "COMMIT"));
            }
            return Seconds(start) / (kJoins / 2);
        };
        for (int round = 0; round < 2; ++round) {
            auto start = Clock::now();
            for (int i = 0; i < kJoins / 2; ++i) {
                Check(BTRCALL(kOpBeginTransaction, ins.pos, nullptr, nullptr, nullptr, 0, 0) == 0, "begin");
                Check(ins.Call(kOpGetFirst + kBiasSingleWait) == 0, "join");
                Check(BTRCALL(kOpEndTransaction, ins.pos, nullptr, nullptr, nullptr, 0, 0) == 0, "end");
            }
            engineJoin += Seconds(start) / (kJoins / 2) / 2;
            rawJoin += rawJoins(lock) / 2;
            rawJoinNumbered += rawJoins(lock + "; SELECT txid_current()") / 2;
        }
    }

    // Get next over 100,000 records, loaded in one bulk load.
    Check(Create("C:\\WALK.BTR") == 0, "create");
    File walk;
    Check(walk.Open("C:\\WALK.BTR") == 0, "open");
    Check(BeginBulk(walk.pos) == 0, "bulk");
    for (int i = 0; i < kWalkRecords; ++i) {
        walk.record = RecordOf(i);
        Check(walk.Call(kOpInsert) == 0, "bulk insert");
    }
    Check(EndBulk(walk.pos, true) == 0, "bulk end");
    const std::string table = "\"" + schema + "\".\"walk.btr\"";
    PQclear(PQprepare(raw, "first",
                      ("SELECT id, data, k0 FROM " + table + " WHERE k0 IS NOT NULL ORDER BY k0 LIMIT 1").c_str(), 0,
                      nullptr));
    PQclear(PQprepare(
        raw, "next",
        ("SELECT id, data, k0 FROM " + table + " WHERE k0 >= $1 AND (k0, id) > ($1, $2) ORDER BY k0 LIMIT 1").c_str(),
        2, nullptr));

    auto engineWalk = [&walk] {
        int n = 0;
        for (int16_t s = walk.Call(kOpGetFirst); s == 0; s = walk.Call(kOpGetNext)) ++n;
        Check(n == kWalkRecords, "engine walk");
    };
    auto start = Clock::now();
    engineWalk();
    const double engineNext = Seconds(start) / kWalkRecords;

    start = Clock::now();
    int n = 0;
    PGresult* r = Prepared(raw, "first", 0, nullptr, nullptr);
    while (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
        ++n;
        const std::string key(PQgetvalue(r, 0, 2), PQgetlength(r, 0, 2));
        const std::string id(PQgetvalue(r, 0, 0), 8);
        PQclear(r);
        const char* v[] = {key.data(), id.data()};
        const int l[] = {static_cast<int>(key.size()), 8};
        r = Prepared(raw, "next", 2, v, l);
    }
    PQclear(r);
    Check(n == kWalkRecords, "raw walk");
    const double rawNext = Seconds(start) / kWalkRecords;

    // The same walk inside an engine transaction that joined the table (a lock-biased get): read ahead.
    Check(BTRCALL(kOpBeginTransaction, walk.pos, nullptr, nullptr, nullptr, 0, 0) == 0, "begin");
    walk.record = RecordOf(0);
    std::memset(walk.key, 0, sizeof walk.key);
    Check(walk.Call(kOpGetFirst + kBiasSingleWait) == 0, "join");
    start = Clock::now();
    engineWalk();
    const double engineNextJoined = Seconds(start) / kWalkRecords;
    BTRCALL(kOpEndTransaction, walk.pos, nullptr, nullptr, nullptr, 0, 0);

    std::printf("server    %s, fsync %s, synchronous_commit %s\n",
                own ? "a server of the run's own" : ("service " + service).c_str(), Setting(raw, "fsync").c_str(),
                Setting(raw, "synchronous_commit").c_str());
    std::printf("insert    engine %8.1f us  raw libpq %8.1f us  ratio %.2f (goal 2)\n", engineInsert * 1e6,
                rawInsert * 1e6, engineInsert / rawInsert);
    std::printf("get next  engine %8.1f us  raw libpq %8.1f us  ratio %.2f (goal 3)\n", engineNext * 1e6, rawNext * 1e6,
                engineNext / rawNext);
    std::printf("get next inside a transaction (read ahead) %8.1f us  ratio %.2f\n", engineNextJoined * 1e6,
                engineNextJoined / rawNext);
    std::printf(
        "lone insert raw  resolvable (BEGIN with it, then COMMIT) %8.1f us  committed with its answer %8.1f us  "
        "ratio %.2f (resolved below 1.25)\n",
        rawResolvable * 1e6, rawInsert * 1e6, rawResolvable / rawInsert);
    std::printf(
        "join-only transaction  engine %8.1f us  raw without a number %8.1f us  raw with a number %8.1f us  "
        "ratio with/without %.2f\n",
        engineJoin * 1e6, rawJoin * 1e6, rawJoinNumbered * 1e6, rawJoinNumbered / rawJoin);

    BTRCALL(kOpStop, walk.pos, nullptr, nullptr, nullptr, 0, 0);
    PQclear(PQexec(raw, ("SET client_min_messages = warning; DROP SCHEMA \"" + schema + "\" CASCADE").c_str()));
    PQfinish(raw);
    std::filesystem::remove_all(root);
    return 0;
}
