// The largest demo report profile (every employee, the demo's last 31 days, punches, labour distribution and
// reasons) run over the demo company (200 employees by default, or the first argument), and in the same run
// the raw range reads of the same daily and schedule rows through the data-access layer and the bare day
// evaluation of the same employees and days. Prints the run's ratio to the raw reads, and to the evaluation,
// which shows what the run adds for the selection and the rows it writes.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/testing/TempRoot.h"
#include "reports/core/DataModule.h"
#include "reports/core/Report.h"
#include "reports/core/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/DemoReports.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 200;
    testsupport::TempRoot root;
    reports::testing::DemoSession demo(employees, 31);
    for (const std::string& error : demo.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!demo.errors.empty()) return 1;
    reports::TDM& dm = *demo.dm;
    const auto numbers = reports::testing::EmployeeNumbers(dm);

    reports::TReport report(dm);
    if (!report.Load(fixture::kReportLabourMonth)) return 1;
    const rtl::TDateTime first = rtl::DayNumberToDateTime(report.FirstDay());
    const rtl::TDateTime lastDay = rtl::DayNumberToDateTime(report.LastDay());

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    // Warm the reads once over a few employees, so that no path pays for opening the files first.
    reports::testing::ReadMonthRows(dm, {numbers.begin(), numbers.begin() + std::min<size_t>(5, numbers.size())}, first,
                                    lastDay);

    auto start = Clock::now();
    const int rows = reports::testing::ReadMonthRows(dm, numbers, first, lastDay);
    const double raw = seconds(Clock::now() - start);
    start = Clock::now();
    report.Run();
    const double run = seconds(Clock::now() - start);
    start = Clock::now();
    const reports::testing::MonthCounts counts = reports::testing::EvaluateMonth(dm, numbers, first, lastDay);
    const double evaluation = seconds(Clock::now() - start);

    int written = 0;
    for (auto& work : dm.WorkTables()) {
        db::TtbTable& table = *work.table;
        for (table.First(); !table.Eof(); table.Next()) ++written;
    }
    std::printf("employees %zu, days %d, shifts evaluated %d\n", numbers.size(), static_cast<int>(lastDay - first) + 1,
                counts.evaluations);
    std::printf("raw range reads: %d rows in %.3f s\n", rows, raw);
    std::printf("report run: %.3f s, %d work-table rows written\n", run, written);
    std::printf("day evaluation alone (every exception enabled, audit collected): %.3f s\n", evaluation);
    std::printf("ratio of the run to the raw reads: %.2f\n", run / raw);
    std::printf("ratio of the run to the evaluation alone: %.2f\n", run / evaluation);
    return 0;
}
