// The viewer's walks over every row of a table against the data layer's plain walk of the same rows, in one
// run, over 20,000 daily hours rows. Prints each ratio with its target:
// - Select All (every row's bookmark into the grid's selection) at most 2 times the plain walk, so that it
//   stays linear in the number of rows;
// - Export (every field's text into the file) at most 1.5 times a plain walk that reads every field's text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "dbtools/tblview32/TableTransfer.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/BenchmarkRatios.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/dbcontrols/TBookmarkList.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace {

constexpr int kEmployees = 100;
constexpr int kDays = 200;

std::string exportPath;

void BuildInstallation() {
    fixture::InstallationOptions options;
    options.tables.push_back(fixture::Catalogue::Instance().Table("DLY_HOUR"));
    fixture::Installation installation(options);
    fixture::TableWriter& hours = installation.Table("DLY_HOUR");
    for (int e = 0; e < kEmployees; ++e)
        for (int d = 0; d < kDays; ++d)
            hours.Text("EmpNo", "E" + std::to_string(1000 + e))
                .Day("CalcDate", 45000 + d)
                .Integer("ShiftMode", 1)
                .Integer("SerialNo", 1)
                .Text("PayCode", "REG")
                .Integer("ZoneHour", 480)
                .Number("ZoneWage", 12.5)
                .Post();
}

std::unique_ptr<db::TtbTable> OpenHours() {
    auto table = std::make_unique<db::TtbTable>();
    table->SetDatabaseName("Time & Attendance");
    table->SetTableName("DLY_HOUR");
    table->Open();
    return table;
}

void SelectAll(benchmark::State& state) {
    auto hours = OpenHours();
    ui::TBookmarkList rows;
    rows.DataSet = [&] { return hours.get(); };
    for (auto _ : state) rows.SelectAll();
    state.counters["rows"] = rows.Count();
}

void PlainWalk(benchmark::State& state) {
    auto hours = OpenHours();
    int count = 0;
    for (auto _ : state)
        for (hours->First(); !hours->Eof(); hours->Next()) ++count;
    benchmark::DoNotOptimize(count);
}

void Export(benchmark::State& state) {
    auto hours = OpenHours();
    for (auto _ : state) benchmark::DoNotOptimize(tblview32::ExportTable(*hours, exportPath).rows);
}

void PlainFieldWalk(benchmark::State& state) {
    auto hours = OpenHours();
    std::size_t characters = 0;
    for (auto _ : state)
        for (hours->First(); !hours->Eof(); hours->Next())
            for (int i = 0; i < hours->FieldCount(); ++i) characters += hours->Fields(i)->AsString().size();
    benchmark::DoNotOptimize(characters);
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::TempRoot root;
    exportPath = root.File("hours.txt");
    std::printf("Building %d daily hours rows...\n", kEmployees * kDays);
    BuildInstallation();
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"SelectAll", SelectAll}, {"PlainWalk", PlainWalk}, {"Export", Export}, {"PlainFieldWalk", PlainFieldWalk}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    testsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double selectAll = reporter.Seconds("SelectAll") / reporter.Seconds("PlainWalk");
    const double exportRatio = reporter.Seconds("Export") / reporter.Seconds("PlainFieldWalk");
    std::printf("Select All / plain walk: %.2f (target at most 2)\n", selectAll);
    std::printf("Export / plain field walk: %.2f (target at most 1.5)\n", exportRatio);
    benchmark::Shutdown();
    return 0;
}
