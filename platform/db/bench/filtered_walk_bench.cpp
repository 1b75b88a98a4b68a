// Filtered walks through the table component against the engine's own walk of the same rows, in one
// run, printing the ratios (target: the component at most twice the raw walk).
// - 100,000 DLY_HOUR rows under a filter on fields outside the key, so every row is read and checked.
// - One employee's year of DLY_HOUR rows: the table linked to the employee master on EmpNo and
//   filtered on CalcDate between two dates, as the accrual engines filter each period; the filter's
//   date bounds narrow the walk to the year. The raw walk is the get-greater-or-equal and get-next a
//   hand-written caller would make; the component's time includes setting the filter text.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/db/EngineFile.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"
#include "platform/db/bench/HoursBench.h"
#include "platform/db/tests/TestDatabase.h"

namespace {

constexpr int kEmployees = 100;
constexpr int kDays = 1000;                          // 100,000 rows
constexpr int kFirstDay = 44927;                     // 1/1/2023
constexpr int kYearStart = 45292, kYearEnd = 45657;  // 1/1/2024 .. 12/31/2024: 366 rows
constexpr int kEmployee = 50;

using db::bench::EmpNo;
using db::bench::HoursPath;

// The hours and, in EMP_MASTER, the employees they belong to.
struct Fixture {
    db::bench::HoursInstallation hours{kEmployees, kDays, kFirstDay};
    const db::TableDef& def = hours.Def();
    Fixture() {
        db::TtbTable employees;
        employees.SetDatabaseName(db::testing::kAlias);
        employees.SetTableName("EMP_MASTER");
        employees.Open();
        for (int e = 0; e < kEmployees; ++e) {
            employees.Append();
            employees.FieldByName("EmpNo")->SetAsString(EmpNo(e));
            employees.Post();
        }
        employees.Close();
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// Every row, key 0 from the first: what the filtered walk over the whole table reads.
void RawWalk(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::EngineFile file;
        file.Open(HoursPath(), db::kOpenReadOnly);
        std::array<uint8_t, 64> record{};
        std::array<uint8_t, 255> key{};
        uint32_t length = record.size();
        int rows = 0;
        int status = file.Call(db::Op::GetFirst, record.data(), &length, key.data(), 0);
        while (status == 0) {
            ++rows;
            length = record.size();
            status = file.Call(db::Op::GetNext, record.data(), &length, key.data(), 0);
        }
        benchmark::DoNotOptimize(rows);
        if (rows != kEmployees * kDays) state.SkipWithError("wrong row count");
    }
}

void FilteredWalk(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        db::TtbTable hours;
        hours.SetDatabaseName(db::testing::kAlias);
        hours.SetTableName("DLY_HOUR");
        hours.SetReadOnly(true);
        hours.SetFilter("(PayCode = 'REG' OR PayCode = 'OT') AND Hours > 0");
        hours.SetFiltered(true);
        hours.Open();
        int rows = 0;
        for (; !hours.Eof(); hours.Next()) ++rows;
        benchmark::DoNotOptimize(rows);
        if (rows != kEmployees * kDays) state.SkipWithError("wrong row count");
    }
}

// One employee's year: get greater or equal on (employee, first day), get next to the last day.
void RawYearWalk(benchmark::State& state) {
    Data();
    const db::TableDef& def = Data().def;
    std::vector<uint8_t> low(def.RecordLength(), 0), high(def.RecordLength(), 0);
    db::WriteText(def.fields[0], low.data(), EmpNo(kEmployee), true);
    db::WriteDateTime(def.fields[1], low.data(), kYearStart);
    db::WriteText(def.fields[0], high.data(), EmpNo(kEmployee), true);
    db::WriteDateTime(def.fields[1], high.data(), kYearEnd);
    std::vector<uint8_t> key = db::BuildKey(def, def.indexes[0], low.data());
    db::EngineFile file;
    file.Open(HoursPath(), db::kOpenReadOnly);
    std::array<uint8_t, 255> keyBuffer{};
    for (auto _ : state) {
        std::vector<uint8_t> record(def.RecordLength());
        std::memcpy(keyBuffer.data(), key.data(), key.size());
        uint32_t length = record.size();
        int rows = 0;
        int status = file.Call(db::Op::GetGreaterOrEqual, record.data(), &length, keyBuffer.data(), 0);
        while (status == 0 && db::CompareKeys(def, def.indexes[0], record.data(), high.data(), 2) <= 0) {
            ++rows;
            length = record.size();
            status = file.Call(db::Op::GetNext, record.data(), &length, keyBuffer.data(), 0);
        }
        benchmark::DoNotOptimize(rows);
        if (rows != kYearEnd - kYearStart + 1) state.SkipWithError("wrong row count");
    }
}

void NarrowedYearWalk(benchmark::State& state) {
    Data();
    db::TtbTable employees;
    employees.SetDatabaseName(db::testing::kAlias);
    employees.SetTableName("EMP_MASTER");
    employees.SetReadOnly(true);
    employees.Open();
    employees.FindKey({EmpNo(kEmployee)});
    db::TDataSource source;
    source.SetDataSet(&employees);
    db::TtbTable hours;
    hours.SetDatabaseName(db::testing::kAlias);
    hours.SetTableName("DLY_HOUR");
    hours.SetIndexName(" 0 - EmpNo+CalcDate+PayCode+SerialNo");
    hours.SetReadOnly(true);
    hours.Open();
    hours.SetMasterSource(&source);
    hours.SetMasterFields("EmpNo");
    hours.SetFiltered(true);
    int flip = 0;
    for (auto _ : state) {
        // A period's filter as the accrual library writes it; alternate texts so that each one is
        // parsed and applied afresh.
        hours.SetFilter(std::string("CalcDate >= '1/1/2024' AND CalcDate <= '12/31/2024' AND ( PayCode = 'REG')") +
                        (flip++ % 2 ? " " : ""));
        int rows = 0;
        for (; !hours.Eof(); hours.Next()) ++rows;
        benchmark::DoNotOptimize(rows);
        if (rows != kYearEnd - kYearStart + 1) state.SkipWithError("wrong row count");
    }
}

}  // namespace

BENCHMARK(RawWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FilteredWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RawYearWalk)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(NarrowedYearWalk)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    db::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("filtered walk over 100000 rows", "FilteredWalk", "RawWalk");
    reporter.PrintRatio("narrowed filtered walk over one employee's year (366 rows of 100000)", "NarrowedYearWalk",
                        "RawYearWalk");
    benchmark::Shutdown();
    return 0;
}
