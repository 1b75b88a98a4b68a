// A range walk through the table component against the engine's own walk of the same rows:
// 120,000 DLY_HOUR rows, a range over 100,000 of them, both walks in one run. Prints the ratio
// (target: the component at most twice the raw walk).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/db/EngineFile.h"
#include "platform/db/TtbTable.h"
#include "platform/db/bench/HoursBench.h"
#include "platform/db/tests/TestDatabase.h"

namespace {

constexpr int kEmployees = 120;
constexpr int kDays = 1000;  // 120,000 rows
constexpr int kFirstDay = 45000;
constexpr int kFirst = 10, kLast = 109;  // the range: 100,000 of them

using db::bench::EmpNo;

db::bench::HoursInstallation& Data() {
    static db::bench::HoursInstallation installation(kEmployees, kDays, kFirstDay);
    return installation;
}

// The engine walk a hand-written caller would make: get greater or equal on the first key, then get
// next while the employee is inside the range.
void RawWalk(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::EngineFile file;
        file.Open(db::bench::HoursPath(), db::kOpenReadOnly);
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

}  // namespace

BENCHMARK(RawWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TableWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    db::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("range walk over " + std::to_string((kLast - kFirst + 1) * kDays) + " rows", "TableWalk",
                        "RawWalk");
    benchmark::Shutdown();
    return 0;
}
