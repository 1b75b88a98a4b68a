// A range walk through the table component against the engine's own walk of the same rows:
// 100,000 DLY_HOUR rows, a range over half of them, both walks in one run. Prints the ratio
// (target: the component at most twice the raw walk).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/db/EngineFile.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TestDatabase.h"

namespace {

constexpr int kEmployees = 100;
constexpr int kDays = 1000;             // 100,000 rows
constexpr int kFirst = 25, kLast = 74;  // the range: half the employees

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
        db::TtbTable hours;
        hours.SetDatabaseName(db::testing::kAlias);
        hours.SetTableName("DLY_HOUR");
        hours.Open();
        for (int e = 0; e < kEmployees; ++e)
            for (int d = 0; d < kDays; ++d) {
                hours.Append();
                hours.Fields(0)->SetAsString(EmpNo(e));
                hours.Fields(1)->SetAsDateTime(45000 + d);
                hours.Fields(2)->SetAsString("REG");
                hours.Fields(4)->SetAsInteger(480);
                hours.Post();
            }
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
