// The largest demo report profile (every employee, the demo's last 31 days, punches, labour distribution and
// reasons) run over the demo company (200 employees by default, or the first argument; the second argument
// makes the demo and the report's period that many days instead), and in the same run the raw range reads of
// the same daily and schedule rows through the data-access layer and the bare day evaluation of the same
// employees and days. Prints the run's ratio to the raw reads, and to the evaluation, which shows what the run
// adds for the selection and the rows it writes; and the share of the raw reads' and the run's processor time
// spent in the kernel (locks, system calls of the storage).
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/testing/TempRoot.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/Report.h"
#include "reports/core/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/DemoReports.h"

namespace {

// Processor time of this process so far, in seconds: in user mode and in the kernel.
struct Times {
    double user = 0, system = 0;
    static Times Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return Times{seconds(usage.ru_utime), seconds(usage.ru_stime)};
    }
    Times operator-(const Times& o) const { return Times{user - o.user, system - o.system}; }
    double KernelShare() const { return user + system > 0 ? system / (user + system) : 0; }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 200;
    const int days = argc > 2 ? std::atoi(argv[2]) : 31;
    testsupport::TempRoot root;
    reports::testing::DemoSession demo(employees, days);
    for (const std::string& error : demo.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!demo.errors.empty()) return 1;
    reports::TDM& dm = *demo.dm;
    const auto numbers = reports::testing::EmployeeNumbers(dm);

    // The profile's period: the demo's last `days` days.
    std::string period;
    if (days != 31 && reports::ReadProperty(dm, fixture::kReportLabourMonth, reports::prop::kIntervalFirst, period)) {
        db::TtbTable& sets = dm.tbTablePROFILE_SETS;  // positioned on the property
        sets.Edit();
        sets.FieldByName("Value")->SetAsString(std::to_string(rtl::DateTimeToDayNumber(demo.last - (days - 1))));
        sets.Post();
    }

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
    Times before = Times::Now();
    const int rows = reports::testing::ReadMonthRows(dm, numbers, first, lastDay);
    const double raw = seconds(Clock::now() - start);
    const Times rawTimes = Times::Now() - before;
    start = Clock::now();
    before = Times::Now();
    report.Run();
    const double run = seconds(Clock::now() - start);
    const Times runTimes = Times::Now() - before;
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
    std::printf("raw range reads: user %.3f s, kernel %.3f s, kernel share %.0f%%\n", rawTimes.user, rawTimes.system,
                100 * rawTimes.KernelShare());
    std::printf("report run: user %.3f s, kernel %.3f s, kernel share %.0f%%\n", runTimes.user, runTimes.system,
                100 * runTimes.KernelShare());
    return 0;
}
