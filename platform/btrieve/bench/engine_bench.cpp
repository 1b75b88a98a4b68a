// The engine against SQLite used directly, on the same work in the same run: a file of 300-byte records
// with three keys (a unique integer, a string with duplicates, a date + integer pair with duplicates).
// Measures insert (the engine's inserts batched in engine transactions of kInsertsPerTransaction records, SQLite's
// in one transaction), get equal by random key, get next over the whole file and step next over the whole
// file, at 10,000 and 100,000 records, then prints the engine's speed
// as a fraction of SQLite's against its target, and how each engine operation's cost grows with the file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/btrieve/btrieve.h"

namespace {

using namespace btrieve;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kRecordLength = 300;
// As a bulk load through the engine would batch them: each begin/end commits (and syncs) once.
constexpr int kInsertsPerTransaction = 10000;
const int kSizes[] = {10000, 100000};

// Per-operation nanoseconds by "<subject>/<operation>/<size>".
std::map<std::string, double> results;

std::string Folder() {
    static const std::string folder = [] {
        std::string f =
            std::filesystem::temp_directory_path().string() + "/horalis-bench-" + std::to_string(::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

std::string EnginePath(int n) { return Folder() + "/engine" + std::to_string(n) + ".btr"; }
std::string SqlitePath(int n) { return Folder() + "/direct" + std::to_string(n) + ".db"; }

struct Row {
    int32_t number;
    std::string name;
    int day, month, year;
    int16_t shift;
};

// Rows in insertion order: numbers shuffled, 1,000 names, dates over three years.
std::vector<Row> Rows(int n) {
    std::vector<Row> rows(n);
    std::mt19937 random(42);
    std::vector<int32_t> numbers(n);
    for (int i = 0; i < n; ++i) numbers[i] = i * 3 + 1;
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (int i = 0; i < n; ++i) {
        Row& r = rows[i];
        r.number = numbers[i];
        char name[21];
        std::snprintf(name, sizeof name, "EMPLOYEE %04u", static_cast<unsigned>(random() % 1000));
        r.name = name;
        r.day = 1 + static_cast<int>(random() % 28);
        r.month = 1 + static_cast<int>(random() % 12);
        r.year = 2023 + static_cast<int>(random() % 3);
        r.shift = static_cast<int16_t>(random() % 4);
    }
    return rows;
}

std::string RecordOf(const Row& r) {
    std::string b(kRecordLength, ' ');
    std::memcpy(b.data(), &r.number, 4);
    std::memcpy(b.data() + 4, r.name.data(), r.name.size());
    b[24] = static_cast<char>(r.day);
    b[25] = static_cast<char>(r.month);
    const uint16_t year = static_cast<uint16_t>(r.year);
    std::memcpy(b.data() + 26, &year, 2);
    std::memcpy(b.data() + 28, &r.shift, 2);
    return b;
}

std::string SpecBuffer() {
    struct Seg {
        uint16_t position, length, flags;
        uint8_t type;
    };
    const Seg segs[] = {{1, 4, 0, kTypeInteger},
                        {5, 20, kKeyDuplicates, kTypeString},
                        {25, 4, kKeyDuplicates | kKeySegmented, kTypeDate},
                        {29, 2, kKeyDuplicates, kTypeInteger}};
    std::string b(16 + 16 * 4, '\0');
    auto put16 = [&b](size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    put16(0, kRecordLength);
    put16(2, 4096);
    put16(4, 3);
    for (int i = 0; i < 4; ++i) {
        put16(16 + 16 * i, segs[i].position);
        put16(16 + 16 * i + 2, segs[i].length);
        put16(16 + 16 * i + 4, segs[i].flags | kKeyExtendedType);
        b[16 + 16 * i + 10] = static_cast<char>(segs[i].type);
    }
    return b;
}

struct EngineFile {
    uint8_t pos[128] = {};
    uint8_t key[255] = {};
    std::string record = std::string(kRecordLength, '\0');
    uint32_t length = kRecordLength;
    explicit EngineFile(const std::string& path) {
        std::memcpy(key, path.c_str(), path.size() + 1);
        uint32_t zero = 0;
        if (BTRCALL(kOpOpen, pos, nullptr, &zero, key, 255, 0) != 0) std::abort();
    }
    ~EngineFile() { BTRCALL(kOpClose, pos, nullptr, &length, key, 255, 0); }
    int16_t Call(uint16_t op, int8_t keyNumber) {
        length = kRecordLength;
        return BTRCALL(op, pos, record.data(), &length, key, 255, keyNumber);
    }
};

std::vector<std::string> RecordsOf(const std::vector<Row>& rows) {
    std::vector<std::string> records;
    for (const Row& r : rows) records.push_back(RecordOf(r));
    return records;
}

// Random existing numbers to look up, the same for the engine and SQLite.
constexpr int kLookups = 100000;
std::vector<int32_t> LookupKeys(int n) {
    std::mt19937 random(7);
    std::vector<int32_t> keys(kLookups);
    for (int32_t& k : keys) k = static_cast<int32_t>(random() % n) * 3 + 1;
    return keys;
}

double Elapsed(Clock::time_point start, int operations) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / operations;
}

void Record(benchmark::State& state, const std::string& name, double nsPerOp) {
    results[name] = nsPerOp;
    state.counters["ns_per_op"] = nsPerOp;
}

// --- engine ---

void EngineInsert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Row> rows = Rows(n);
    for (auto _ : state) {
        std::string path = EnginePath(n);
        std::filesystem::remove(path);
        std::string spec = SpecBuffer();
        uint32_t length = static_cast<uint32_t>(spec.size());
        uint8_t pos[128] = {};
        uint8_t key[255] = {};
        std::memcpy(key, path.c_str(), path.size() + 1);
        if (BTRCALL(kOpCreate, pos, spec.data(), &length, key, 255, 0) != 0) std::abort();
        EngineFile file(path);
        const std::vector<std::string> records = RecordsOf(rows);
        uint8_t none[128] = {};
        uint32_t zero = 0;
        const auto start = Clock::now();
        for (size_t i = 0; i < records.size(); ++i) {
            if (i % kInsertsPerTransaction == 0 &&
                BTRCALL(kOpBeginTransaction, none, nullptr, &zero, nullptr, 0, 0) != 0)
                std::abort();
            file.record = records[i];
            if (file.Call(kOpInsert, 0) != 0) std::abort();
            if ((i + 1) % kInsertsPerTransaction == 0 || i + 1 == records.size())
                if (BTRCALL(kOpEndTransaction, none, nullptr, &zero, nullptr, 0, 0) != 0) std::abort();
        }
        Record(state, "engine/insert/" + std::to_string(n), Elapsed(start, n));
    }
}

void EngineGetEqual(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int32_t> keys = LookupKeys(n);
    for (auto _ : state) {
        EngineFile file(EnginePath(n));
        const auto start = Clock::now();
        for (int32_t k : keys) {
            std::memcpy(file.key, &k, 4);
            if (file.Call(kOpGetEqual, 0) != 0) std::abort();
        }
        Record(state, "engine/get equal/" + std::to_string(n), Elapsed(start, kLookups));
    }
}

// Every record from `first` on with `next`, along key `keyNumber`.
void EngineWalk(benchmark::State& state, uint16_t first, uint16_t next, int8_t keyNumber, const char* name) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        EngineFile file(EnginePath(n));
        const auto start = Clock::now();
        int count = 0;
        for (int16_t s = file.Call(first, keyNumber); s == 0; s = file.Call(next, keyNumber)) ++count;
        if (count != n) std::abort();
        Record(state, std::string("engine/") + name + "/" + std::to_string(n), Elapsed(start, n));
    }
}

void EngineGetNext(benchmark::State& state) { EngineWalk(state, kOpGetFirst, kOpGetNext, 1, "get next"); }
void EngineStepNext(benchmark::State& state) { EngineWalk(state, kOpStepFirst, kOpStepNext, 0, "step next"); }

// --- SQLite directly: natural columns, one index per key ---

sqlite3* OpenDirect(int n) {
    sqlite3* db = nullptr;
    if (sqlite3_open(SqlitePath(n).c_str(), &db) != SQLITE_OK) std::abort();
    return db;
}

void DirectInsert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Row> rows = Rows(n);
    for (auto _ : state) {
        std::filesystem::remove(SqlitePath(n));
        sqlite3* db = OpenDirect(n);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE;"
                     "CREATE TABLE t(id INTEGER PRIMARY KEY, data BLOB NOT NULL, number INTEGER, name TEXT,"
                     " day INTEGER, shift INTEGER);"
                     "CREATE UNIQUE INDEX t0 ON t(number); CREATE INDEX t1 ON t(name);"
                     "CREATE INDEX t2 ON t(day, shift);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t(data, number, name, day, shift) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &stmt,
                           nullptr);
        const std::vector<std::string> records = RecordsOf(rows);
        const auto start = Clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < n; ++i) {
            const Row& r = rows[i];
            sqlite3_bind_blob(stmt, 1, records[i].data(), kRecordLength, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 2, r.number);
            sqlite3_bind_text(stmt, 3, r.name.data(), static_cast<int>(r.name.size()), SQLITE_STATIC);
            sqlite3_bind_int(stmt, 4, r.year * 10000 + r.month * 100 + r.day);
            sqlite3_bind_int(stmt, 5, r.shift);
            if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        Record(state, "sqlite/insert/" + std::to_string(n), Elapsed(start, n));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

void DirectGetEqual(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int32_t> keys = LookupKeys(n);
    for (auto _ : state) {
        sqlite3* db = OpenDirect(n);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, data FROM t WHERE number = ?1", -1, &stmt, nullptr);
        std::string record(kRecordLength, '\0');
        const auto start = Clock::now();
        for (int32_t k : keys) {
            sqlite3_bind_int(stmt, 1, k);
            if (sqlite3_step(stmt) != SQLITE_ROW) std::abort();
            std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), kRecordLength);
            sqlite3_reset(stmt);
        }
        Record(state, "sqlite/get equal/" + std::to_string(n), Elapsed(start, kLookups));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

void DirectWalk(benchmark::State& state, const char* sql, const char* name) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        sqlite3* db = OpenDirect(n);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::string record(kRecordLength, '\0');
        const auto start = Clock::now();
        int count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), kRecordLength);
            ++count;
        }
        if (count != n) std::abort();
        Record(state, std::string("sqlite/") + name + "/" + std::to_string(n), Elapsed(start, n));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

void DirectGetNext(benchmark::State& state) {
    DirectWalk(state, "SELECT id, data FROM t ORDER BY name, id", "get next");
}
void DirectStepNext(benchmark::State& state) { DirectWalk(state, "SELECT id, data FROM t ORDER BY id", "step next"); }

void Register() {
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> runs[] = {
        {"engine/insert", EngineInsert},      {"sqlite/insert", DirectInsert},     {"engine/get_equal", EngineGetEqual},
        {"sqlite/get_equal", DirectGetEqual}, {"engine/get_next", EngineGetNext},  {"sqlite/get_next", DirectGetNext},
        {"engine/step_next", EngineStepNext}, {"sqlite/step_next", DirectStepNext}};
    for (int n : kSizes)
        for (const auto& [name, function] : runs)
            benchmark::RegisterBenchmark(name, function)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
}

void PrintRatios() {
    const std::string big = std::to_string(kSizes[1]);
    const std::string small = std::to_string(kSizes[0]);
    struct Target {
        const char* operation;
        double atLeast;  // engine speed as a fraction of SQLite's; 0 = no target
    };
    const Target targets[] = {{"insert", 0.5}, {"get equal", 0.0}, {"get next", 1.0 / 3}, {"step next", 1.0 / 3}};
    std::printf("\nEngine speed as a fraction of SQLite's, %s records:\n", big.c_str());
    for (const Target& t : targets) {
        const double engine = results["engine/" + std::string(t.operation) + "/" + big];
        const double direct = results["sqlite/" + std::string(t.operation) + "/" + big];
        const double ratio = direct / engine;
        if (t.atLeast > 0)
            std::printf("  %-10s %7.0f ns vs %7.0f ns: %.2f (target >= %.2f) %s\n", t.operation, engine, direct, ratio,
                        t.atLeast, ratio >= t.atLeast ? "met" : "missed");
        else
            std::printf("  %-10s %7.0f ns vs %7.0f ns: %.2f (no target)\n", t.operation, engine, direct, ratio);
    }
    // O(log n): from 10,000 to 100,000 records log n grows by 1.25; allow twice that, where a linear cost would
    // grow tenfold. A walk's cost also grows with cache misses once the file outgrows SQLite's page cache;
    // SQLite's own B-tree walk shows that growth, so the engine may grow as much as SQLite does plus 25%.
    std::printf("\nGrowth of the cost per operation from %s to %s records (bound: 2.50, or 1.25 x SQLite's):\n",
                small.c_str(), big.c_str());
    for (const Target& t : targets) {
        const std::string op = t.operation;
        const double engine = results["engine/" + op + "/" + big] / results["engine/" + op + "/" + small];
        const double direct = results["sqlite/" + op + "/" + big] / results["sqlite/" + op + "/" + small];
        const bool met = engine <= 2.5 || engine <= 1.25 * direct;
        std::printf("  %-10s engine %.2f, SQLite %.2f %s\n", t.operation, engine, direct, met ? "met" : "missed");
    }
    std::printf(
        "\nThe engine's inserts commit every %d records (%d commits at %s records), SQLite's once. Each commit\n"
        "journals and rewrites every index page its batch touched, with random keys most of each index, so\n"
        "the engine's insert cost grows with the file faster than one long transaction's does.\n",
        kInsertsPerTransaction, kSizes[1] / kInsertsPerTransaction, big.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    std::filesystem::remove_all(Folder());
    benchmark::Shutdown();
    return 0;
}
