// A range walk through the table component against the engine's own walk of the same rows:
// 120,000 DLY_HOUR rows, a range over 100,000 of them, both walks in one run. Prints the ratio
// (target: the component at most twice the raw walk).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/btrieve.h"
#include "platform/db/EngineFile.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TestDatabase.h"

namespace {

constexpr int kEmployees = 120;
constexpr int kDays = 1000;              // 120,000 rows
constexpr int kFirst = 10, kLast = 109;  // the range: 100,000 of them

std::string EmpNo(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "E%04d", i);
    return text;
}

struct Fixture {
    std::string root;
    Fixture() {
        char pattern[] = "/tmp/horalis-db-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        ::setenv("HORALIS_ROOT", root.c_str(), 1);
        db::testing::CreateTestDatabase();
        // Loaded in one engine bulk transaction; row by row each insert would commit on its own.
        db::TtbTable layout;
        layout.SetDatabaseName(db::testing::kAlias);
        layout.SetTableName("DLY_HOUR");
        layout.Open();
        const db::TableDef def = layout.Def();
        layout.Close();
        std::array<uint8_t, 128> position{};
        std::array<char, 255> key{};
        std::string path = std::string(db::testing::kFolder) + "\\f_dlyhr.btr";
        std::memcpy(key.data(), path.c_str(), path.size());
        uint32_t length = 0;
        BTRCALL(btrieve::kOpOpen, position.data(), nullptr, &length, key.data(), 255, 0);
        btrieve::BeginBulk(position.data());
        std::vector<uint8_t> record(def.RecordLength());
        for (int e = 0; e < kEmployees; ++e)
            for (int d = 0; d < kDays; ++d) {
                std::fill(record.begin(), record.end(), 0);
                db::WriteText(def.fields[0], record.data(), EmpNo(e), true);
                db::WriteDateTime(def.fields[1], record.data(), 45000 + d);
                db::WriteText(def.fields[2], record.data(), "REG", true);
                db::WriteInteger(def.fields[4], record.data(), 480);
                length = static_cast<uint32_t>(record.size());
                if (BTRCALL(btrieve::kOpInsert, position.data(), record.data(), &length, key.data(), 255, 0) != 0)
                    std::abort();
            }
        btrieve::EndBulk(position.data(), true);
        BTRCALL(btrieve::kOpClose, position.data(), nullptr, &length, key.data(), 255, 0);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

double rawSeconds = 0, tableSeconds = 0;

// The engine walk a hand-written caller would make: get greater or equal on the first key, then get
// next while the employee is inside the range.
void RawWalk(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::EngineFile file;
        file.Open(std::string(db::testing::kFolder) + "\\f_dlyhr.btr", db::kOpenReadOnly);
        std::array<uint8_t, 64> record{};
        std::array<uint8_t, 255> key{};
        std::string low = EmpNo(kFirst), high = EmpNo(kLast);
        std::memset(key.data(), ' ', 10);
        std::memcpy(key.data(), low.data(), low.size());
        uint32_t length = record.size();
        int rows = 0;
        int status = file.Call(db::Op::GetGreaterOrEqual, record.data(), &length, key.data(), 0);
        while (status == 0 && std::memcmp(record.data(), high.data(), high.size()) <= 0) {
            ++rows;
            length = record.size();
            status = file.Call(db::Op::GetNext, record.data(), &length, key.data(), 0);
        }
        benchmark::DoNotOptimize(rows);
        if (rows != (kLast - kFirst + 1) * kDays) state.SkipWithError("wrong row count");
    }
}

void TableWalk(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::TtbTable hours;
        hours.SetDatabaseName(db::testing::kAlias);
        hours.SetTableName("DLY_HOUR");
        hours.SetIndexName(" 0 - EmpNo+CalcDate+PayCode+SerialNo");
        hours.SetReadOnly(true);
        hours.Open();
        hours.SetRange({EmpNo(kFirst)}, {EmpNo(kLast)});
        int rows = 0;
        for (; !hours.Eof(); hours.Next()) ++rows;
        benchmark::DoNotOptimize(rows);
        if (rows != (kLast - kFirst + 1) * kDays) state.SkipWithError("wrong row count");
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            double seconds = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("RawWalk") != std::string::npos) rawSeconds = seconds;
            if (run.benchmark_name().find("TableWalk") != std::string::npos) tableSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(RawWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TableWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (rawSeconds > 0) {
        double ratio = tableSeconds / rawSeconds;
        std::printf("range walk over %d rows: table / raw engine walk = %.2f (target at most 2.00: %s)\n",
                    (kLast - kFirst + 1) * kDays, ratio, ratio <= 2.0 ? "met" : "missed");
    }
    benchmark::Shutdown();
    return 0;
}
